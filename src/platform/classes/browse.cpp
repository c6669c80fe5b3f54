/*
 * Walks a table through a view made anew for each fetch, letting the overridable hooks filter and
 * complete a row before the visitor gets it.
 */
#include "platform/classes/browse.h"

#include <stdexcept>

#include "platform/data/file.h"
#include "platform/data/view.h"

namespace dara::classes {

void Browse::set_sort(int order) {
  if (order < 1 || order > static_cast<int>(orders_.size()))
    throw std::out_of_range("the browse of " + table_ + " has no sort order " + std::to_string(order));
  order_ = order;
}

void Browse::fetch(const std::function<bool(int)>& visit) {
  data::View view(table_);
  // An order the view refuses is a logic_error, while a failed open or read is a runtime_error.
  if (view.set_order(sort_key()) != NivelBenigno) throw std::logic_error(table_ + ": " + view.error_text());
  if (view.open() != NivelBenigno) throw std::runtime_error(table_ + ": " + view.error_text());
  int row = 0;
  while (true) {
    data::Read read = view.next();
    if (read.failed()) throw std::runtime_error(table_ + ": " + view.error_text());
    if (!read.row()) break;
    // Filtered rows take no number: if the second of three is left out, visit gets 1 and 2.
    if (validate_record() == RecordFiltered) continue;
    set_queue_record();
    if (!visit(++row)) break;
  }
}

}  // namespace dara::classes
