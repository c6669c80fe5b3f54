#pragma once
// Record buffers: one per table per thread. Fields hold their declared capacity: texts are
// Windows-1252 bytes cut on assignment (a zero-terminated text of capacity n keeps n-1 bytes, a
// fixed text is blank-padded), numbers wrap to their width, dates are day numbers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/schema.h"
#include "platform/expr/expr.h"
#include "platform/runtime/value.h"
#include "platform/sql/sql.h"

namespace dara::data {

class Record {
 public:
  explicit Record(const Table& table);

  const Table& table() const { return *table_; }
  int size() const { return static_cast<int>(values_.size()); }

  // Texts '' (a fixed text all blanks), numbers, dates and times 0.
  void clear();

  // Field by index or by name ("BODEGA" or "BDG:BODEGA", any case; std::out_of_range when unknown).
  // Texts come back as texts, the other kinds as integers or reals.
  Value get(int index) const;
  Value get(std::string_view field) const;
  // The value held, without a copy; valid until the field is next set.
  const Value& held(int index) const { return values_.at(static_cast<size_t>(index)); }
  // Converts as an assignment does: a number into a text field gives its text; a text into a number
  // field is read as a number; a date field takes a day number or a "YYYY-MM-DD" text; null clears.
  void set(int index, const Value& value);
  void set(std::string_view field, const Value& value);

  std::string text(std::string_view field) const;  // the field's text (numbers as their text)
  double number(std::string_view field) const;
  int64_t integer(std::string_view field) const;

  int index_of(std::string_view field) const;  // std::out_of_range when unknown

  // The field as an SQL parameter: texts without trailing blanks (the database stores them so),
  // a date or time of 0 as NULL.
  sql::Param param(int index) const;
  // Fills the fields in record order from row[first], row[first + 1], ... by position; fields past
  // the row's end are left as they are. Returns the number of columns taken.
  size_t assign_row(const std::vector<Value>& row, size_t first = 0);
  // The same, taking the row's values instead of copying those that fit their fields as they
  // are; the row's values are left unspecified.
  size_t take_row(std::vector<Value>& row, size_t first = 0);
  // A column of a row as a cursor hands it (see sql::RowSink) into field `index`, converted as
  // take_row converts it: a value that fits its field as it is goes in as it is, into the field's
  // own storage.
  void take_null(int index);
  void take_integer(int index, int64_t value);
  void take_real(int index, double value);
  void take_text(int index, std::string_view text, bool plain);
  // Every field's held value, in record order; and the same put back, as held earlier by a record
  // of this table (nothing is converted again).
  const std::vector<Value>& held_values() const { return values_; }
  void restore(const std::vector<Value>& held);
  // The same for values that never change, known by `token` (a number no other values share, not
  // 0): put back again over what the last restore of the same token left, only the fields set since
  // are put back (a remembered fetch puts back a row of fifty fields after its key was primed).
  void restore(const std::vector<Value>& held, uint64_t token);
  // Values a record of this table held (held(0), held(1), ...), taken back as they are; `values`
  // gets this record's. std::invalid_argument unless there is one a field.
  void take_held(std::vector<Value>& values);

 private:
  const Table* table_;
  std::vector<Value> values_;
  // Nothing was put in since the last clear(): clearing again changes nothing (a report clears a
  // buffer before it fills its key, and the lookup that fills it clears it again).
  bool cleared_ = true;
  // What the last restore with a token put back (0: none, or the buffer changed otherwise since),
  // and the fields set since (up to a few; beyond them the token is dropped).
  uint64_t restored_ = 0;
  std::vector<int> set_since_;
  void changed_whole() { restored_ = 0; }
};

// The buffers a row of a statement fills, in column order: the fields of each record added, in
// record order, follow those of the record before; columns past the last field go nowhere.
class RowTarget final : public sql::RowSink {
 public:
  void clear() { columns_.clear(); }
  bool empty() const { return columns_.empty(); }
  void add(Record& record);

  void null(int column) override {
    if (const Column* c = at(column)) c->record->take_null(c->field);
  }
  void integer(int column, int64_t value) override {
    if (const Column* c = at(column)) c->record->take_integer(c->field, value);
  }
  void real(int column, double value) override {
    if (const Column* c = at(column)) c->record->take_real(c->field, value);
  }
  void text(int column, std::string_view text, bool plain) override {
    if (const Column* c = at(column)) c->record->take_text(c->field, text, plain);
  }

 private:
  struct Column {
    Record* record;
    int field;
  };
  const Column* at(int column) const {
    return static_cast<size_t>(column) < columns_.size() ? &columns_[static_cast<size_t>(column)] : nullptr;
  }
  std::vector<Column> columns_;
};

// The value a field holds after `value` is assigned to it.
Value field_value(const Field& field, const Value& value);
// A field's held value as an SQL parameter (see Record::param).
sql::Param field_param(const Field& field, const Value& held);

// This thread's buffer of a table (std::out_of_range for an unknown label).
Record& buffer(std::string_view label);
Record& buffer(const Table& table);

// A field of this thread's buffer, for expression and window bindings: the reference is kept,
// the buffer is looked up on each access, so one FieldRef serves every thread.
class FieldRef {
 public:
  FieldRef(const Table& table, int index) : table_(&table), index_(index) {}
  static std::optional<FieldRef> find(std::string_view qualified);  // "LABEL:FIELD"
  static FieldRef of(std::string_view qualified);                   // std::out_of_range when unknown

  const Table& table() const { return *table_; }
  const Field& field() const { return table_->fields[index_]; }
  int index() const { return index_; }
  std::string name() const { return table_->qualified_name(index_); }
  std::string sql_name() const { return table_->label + "." + field().column; }

  Record& record() const { return buffer(*table_); }
  Value get() const { return record().get(index_); }
  void set(const Value& v) const { record().set(index_, v); }

  // A column binding: read from the buffer in the process, "LABEL.COLUMN" in SQL.
  expr::Binding binding() const;

 private:
  const Table* table_;
  int index_;
};

}  // namespace dara::data
