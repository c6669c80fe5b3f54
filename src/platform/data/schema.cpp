/*
 * Keeps one register of table descriptions for the whole process, answers lookups by label, field,
 * key and relation, and turns a description into SQL definitions. A TableBuilder gathers the
 * parts, build() checks them and resolves key fields to indexes, and the resulting Table is then
 * registered. The register fills itself with the suite's tables on first use. Lookups by label go
 * through find_table(), which tries a per-thread memory before it takes the shared lock.
 * Registered tables keep their address, so pointers to them are handed out and used after the lock
 * is released.
 */
#include "platform/data/schema.h"

#include <algorithm>
#include <array>
#include <deque>
#include <fmt/format.h>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <unordered_map>

#include "platform/data/recent_by_label.h"
#include "platform/data/tables.h"
#include "platform/runtime/text.h"

namespace dara::data {
namespace {

// Labels, names and columns pass through here when declared, so lookups may compare against upper
// case alone.
std::string upper_name(std::string_view s) { return rt::upper(rt::clip(s)); }

class Registry {
 public:
  Registry() {
    for (Table& t : suite_tables()) add(std::move(t));
  }

  // The duplicate check comes before anything is stored, so a refused table leaves the register as
  // it was. The label is indexed exactly as given: one not in upper case would be found only when
  // written the same way.
  void add(Table t) {
    std::unique_lock lock(mutex_);
    // A copy, because t is moved from before the label is used as the map's key.
    std::string label = t.label;
    if (by_label_.count(label)) throw std::invalid_argument("table " + label + " is declared twice");
    tables_.push_back(std::move(t));
    by_label_[label] = &tables_.back();
  }

  const Table* find(std::string_view label) const {
    std::shared_lock lock(mutex_);
    // Labels are mostly written as declared: looked up as they are before an upper-case copy is made.
    if (auto it = by_label_.find(label); it != by_label_.end()) return it->second;
    std::string up = upper_name(label);
    auto it = by_label_.find(up);
    return it == by_label_.end() ? nullptr : it->second;
  }

  // A snapshot in order of declaration: a table added afterwards is not in the list, but the
  // pointers in it stay good.
  std::vector<const Table*> all() const {
    std::shared_lock lock(mutex_);
    std::vector<const Table*> out;
    for (const Table& t : tables_) out.push_back(&t);
    return out;
  }

 private:
  mutable std::shared_mutex mutex_;
  std::deque<Table> tables_;  // stable addresses: buffers and files keep pointers
  // Together with std::equal_to<> this lets find() take a string_view directly, without building a
  // std::string for each lookup.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, const Table*, NameHash, std::equal_to<>> by_label_;
};

// Built on the first call, which the language makes safe between threads. A label declared twice
// among the suite's tables throws from here.
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

// Dates and times count as integers here, although sql_type() gives them types of their own.
bool Field::is_integer() const {
  switch (kind) {
    case FieldKind::Byte:
    case FieldKind::Short:
    case FieldKind::Long:
    case FieldKind::Date:
    case FieldKind::Time:
      return true;
    default:
      return false;
  }
}

sql::Type Field::sql_type() const {
  switch (kind) {
    case FieldKind::CString:
    case FieldKind::Fixed:
      return sql::Type::Text;
    case FieldKind::Byte:
    case FieldKind::Short:
    case FieldKind::Long:
      return sql::Type::Integer;
    case FieldKind::Real:
    case FieldKind::Decimal:
      return sql::Type::Real;
    case FieldKind::Date:
      return sql::Type::Date;
    case FieldKind::Time:
      return sql::Type::Time;
  }
  // Reached only by a kind outside the enumeration; the switch has no default.
  return sql::Type::Text;
}

// A name with "LABEL:" before it is this table's only when the label is its own; compared in place,
// without a copy: every control reads its field by name on every row.
int Table::field_index(std::string_view name) const {
  // In table T, "T:NAME" goes on as "NAME", while "U:NAME" gives -1 even if T has a field NAME.
  if (auto colon = name.find(':'); colon != std::string_view::npos) {
    if (!rt::is_upper_of(name.substr(0, colon), label) || name.substr(0, colon).size() != label.size()) return -1;
    name.remove_prefix(colon + 1);
  }
  // Looked up for every field a report reads on every row, mostly by the name as declared (upper
  // case, which the builder makes every field name): that first, then in any case, comparing only
  // names of the right length.
  size_t length = name.find_last_not_of(' ') + 1;
  // For a blank or empty name find_last_not_of gives npos, and npos + 1 wraps to 0, so no field
  // with a real name can match.
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name.size() == length && name.compare(0, length, fields[i].name) == 0) return static_cast<int>(i);
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name.size() == length && rt::is_upper_of(name, fields[i].name)) return static_cast<int>(i);
  return -1;
}

