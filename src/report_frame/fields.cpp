#include "report_frame/fields.h"

#include <unordered_map>

#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/report/held_value.h"
#include "platform/runtime/text.h"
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

}  // namespace

std::function<Value()> field_value(std::string_view qualified) {
  return report::HeldValue{std::make_shared<FieldSource>(data::FieldRef::of(qualified))};
}

std::function<Value()> variable_value(Var& variable) {
  return [&variable] { return variable.get(); };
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
  std::string_view text = v.is_text() ? std::string_view(v.text()) : std::string_view(found.made = v.to_text());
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

std::string BufferField::text() const {
  const Value& v = held();
  return v.is_text() ? rt::clip(v.text()) : rt::clip(v.to_text());
}

RelatedRow::RelatedRow(std::string_view table, std::string key, std::initializer_list<std::string_view> prime)
    : file_(&data::file(table)), record_(&file_->record()), key_(std::move(key)) {
  for (std::string_view field : prime) prime_.push_back(record_->index_of(field));
}

data::Record& RelatedRow::fetch_or_clear(std::initializer_list<Value> values) {
  record_->clear();
  auto value = values.begin();
  for (size_t i = 0; i < prime_.size() && value != values.end(); ++i, ++value) record_->set(prime_[i], *value);
  // A lookup the database failed is no missing row: the report ends as failed.
  if (!fetch_row(*file_, key_)) record_->clear();
  return *record_;
}

}  // namespace dara::report_frame
