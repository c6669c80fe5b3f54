/*
 * Holds a table's row in memory as one value a field, and converts what is put in to the kind and
 * width the field declares. Assignments go through convert; streamed columns pass through
 * RowTarget to the take_ methods, which write into a field's own storage when nothing needs
 * converting. Two marks save work: cleared_ lets a repeated clear return at once, and restored_
 * with set_since_ lets a repeated restore touch few fields, so code that writes values_ must keep
 * both right. The buffer functions keep one Record a table in each thread, and FieldRef finds its
 * record there.
 */
#include "platform/data/record.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "platform/data/recent_by_label.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"

namespace dara::data {
namespace {

// The empty value of a field's kind, never a null: the integer kinds, dates and times share the
// default of 0.
Value cleared(const Field& f) {
  switch (f.kind) {
    case FieldKind::CString:
      return Value(std::string());
    case FieldKind::Fixed:
      return Value(std::string(f.size, ' '));
    case FieldKind::Real:
    case FieldKind::Decimal:
      return Value(0.0);
    default:
      return Value(int64_t{0});
  }
}

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A date text the runtime cannot hold (30 February, a day before the calendar's first) is no date:
// read from its leading digits it would be an invented one. A text of a day number stays one.
int64_t day_from(const Value& v, const Field& f, std::string_view table) {
  if (!v.is_text()) return v.to_int();
  if (auto d = rt::parse_iso_date(v.text())) return *d;
  std::string_view text = v.text();
  // Fewer than eight digits are a day number, so "80000" gives 80000; "20240230" has eight and
  // falls through to the trace and 0. An empty text is read by to_int without a trace.
  if (text.empty() || (all_digits(text) && text.size() < 8)) return v.to_int();
  trace::emit("read.bad_date", {{"table", trace::text(table)}, {"field", trace::text(f.name)}, {"text", trace::text(text)}});
  return 0;
}

// A date column read as a text: what day_from gives for it, without a Value.
int64_t day_from_text(std::string_view text, const Field& f, std::string_view table) {
  // A good date returns here before a Value is built; day_from decides what any other text means.
  if (auto d = rt::parse_iso_date(text)) return *d;
  return day_from(Value(text), f, table);
}

int64_t time_from(const Value& v) {
  if (v.is_text()) {
    if (auto t = rt::parse_iso_time(v.text())) return *t;
  }
  // A text that is no ISO time is read as a number, like a value that was never a text.
  return v.to_int();
}

double round_places(double x, int places) {
  // Halves round away from zero, as std::round does: -2.675001 to 2 places is scaled to -267.5001,
  // rounded to -268 and gives -2.68.
  double scale = std::pow(10.0, places);
  return std::round(x * scale) / scale;
}

// The one place that says what a field holds after an assignment; the shortcuts in the take_
// methods must give the same result. `table` only names the table in the bad date trace.
Value convert(const Field& f, const Value& v, std::string_view table = {}) {
  // Tested before the kind, so that a null never reaches the conversions below.
  if (v.is_null()) return cleared(f);
  switch (f.kind) {
    case FieldKind::CString:
      return Value(rt::fit_cstring(v.to_text(), static_cast<size_t>(f.size)));
    case FieldKind::Fixed:
      return Value(rt::fit_fixed(v.to_text(), static_cast<size_t>(f.size)));
    case FieldKind::Byte:
      // The casts keep the low bits: 263 becomes 7 in a Byte, and 40000 becomes -25536 in a Short.
      return Value(int64_t{static_cast<uint8_t>(v.to_int())});
    case FieldKind::Short:
      return Value(int64_t{static_cast<int16_t>(v.to_int())});
    case FieldKind::Long:
      return Value(int64_t{static_cast<int32_t>(v.to_int())});
    case FieldKind::Real:
      return Value(v.to_number());
    case FieldKind::Decimal:
      return Value(round_places(v.to_number(), f.places));
    case FieldKind::Date:
      return Value(int64_t{static_cast<int32_t>(day_from(v, f, table))});
    case FieldKind::Time:
      return Value(int64_t{static_cast<int32_t>(time_from(v))});
  }
  return v;
}

}  // namespace

// The record keeps a pointer to the table, which must outlive it. values_ runs parallel to
// table.fields from here on, and the methods below index both with the same number.
Record::Record(const Table& table) : table_(&table) {
  values_.reserve(table.fields.size());
  for (const Field& f : table.fields) values_.push_back(cleared(f));
}

void Record::clear() {
  // Holds only while each method that puts values in sets cleared_ to false; one that did not
  // would leave its values standing after a clear.
  if (cleared_) return;
  cleared_ = true;
  changed_whole();
  // In place: a text keeps its storage (a fetch clears the buffer before each lookup).
  for (size_t i = 0; i < values_.size(); ++i) {
    const Field& f = table_->fields[i];
    // The kind alone is not enough: restore and take_held put values in unconverted, so a text
    // field is refilled in place only if it holds a text now.
    if (f.kind == FieldKind::CString && values_[i].is_text()) values_[i].text_to_fill().clear();
    else if (f.kind == FieldKind::Fixed && values_[i].is_text()) values_[i].text_to_fill().assign(static_cast<size_t>(f.size), ' ');
    else values_[i] = cleared(f);
  }
}

int Record::index_of(std::string_view field) const {
  int i = table_->field_index(field);
  if (i < 0) throw std::out_of_range(std::string(field) + " is not a field of " + table_->label);
  return i;
}

Value Record::get(int index) const { return values_.at(index); }
Value Record::get(std::string_view field) const { return values_[index_of(field)]; }

void Record::set(int index, const Value& value) {
  // Checked access comes first, so a bad index throws before any mark has changed.
  Value& held = values_.at(static_cast<size_t>(index));
  cleared_ = false;
  // While a token's values are in the buffer, the index is noted so that the next restore can undo
  // this set. Sets are counted, not distinct fields: the same field set twice takes two places,
  // and the seventeenth set drops the token.
  if (restored_) {
    constexpr size_t kFewFields = 16;
    if (set_since_.size() < kFewFields) set_since_.push_back(index);
    else changed_whole();
  }
  // convert builds a new value before the old one is replaced, so `value` may refer to this very
  // field.
  held = convert(table_->fields[static_cast<size_t>(index)], value, table_->label);
}
void Record::set(std::string_view field, const Value& value) { set(index_of(field), value); }

Value field_value(const Field& field, const Value& value) { return convert(field, value); }

sql::Param field_param(const Field& f, const Value& held) {
  if (f.is_text() && held.is_text()) {
    std::string_view text = held.text();
    // For a text that is empty or all blanks find_last_not_of gives npos, and npos + 1 wraps to 0:
    // an empty text is sent. "ab    " ends at index 1 and sends 2 bytes.
    return {Value(text.substr(0, text.find_last_not_of(' ') + 1)), sql::Type::Text};
  }
  if (f.is_text()) return {Value(rt::clip(held.to_text())), sql::Type::Text};
  // The null still carries the field's SQL type.
  if (f.is_nullable() && held.to_int() == 0) return {Value(), f.sql_type()};
  return {held, f.sql_type()};
}

sql::Param Record::param(int index) const { return field_param(table_->fields.at(index), values_.at(index)); }

void Record::take_null(int index) {
  cleared_ = false;
  // The take_ methods do not note their index in set_since_, so the token has to go; kept, it
  // would make the next restore skip this field.
  changed_whole();
  const Field& f = table_->fields[static_cast<size_t>(index)];
  Value& v = values_[static_cast<size_t>(index)];
  switch (f.kind) {
    case FieldKind::CString:
      v.text_to_fill().clear();
      return;
    case FieldKind::Fixed:
      v.text_to_fill().assign(static_cast<size_t>(f.size), ' ');
      return;
    case FieldKind::Real:
    case FieldKind::Decimal:
      v.set_real(0.0);
      return;
    default:
      v.set_int(0);
  }
}

void Record::take_integer(int index, int64_t value) {
  cleared_ = false;
  changed_whole();
  const Field& f = table_->fields[static_cast<size_t>(index)];
  Value& v = values_[static_cast<size_t>(index)];
  switch (f.kind) {
    case FieldKind::Byte:
      v.set_int(static_cast<uint8_t>(value));
      return;
    case FieldKind::Short:
      v.set_int(static_cast<int16_t>(value));
      return;
    case FieldKind::Long:
    case FieldKind::Date:
    case FieldKind::Time:
      v.set_int(static_cast<int32_t>(value));
      return;
    case FieldKind::Real:
      v.set_real(static_cast<double>(value));
      return;
    // Text fields and decimals need formatting or rounding and take the general way.
    default:
      v = convert(f, Value(value), table_->label);
  }
}

void Record::take_real(int index, double value) {
  cleared_ = false;
  changed_whole();
  const Field& f = table_->fields[static_cast<size_t>(index)];
  Value& v = values_[static_cast<size_t>(index)];
  if (f.kind == FieldKind::Real) v.set_real(value);
  else if (f.kind == FieldKind::Decimal) v.set_real(round_places(value, f.places));
  else v = convert(f, Value(value), table_->label);
}

void Record::take_text(int index, std::string_view text, bool plain) {
  cleared_ = false;
  changed_whole();
  const Field& f = table_->fields[static_cast<size_t>(index)];
  Value& v = values_[static_cast<size_t>(index)];
  // As take_row: a text that fits its field as it is, and holds no NUL (where a field's text ends).
  auto no_nul = [&] { return plain || text.find('\0') == std::string_view::npos; };
  switch (f.kind) {
    case FieldKind::CString:
      // One byte of the capacity is kept for the terminator: with a size of 5, "ABCD" goes in
      // directly and "ABCDE" is left to convert, which cuts it.
      if (text.size() + 1 <= static_cast<size_t>(f.size) && no_nul()) {
        v.text_to_fill().assign(text);
        return;
      }
      break;
    case FieldKind::Fixed:
      // Only an exact length will do, since a shorter text must be padded and a longer one cut.
      if (text.size() == static_cast<size_t>(f.size) && no_nul()) {
        v.text_to_fill().assign(text);
        return;
      }
      break;
    case FieldKind::Date:
      v.set_int(static_cast<int32_t>(day_from_text(text, f, table_->label)));
      return;
    default:
      break;
  }
  v = convert(f, Value(text), table_->label);
}

void RowTarget::add(Record& record) {
  // Keeps a pointer to the record, which must stay alive and in place while the target is in use.
  // A column's number is its position in this list: after a record of 3 fields, column 3 is field
  // 0 of the next.
  for (int i = 0; i < record.size(); ++i) columns_.push_back({&record, i});
}

size_t Record::assign_row(const std::vector<Value>& row, size_t first) {
  size_t taken = 0;
  // Goes through set, which keeps both marks right. Stops at whichever ends first: 6 values from
  // position 4 on fill at most 2 fields.
  for (size_t i = 0; i < values_.size() && first + i < row.size(); ++i, ++taken) set(static_cast<int>(i), row[first + i]);
  return taken;
}

size_t Record::take_row(std::vector<Value>& row, size_t first) {
  cleared_ = false;
  changed_whole();
  // A text that fits its field as it is, and holds no NUL (where a field's text ends).
  auto fits = [](const Field& f, const Value& v) {
    return v.is_text() &&
           ((f.kind == FieldKind::CString && v.text().size() + 1 <= static_cast<size_t>(f.size)) ||
            (f.kind == FieldKind::Fixed && v.text().size() == static_cast<size_t>(f.size))) &&
           v.text().find('\0') == std::string::npos;
  };
  // A row of this table alone becomes the buffer whole: only what does not fit is converted.
  if (first == 0 && row.size() == values_.size()) {
    for (size_t i = 0; i < row.size(); ++i)
      if (!fits(table_->fields[i], row[i])) row[i] = convert(table_->fields[i], row[i], table_->label);
    // The caller's vector leaves with this record's former values. The sizes were compared above,
    // so there is still one value a field.
    values_.swap(row);
    return values_.size();
  }
  // Reached when the row has more or fewer columns than the table, or starts further on: values
  // are then moved one at a time and the fields past its end stay.
  size_t taken = 0;
  for (size_t i = 0; i < values_.size() && first + i < row.size(); ++i, ++taken) {
    const Field& f = table_->fields[i];
    Value& v = row[first + i];
    values_[i] = fits(f, v) ? std::move(v) : convert(f, v, table_->label);
  }
  return taken;
}

namespace {

// A held value put back into a field's own storage.
void put_back(Value& to, const Value& from) {
  if (from.is_text()) to.text_to_fill().assign(from.text());
  else if (from.is_int()) to.set_int(from.to_int());
  else if (from.is_real()) to.set_real(from.to_number());
  else to = from;
}

}  // namespace

void Record::restore(const std::vector<Value>& held) {
  if (held.size() != values_.size()) throw std::invalid_argument("not one value a field of " + table_->label);
  cleared_ = false;
  changed_whole();
  for (size_t i = 0; i < held.size(); ++i) put_back(values_[i], held[i]);
}

void Record::restore(const std::vector<Value>& held, uint64_t token) {
  // Any change that set_since_ does not describe has set restored_ to 0, so equal tokens mean that
  // only the listed fields can differ from `held`.
  if (token == 0 || token != restored_) {
    restore(held);
    // Set after the full restore, because that one resets it to 0.
    restored_ = token;
  } else {
    if (held.size() != values_.size()) throw std::invalid_argument("not one value a field of " + table_->label);
    cleared_ = false;
    for (int i : set_since_) put_back(values_[static_cast<size_t>(i)], held[static_cast<size_t>(i)]);
  }
  // Indexes may linger here after a token is dropped; they are neither read nor added to while
  // restored_ is 0, and are emptied before the new token's sets are noted.
  set_since_.clear();
}

void Record::take_held(std::vector<Value>& values) {
  if (values.size() != values_.size())
    throw std::invalid_argument("not one value a field of " + table_->label);
  cleared_ = false;
  changed_whole();
  // No value is converted, so the caller answers for their having come from a record of the same
  // table.
  values_.swap(values);
}

std::string Record::text(std::string_view field) const { return values_[static_cast<size_t>(index_of(field))].to_text(); }
double Record::number(std::string_view field) const { return values_[static_cast<size_t>(index_of(field))].to_number(); }
int64_t Record::integer(std::string_view field) const { return values_[static_cast<size_t>(index_of(field))].to_int(); }

Record& buffer(const Table& table) {
  // One thread-local object: each one is found anew on every access from a shared library.
  struct Buffers {
    std::unordered_map<const Table*, std::unique_ptr<Record>> of;
    // A report reads the same few buffers for every row (a balance, its warehouse and article):
    // the last ones found are kept. Buffers live as long as the thread.
    std::array<std::pair<const Table*, Record*>, 8> last{};
    size_t next = 0;
  };
  thread_local Buffers buffers;
  // Unused places hold a null table, which equals no table's address.
  for (const auto& [t, r] : buffers.last)
    if (t == &table) return *r;
  auto& slot = buffers.of[&table];
  // The record lives behind a unique_ptr, so its address stays the same when the map grows; the
  // pointers in `last` and the references handed out rely on this.
  if (!slot) slot = std::make_unique<Record>(table);
  buffers.last[buffers.next] = {&table, slot.get()};
  // Places are reused in turn, the eighth being followed by the first. A table gets here only when
  // it is not among them, so it never takes two.
  buffers.next = (buffers.next + 1) % buffers.last.size();
  return *slot;
}

Record& buffer(std::string_view label) {
  thread_local RecentByLabel<Record> last;
  // Labels are compared byte by byte here, so "bdg" and "BDG" take separate places, though both
  // lead to the same record.
  if (Record* found = last.find(label)) return *found;
  Record& record = buffer(data::table(label));
  last.keep(label, &record);
  return record;
}

std::optional<FieldRef> FieldRef::find(std::string_view qualified) {
  auto f = find_field(qualified);
  if (!f) return std::nullopt;
  return FieldRef(*f->table, f->index);
}

FieldRef FieldRef::of(std::string_view qualified) {
  auto f = find(qualified);
  if (!f) throw std::out_of_range("unknown field " + std::string(qualified));
  return *f;
}

expr::Binding FieldRef::binding() const {
  expr::Binding b;
  b.kind = expr::Binding::Kind::Column;
  FieldRef self = *this;
  // Captures a copy, not `this`, so the binding may outlive the FieldRef. The value is read at
  // each call, from the buffer of the calling thread.
  b.get = [self] { return self.get(); };
  b.sql = sql_name();
  b.type = field().sql_type();
  return b;
}

}  // namespace dara::data