const Key* Table::key(std::string_view name) const {
  // Trailing blanks ignored, "LABEL:" before it only for this table's label; compared in place: a
  // fetch names its key every time.
  name = name.substr(0, name.find_last_not_of(' ') + 1);
  if (auto colon = name.find(':'); colon != std::string_view::npos) {
    if (colon != label.size() || !rt::is_upper_of(name.substr(0, colon), label)) return nullptr;
    name.remove_prefix(colon + 1);
  }
  // Keys are stored with their label, so for label "T" and name "BYNAME" only stored names of 1 +
  // 1 + 6 = 8 characters are compared further. A key declared under another label's prefix is not
  // found here.
  for (const Key& k : keys)
    if (k.name.size() == label.size() + 1 + name.size() && k.name.compare(0, label.size(), label) == 0 &&
        k.name[label.size()] == ':' && rt::is_upper_of(name, std::string_view(k.name).substr(label.size() + 1)))
      return &k;
  return nullptr;
}

// The first in order of declaration, so the order of key() calls decides which one is used; null
// when no key is unique.
const Key* Table::first_unique_key() const {
  for (const Key& k : keys)
    if (k.unique) return &k;
  return nullptr;
}

// An index out of range throws std::out_of_range; so does -1, the "not found" of field_index(),
// since it converts to a huge unsigned position.
std::string Table::qualified_name(int field) const { return label + ":" + fields.at(field).name; }

TableBuilder::TableBuilder(std::string_view label) { table_.label = upper_name(label); }

TableBuilder& TableBuilder::add(std::string_view name, FieldKind kind, int size, int digits, int places) {
  Field f;
  f.name = upper_name(name);
  f.kind = kind;
  f.size = size;
  f.digits = digits;
  f.places = places;
  // The SQL column is named like the field unless column() is called next.
  f.column = f.name;
  table_.fields.push_back(std::move(f));
  return *this;
}

TableBuilder& TableBuilder::cstring(std::string_view name, int capacity) {
  return add(name, FieldKind::CString, capacity);
}
TableBuilder& TableBuilder::fixed(std::string_view name, int length) { return add(name, FieldKind::Fixed, length); }
TableBuilder& TableBuilder::byte(std::string_view name) { return add(name, FieldKind::Byte); }
TableBuilder& TableBuilder::short_int(std::string_view name) { return add(name, FieldKind::Short); }
TableBuilder& TableBuilder::long_int(std::string_view name) { return add(name, FieldKind::Long); }
TableBuilder& TableBuilder::real(std::string_view name) { return add(name, FieldKind::Real); }
TableBuilder& TableBuilder::date(std::string_view name) { return add(name, FieldKind::Date); }
TableBuilder& TableBuilder::time(std::string_view name) { return add(name, FieldKind::Time); }
TableBuilder& TableBuilder::decimal(std::string_view name, int digits, int places) {
  return add(name, FieldKind::Decimal, 0, digits, places);
}

