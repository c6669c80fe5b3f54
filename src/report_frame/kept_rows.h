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
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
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

// The buffers a table's fetches left, by the values each fetch was given (their types included),
// while nothing has been written since: up to `most` keys, the oldest forgotten first. The one
// keyed store of the frame's kept fetches (KeptRows, RelatedRow's Repeats::kept_few); when a
// fetch may be kept is the user's rule.
class KeptFetches {
 public:
  explicit KeptFetches(size_t most) : most_(most) {}

  // Whether the fetch given `given` is kept and, if so, whether it found a row: then its buffer is
  // put back in `record` (cleared when it found none). Remembers `given` for keep().
  std::optional<bool> put_back(std::span<const Value* const> given, data::Record& record) {
    if (writes_ != sql::write_count()) {
      kept_.clear();
      order_.clear();
      next_ = 0;
      writes_ = sql::write_count();
    }
    identity_.clear();
    for (const Value* v : given) {
      if (v->is_text()) {
        identity_ += 'T';
        identity_ += v->text();
      } else if (v->is_real()) {
        const double d = v->to_number() == 0 ? 0.0 : v->to_number();  // -0 is 0, as == has it
        identity_ += 'R';
        identity_.append(reinterpret_cast<const char*>(&d), sizeof d);
      } else {
        identity_ += v->is_int() ? 'I' : 'N';
        identity_ += v->to_text();
      }
      identity_ += '\0';
    }
    auto it = kept_.find(identity_);
    if (it == kept_.end()) return std::nullopt;
    if (it->second.token == 0) {
      record.clear();
      return false;
    }
    record.restore(it->second.held, it->second.token);
    return true;
  }
  // Keeps what the fetch of the last put_back() left in `record` (`row`: it found one), unless a
  // write was sent since that put_back().
  void keep(const data::Record& record, bool row) {
    if (writes_ != sql::write_count()) return;
    // Tokens of their own: the top bit keeps them apart from the data layer's.
    static std::atomic<uint64_t> tokens{0};
    Kept k{row ? record.held_values() : std::vector<Value>{}, row ? (uint64_t{1} << 63) | ++tokens : 0};
    if (order_.size() < most_) {
      order_.push_back(identity_);
    } else {
      kept_.erase(order_[next_]);
      order_[next_] = identity_;
      next_ = (next_ + 1) % most_;
    }
    kept_.insert_or_assign(identity_, std::move(k));
  }

 private:
  struct Kept {
    std::vector<Value> held;
    uint64_t token = 0;  // names `held` to the buffer (Record::restore); 0: no row was found
  };
  size_t most_;
  std::unordered_map<std::string, Kept> kept_;
  std::vector<std::string> order_;  // the keys kept, in the order they came while fewer than most_
  size_t next_ = 0;                 // the one the next key replaces once most_ are kept
  uint64_t writes_ = 0;             // sql::write_count() when kept_ was begun
  std::string identity_;            // the last put_back()'s values
};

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
    if (keeps)
      if (std::optional<bool> row = kept_.put_back(given_, record())) return *row ? data::Read::Row : data::Read::NoRow;
    file_.clear();
    auto field = fields_.begin();
    for (const Value* v : given_) record().set(*field++, *v);
    const data::Read read = file_.fetch(key_);
    if (!read.row() && !read.failed()) file_.clear();
    if (keeps && !read.failed()) kept_.keep(record(), read.row());
    return read;
  }

  // As many keys as the layer remembers.
  static constexpr size_t kKept = 1024;

  data::File& file_;
  std::string key_;
  std::vector<int> fields_;
  KeptFetches kept_{kKept};
  std::vector<const Value*> given_;  // the values of a call
};

}  // namespace dara::report_frame
