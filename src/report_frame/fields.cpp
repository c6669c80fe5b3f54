#include "report_frame/fields.h"

#include <unordered_map>

#include "platform/classes/report_manager.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/runtime/text.h"

namespace dara::report_frame {

std::function<Value()> field_value(std::string_view qualified) {
  data::FieldRef field = data::FieldRef::of(qualified);
  return [field] { return field.get(); };
}

std::function<Value()> variable_value(Var& variable) {
  return [&variable] { return variable.get(); };
}

std::string clipped(std::string_view qualified) {
  // Each name is found once: the reports read the same fields on every row.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  thread_local std::unordered_map<std::string, data::FieldRef, NameHash, std::equal_to<>> found;
  auto it = found.find(qualified);
  if (it == found.end()) it = found.emplace(std::string(qualified), data::FieldRef::of(qualified)).first;
  const data::FieldRef& field = it->second;
  const Value& v = field.record().held(field.index());
  return v.is_text() ? rt::clip(v.text()) : rt::clip(v.to_text());
}

bool blank(const Var& v) { return v.is_text() ? rt::clip(v.text()).empty() : v.get().to_number() == 0; }

void fetch_or_clear(std::string_view table, std::string_view key,
                    std::initializer_list<std::pair<std::string_view, Value>> prime) {
  data::File& f = data::file(table);
  f.clear();
  for (const auto& [field, value] : prime) f.record().set(field, value);
  data::Read read = f.fetch(key);
  // A lookup the database failed is no missing row: the report ends as failed.
  if (read.failed()) throw classes::ReportFailure("cannot read " + f.table().label + ": " + f.error_text());
  if (!read.row()) f.clear();
}

}  // namespace dara::report_frame