// Acts on the field added last, so it must follow that field's own call directly.
TableBuilder& TableBuilder::column(std::string_view sql_name) {
  if (table_.fields.empty()) throw std::invalid_argument(table_.label + ": column() before any field");
  table_.fields.back().column = upper_name(sql_name);
  return *this;
}

TableBuilder& TableBuilder::key(std::string_view name, std::initializer_list<std::string_view> fields,
                                KeyKind kind) {
  Key k;
  std::string up = upper_name(name);
  // For table T, "BYNAME" becomes "T:BYNAME"; a name that already has a colon is kept. Later code
  // counts on every key name having one.
  k.name = up.find(':') == std::string::npos ? table_.label + ":" + up : up;
  k.unique = kind == KeyKind::Unique;
  std::vector<std::string> names;
  for (auto f : fields) names.emplace_back(f);
  table_.keys.push_back(std::move(k));
  // Field names are kept aside and resolved in build(), so a key may be declared before its
  // fields. This list runs parallel to table_.keys: entry k belongs to key k.
  key_fields_.emplace_back(table_.keys.back().name, std::move(names));
  return *this;
}

// The related table is not looked up here, so two tables may refer to each other whichever is
// declared first.
TableBuilder& TableBuilder::relation(std::string_view related,
                                     std::initializer_list<std::pair<std::string_view, std::string_view>> links) {
  Relation r;
  r.related = upper_name(related);
  for (auto& [mine, theirs] : links) r.links.emplace_back(upper_name(mine), upper_name(theirs));
  table_.relations.push_back(std::move(r));
  return *this;
}

