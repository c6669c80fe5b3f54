#pragma once
// The browse: a table read through a view in one of its sort orders, each row first offered to
// validate_record (a row answered RecordFiltered is left out) and, when kept, to set_queue_record
// (the row's own lookups, before the list shows it). A list window derives from it and shows the
// rows; the browse does not hold them.
#include <functional>
#include <string>
#include <vector>

namespace dara::classes {

class Browse {
 public:
  // validate_record's answers: the row is listed, or left out.
  static constexpr int RecordOk = 0;
  static constexpr int RecordFiltered = 2;

  explicit Browse(std::string table) : table_(std::move(table)) {}
  virtual ~Browse() = default;

  // Sort orders are numbered from 1 in the order added: a key of the table ("PAF:PAFLLAVE1").
  void add_sort_order(std::string key) { orders_.push_back(std::move(key)); }
  // Chooses sort order `order` (from 1); std::out_of_range for an order the browse lacks.
  void set_sort(int order);
  int sort_order() const { return order_; }
  const std::string& sort_key() const { return orders_.at(static_cast<size_t>(order_ - 1)); }
  const std::string& table() const { return table_; }

  // Reads the table from its first row in the current order; `visit` sees each row kept
  // (numbered from 1) in this thread's buffers and returns false to stop. A view that cannot be
  // opened or read throws std::runtime_error with its text.
  void fetch(const std::function<bool(int)>& visit);

  virtual int validate_record() { return RecordOk; }
  virtual void set_queue_record() {}

 private:
  std::string table_;
  std::vector<std::string> orders_;
  int order_ = 1;
};

}  // namespace dara::classes
