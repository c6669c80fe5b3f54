#include "report_frame/fields.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/report/held_value.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/sql/sql.h"
#include "report_frame/statements.h"

namespace dara::report_frame {

namespace {

// A field as a report control reads it: in its buffer, without a copy.
// The buffer is the one of the thread that builds the layout, which is the thread that prints it.
class FieldSource final : public report::ValueSource {
 public:
  explicit FieldSource(data::FieldRef field) : record_(field.record()), index_(field.index()) {}
  const Value& held() const override { return record_.held(index_); }

 private:
  const data::Record& record_;
  int index_;
};

// A value the report keeps.
class KeptSource final : public report::ValueSource {
 public:
  explicit KeptSource(const Value& value) : value_(value) {}
  const Value& held() const override { return value_; }

 private:
  const Value& value_;
};

// A variable as a report control reads it: its value copied into the room of the last one read,
// which the engine reads in place (a group's break value and a heading's fields are read at every
// print). The reference is valid until the next read.
class VariableSource final : public report::ValueSource {
 public:
  explicit VariableSource(const Var& variable) : variable_(variable) {}
  const Value& held() const override {
    if (variable_.is_text()) value_.text_to_fill() = variable_.text();
    else if (variable_.type() == Var::Type::Real) value_ = Value(variable_.real());
    else value_ = Value(variable_.integer());
    return value_;
  }

 private:
  const Var& variable_;
  mutable Value value_;
};

}  // namespace

std::function<Value()> kept_value(const Value& value) { return report::HeldValue{std::make_shared<KeptSource>(value)}; }

std::function<Value()> field_value(std::string_view qualified) {
  return report::HeldValue{std::make_shared<FieldSource>(data::FieldRef::of(qualified))};
}

std::function<Value()> variable_value(Var& variable) {
  return report::HeldValue{std::make_shared<VariableSource>(variable)};
}

std::string_view clipped_view(std::string_view qualified) {
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // One thread-local object, found once a call.
  struct Found {
    // Each name is found once: the reports read the same fields on every row.
    std::unordered_map<std::string, data::FieldRef, NameHash, std::equal_to<>> fields;
    // And mostly the same one as the last time, which is then not hashed again.
    const std::pair<const std::string, data::FieldRef>* last = nullptr;
    std::string made;  // a number's text
  };
  thread_local Found found;
  if (!found.last || found.last->first != qualified) {
    auto it = found.fields.find(qualified);
    if (it == found.fields.end()) it = found.fields.emplace(std::string(qualified), data::FieldRef::of(qualified)).first;
    found.last = &*it;
  }
  const data::FieldRef& field = found.last->second;
  const Value& v = field.record().held(field.index());
  return clip_view(v.is_text() ? std::string_view(v.text()) : std::string_view(found.made = v.to_text()));
}

std::string_view clip_view(std::string_view text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);  // npos + 1 is 0: blanks give ""
}

std::string clipped(std::string_view qualified) { return std::string(clipped_view(qualified)); }

bool blank(const Var& v) { return v.is_text() ? rt::clip(v.text()).empty() : v.get().to_number() == 0; }

data::Record& fetch_or_clear(std::string_view table, std::string_view key,
                             std::initializer_list<std::pair<std::string_view, Value>> prime) {
  data::File& f = data::file(table);
  f.clear();
  for (const auto& [field, value] : prime) f.record().set(field, value);
  // A lookup the database failed is no missing row: the report ends as failed.
  if (!fetch_row(f, key)) f.clear();
  return f.record();
}

std::string fetched_text(std::string_view table, std::string_view key, std::string_view field,
                         std::initializer_list<std::pair<std::string_view, Value>> prime) {
  return rt::clip(fetch_or_clear(table, key, prime).text(field));
}

std::string delimited_field(std::string_view value, char separator) {
  std::string out(value);
  for (char& c : out)
    if (c == separator || c == '\r' || c == '\n') c = ' ';
  return out;
}

BufferField::BufferField(std::string_view qualified) {
  data::FieldRef f = data::FieldRef::of(qualified);
  record_ = &f.record();
  index_ = f.index();
}

std::string BufferField::text() const { return std::string(clipped_view()); }

std::string_view BufferField::whole_view() const {
  const Value& v = held();
  return v.is_text() ? std::string_view(v.text()) : std::string_view(made_ = v.to_text());
}

RelatedRow::RelatedRow(std::string_view table, std::string key, const std::vector<std::string_view>& prime,
                       Repeats repeats)
    : file_(&data::file(table)),
      record_(&file_->record()),
      key_(std::move(key)),
      keeps_repeats_(repeats != Repeats::fetched),
      keeps_few_(repeats == Repeats::kept_few) {
  for (std::string_view field : prime) prime_.push_back(record_->index_of(field));
  const data::Key* k = file_->table().key(key_);
  if (!k) throw std::out_of_range(key_ + " is not a key of " + std::string(table));
  whole_key_ = std::all_of(k->components.begin(), k->components.end(), [this](int c) {
    return std::find(prime_.begin(), prime_.end(), c) != prime_.end();
  });
}

data::Record& RelatedRow::fetch_or_clear(std::initializer_list<Value> values) {
  values_.clear();
  for (const Value& v : values) values_.push_back(&v);
  return fetch_given(values_);
}

data::Record& RelatedRow::fetch_from(const data::Record& row, const std::vector<int>& indexes) {
  values_.clear();
  for (int i : indexes) values_.push_back(&row.held(i));
  return fetch_given(values_);
}

data::Record& RelatedRow::fetch_given(std::span<const Value* const> given) {
  given = given.first(std::min(given.size(), prime_.size()));
  const bool may_keep = keeps_repeats_ && (!trace::enabled() || sql::trace_values());
  auto same = [&](const std::vector<Value>& kept) {
    return given.size() == kept.size() &&
           std::equal(given.begin(), given.end(), kept.begin(), [](const Value* a, const Value& b) { return *a == b; });
  };
  if (may_keep && keeps_few_) {
    if (few_.put_back(given, *record_)) return *record_;
  } else if (may_keep && known_ && writes_ == sql::write_count() && same(given_) && record_->held_values() == left_) {
    return *record_;
  }
  known_ = false;
  const bool whole = whole_key_ && given.size() == prime_.size();
  if (!whole) record_->clear();
  for (size_t i = 0; i < given.size(); ++i) record_->set(prime_[i], *given[i]);
  data::Read read = file_->fetch(key_);
  if (read.failed()) {
    if (whole) {
      // As a fetch over a cleared buffer leaves it: cleared, the key primed.
      std::vector<Value> primed;
      for (size_t i = 0; i < given.size(); ++i) primed.push_back(record_->held(prime_[i]));
      record_->clear();
      for (size_t i = 0; i < given.size(); ++i) record_->set(prime_[i], primed[i]);
    }
    fail_reading(*file_);
  }
  if (!read.row()) record_->clear();
  if (may_keep && keeps_few_) {
    few_.keep(*record_, read.row());
  } else if (may_keep && !keeps_few_) {
    given_.resize(given.size());
    for (size_t i = 0; i < given.size(); ++i) given_[i] = *given[i];
    left_ = record_->held_values();
    writes_ = sql::write_count();
    known_ = true;
  }
  return *record_;
}

}  // namespace dara::report_frame