// Works on a copy: the builder's keys keep empty components, and a second build() does not add
// them twice.
Table TableBuilder::build() const {
  Table t = table_;
  // Columns are compared as well as names: two fields with different names still clash when
  // column() gives them the same SQL column.
  for (size_t i = 0; i < t.fields.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (t.fields[i].name == t.fields[j].name || t.fields[i].column == t.fields[j].column)
        throw std::invalid_argument(t.label + ": field " + t.fields[i].name + " declared twice");
  for (size_t k = 0; k < t.keys.size(); ++k) {
    for (const std::string& name : key_fields_[k].second) {
      int index = t.field_index(name);
      if (index < 0) throw std::invalid_argument(t.keys[k].name + ": unknown field " + name);
      t.keys[k].components.push_back(index);
    }
  }
  // Only this table's side of a link is checked, as the related table may not be registered yet.
  for (const Relation& r : t.relations)
    for (auto& link : r.links)
      if (t.field_index(link.first) < 0)
        throw std::invalid_argument(t.label + " -> " + r.related + ": unknown field " + link.first);
  return t;
}

// Another label over the same stored rows: fields and key components are shared by copy, relations
// are dropped, and "T:BYNAME" under label "T2" becomes "T2:BYNAME", so that key() finds it by the
// new label.
Table TableBuilder::second_handle(const Table& stored, std::string_view label) {
  Table t = stored;
  t.label = upper_name(label);
  t.sql_table = stored.sql_name();
  t.relations.clear();
  for (Key& k : t.keys) k.name = t.label + k.name.substr(k.name.find(':'));
  return t;
}

void add_table(Table t) { registry().add(std::move(t)); }
const Table* find_table(std::string_view label) {
  // A report asks for the same few tables on every row: the last ones this thread found are kept, by
  // the label as it was written. Tables are never removed or replaced, so a found one stays found.
  thread_local RecentByLabel<const Table> last;
  if (const Table* known = last.find(label)) return known;
  const Table* found = registry().find(label);
  // A miss is not kept, so a table registered later is found by the next call.
  if (found) last.keep(label, found);
  return found;
}

const Table& table(std::string_view label) {
  const Table* t = find_table(label);
  if (!t) throw std::out_of_range("unknown table " + std::string(label));
  return *t;
}

std::vector<const Table*> tables() { return registry().all(); }

// Tables that t's own relations name come first, then those whose relations name t. Unknown labels
// are skipped and none is listed twice. The table itself is left out by address, so t should be
// the registered object, not a copy.
std::vector<const Table*> related_tables(const Table& t) {
  std::vector<const Table*> out;
  auto add_once = [&](const Table* r) {
    if (r && r != &t && std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
  };
  for (const Relation& r : t.relations) add_once(find_table(r.related));
  for (const Table* other : tables())
    for (const Relation& r : other->relations)
      if (r.related == t.label) add_once(other);
  return out;
}

std::optional<FieldName> find_field(std::string_view qualified) {
  auto colon = qualified.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const Table* t = find_table(qualified.substr(0, colon));
  if (!t) return std::nullopt;
  // The whole qualified name is passed on; field_index() checks and strips the label itself.
  int index = t->field_index(qualified);
  if (index < 0) return std::nullopt;
  return FieldName{t, index};
}

namespace {

// Only dates and times may be null; the rest default to an empty text or 0. CITEXT needs
// PostgreSQL's citext extension in the database.
std::string column_definition(const Field& f, sql::Engine engine) {
  bool pg = engine == sql::Engine::PostgreSQL;
  switch (f.kind) {
    case FieldKind::CString:
    case FieldKind::Fixed:
      // Texts compare without regard to letter case, as the suite's server did.
      return pg ? "CITEXT COLLATE \"C\" NOT NULL DEFAULT ''" : "TEXT NOT NULL DEFAULT '' COLLATE NOCASE";
    case FieldKind::Byte:
    case FieldKind::Short:
    case FieldKind::Long:
      return "INTEGER NOT NULL DEFAULT 0";
    case FieldKind::Real:
      return "DOUBLE PRECISION NOT NULL DEFAULT 0";
    case FieldKind::Decimal:
      return fmt::format("NUMERIC({},{}) NOT NULL DEFAULT 0", f.digits, f.places);
    case FieldKind::Date:
      return "DATE NULL";
    case FieldKind::Time:
      return "TIME NULL";
  }
  return {};
}

// Follows the key's order of components, not the table's order of fields, since column order
// decides what an index can serve.
std::string column_list(const Table& t, const Key& k) {
  std::string out;
  for (int c : k.components) {
    if (!out.empty()) out += ", ";
    out += t.fields[c].column;
  }
  return out;
}

}  // namespace

// The table comes first because the index statements name it. With IF NOT EXISTS a second run does
// nothing to what exists, so a changed field does not alter a table already created.
std::vector<std::string> ddl(const Table& t, sql::Engine engine) {
  std::vector<std::string> out;
  if (t.is_second_handle()) return out;  // its rows are the stored table's
  std::string create = "CREATE TABLE IF NOT EXISTS " + t.label + " (";
  for (size_t i = 0; i < t.fields.size(); ++i) {
    if (i) create += ", ";
    create += t.fields[i].column + " " + column_definition(t.fields[i], engine);
  }
  create += ")";
  out.push_back(std::move(create));
  for (const Key& k : t.keys) {
    // A bare SQL name cannot hold a colon: "T:BYNAME" becomes the index T_BYNAME.
    std::string index_name = rt::replace_all(k.name, ":", "_");
    out.push_back(fmt::format("CREATE {}INDEX IF NOT EXISTS {} ON {} ({})", k.unique ? "UNIQUE " : "", index_name,
                              t.label, column_list(t, k)));
  }
  return out;
}

sql::ColumnTypes column_types() {
  // Captures nothing and looks the table up at each call, so tables registered after the function
  // was obtained are seen too. An unknown table or column gives no type instead of an error.
  return [](std::string_view table_name, std::string_view column) -> std::optional<sql::Type> {
    const Table* t = find_table(table_name);
    if (!t) return std::nullopt;
    std::string up = upper_name(column);
    for (const Field& f : t->fields)
      if (f.column == up) return f.sql_type();
    return std::nullopt;
  };
}

}  // namespace dara::data
