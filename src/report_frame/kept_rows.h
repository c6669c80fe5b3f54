#pragma once
// The rows of a reference table that a report fetches by key for every row (the line's article,
// the user's warehouse), kept by the report for its run.
//
// The data layer already answers such a fetch from what it remembered, without a statement, while
// no statement of the process could have changed a row (see File::remembers_fetches); reaching
// that answer still costs a file call a line: the key found by name, its values made parameters,
// the statement and values made into one text and looked up. A report's keys are few and come
// back row after row, so it keeps, by the key's values as given, what the fetch left in the
// buffer, and puts that back itself under the same rule. A traced run goes through the file every
// time, so that the trace shows every fetch as before; on a table the layer does not remember
// (one a run may write), every fetch goes through the file. A row put back leaves the file's
// error code as the last call through the file left it: no report reads it after a fetch.
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/data/schema.h"
#include "platform/runtime/trace.h"
#include "platform/runtime/value.h"
#include "platform/sql/sql.h"
#include "report_frame/statements.h"

namespace dara::report_frame {

class KeptRows {
 public:
  // A fetch of `table` by `key` ("ART:ARTLLAVE") whose values are given for `fields`, in that
  // order (the key's other components stay cleared); std::out_of_range for an unknown name.
  KeptRows(std::string_view table, std::string_view key, const std::vector<std::string_view>& fields)
      : file_(data::file(table)), key_(key) {
    if (!file_.table().key(key.substr(key.find(':') + 1))) throw std::out_of_range("no key " + std::string(key));
    for (std::string_view f : fields) fields_.push_back(file_.record().index_of(f));
  }

  data::File& file() const { return file_; }
  data::Record& record() const { return file_.record(); }

  // The row of the key `values` (one a field) in the buffer, or the buffer cleared when there is
  // none; a failed read leaves it as the file's fetch does.
  data::Read read(std::initializer_list<Value> values) {
    given_.clear();
    for (const Value& v : values) given_.push_back(&v);
    return read_given();
  }
  // The same with the values another table's buffer `row` holds at `indexes`, one a field.
  data::Read read_from(const data::Record& row, const std::vector<int>& indexes) {
    if (&row == &record()) throw std::invalid_argument("a row of " + key_ + " primes its own fetch");
    given_.clear();
    for (int i : indexes) given_.push_back(&row.held(i));
    return read_given();
  }

  // read(), a read the database failed failing the report (fetch_row): whether there is a row.
  bool fetch(std::initializer_list<Value> values) { return fetched(read(values)); }
  bool fetch_from(const data::Record& row, const std::vector<int>& indexes) { return fetched(read_from(row, indexes)); }

 private:
  bool fetched(data::Read r) {
    if (r.failed()) fail_reading(file_);
    return r.row();
  }

  data::Read read_given() {
    if (given_.size() != fields_.size()) throw std::invalid_argument("not one value a key field of " + key_);
    const bool keeps = file_.remembers_fetches() && !trace::enabled();
    if (keeps) {
      if (writes_ != sql::write_count() || kept_.size() >= kKept) {
        kept_.clear();
        writes_ = sql::write_count();
      }
      identity_.clear();
      for (const Value* v : given_) {
        identity_ += v->is_text() ? 'T' : v->is_int() ? 'I' : v->is_real() ? 'R' : 'N';
        identity_ += v->is_text() ? v->text() : v->to_text();
        identity_ += '\0';
      }
      if (auto it = kept_.find(identity_); it != kept_.end()) {
        if (it->second.empty()) {
          record().clear();
          return data::Read::NoRow;
        }
        record().restore(it->second);
        return data::Read::Row;
      }
    }
    file_.clear();
    auto field = fields_.begin();
    for (const Value* v : given_) record().set(*field++, *v);
    const data::Read read = file_.fetch(key_);
    if (!read.row() && !read.failed()) file_.clear();
    // Kept only while nothing could have changed a row since the fetch was sent.
    if (keeps && !read.failed() && writes_ == sql::write_count())
      kept_.emplace(identity_, read.row() ? record().held_values() : std::vector<Value>{});
    return read;
  }

  // As many keys as the layer remembers; a run over more starts again.
  static constexpr size_t kKept = 1024;

  data::File& file_;
  std::string key_;
  std::vector<int> fields_;
  // The buffer each key's fetch left (empty when it found none), while sql::write_count() is
  // writes_.
  std::unordered_map<std::string, std::vector<Value>> kept_;
  uint64_t writes_ = 0;
  std::string identity_;
  std::vector<const Value*> given_;  // the values of a call
};

}  // namespace dara::report_frame
