#pragma once
// The schema: every table of the suite declared once (tables.cpp). The record buffers, the by-name
// field access of the expression language, the file managers' SQL and each engine's DDL all come
// from these declarations. SQL column order is record order, because "SELECT *" fills a buffer by
// position.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sql/sql.h"

namespace dara::data {

enum class FieldKind {
  CString,  // zero-terminated text; size is the capacity, terminator included
  Fixed,    // blank-padded text of exactly size bytes
  Byte,     // 0..255
  Short,    // 16-bit signed
  Long,     // 32-bit signed
  Real,     // 8-byte real
  Date,     // day number, 0 = no date
  Time,     // hundredths of a second since midnight, 0 = no time
  Decimal,  // packed decimal of digits with places after the point
};

struct Field {
  std::string name;    // "BODEGA" (upper case, without the label)
  FieldKind kind = FieldKind::CString;
  int size = 0;        // CString capacity / Fixed length
  int digits = 0;      // Decimal only
  int places = 0;      // Decimal only
  std::string column;  // SQL column name; the field name unless declared otherwise

  bool is_text() const { return kind == FieldKind::CString || kind == FieldKind::Fixed; }
  bool is_integer() const;
  // Dates and times are nullable columns: NULL stands for 0 ("no date").
  bool is_nullable() const { return kind == FieldKind::Date || kind == FieldKind::Time; }
  sql::Type sql_type() const;
};

struct Key {
  std::string name;             // "BDG:BDGLLAVE"
  std::vector<int> components;  // field indexes, in key order
  bool unique = false;
};

// A declared link from this table to another: pairs of (this table's field, related table's field).
struct Relation {
  std::string related;
  std::vector<std::pair<std::string, std::string>> links;
};

struct Table {
  std::string label;      // "BDG"
  std::string sql_table;  // the SQL table it is stored in when not the label's (a second handle)
  std::vector<Field> fields;
  std::vector<Key> keys;
  std::vector<Relation> relations;

  // "BODEGA" or "BDG:BODEGA", any case; -1 when not a field of this table.
  int field_index(std::string_view name) const;
  // "BDG:BDGLLAVE" or "BDGLLAVE", any case; nullptr when unknown.
  const Key* key(std::string_view name) const;
  const Key* first_unique_key() const;
  std::string qualified_name(int field) const;  // "BDG:BODEGA"
  // A second handle on another table's rows (A_ART on ART): it creates no table of its own.
  bool is_second_handle() const { return !sql_table.empty() && sql_table != label; }
  // The SQL table the rows are in.
  const std::string& sql_name() const { return sql_table.empty() ? label : sql_table; }
};

enum class KeyKind { Plain, Unique };

// Declaration of one table, a line per field:
//   TableBuilder("BDG").cstring("COMPANIA", 21).cstring("BODEGA", 3)
//       .key("BDGLLAVE", {"COMPANIA", "BODEGA"}, KeyKind::Unique).build()
class TableBuilder {
 public:
  explicit TableBuilder(std::string_view label);
  TableBuilder& cstring(std::string_view name, int capacity);
  TableBuilder& fixed(std::string_view name, int length);
  TableBuilder& byte(std::string_view name);
  TableBuilder& short_int(std::string_view name);
  TableBuilder& long_int(std::string_view name);
  TableBuilder& real(std::string_view name);
  TableBuilder& date(std::string_view name);
  TableBuilder& time(std::string_view name);
  TableBuilder& decimal(std::string_view name, int digits, int places);
  // The SQL column of the field declared last, where it differs from the field name.
  TableBuilder& column(std::string_view sql_name);
  TableBuilder& key(std::string_view name, std::initializer_list<std::string_view> fields,
                    KeyKind kind = KeyKind::Plain);
  TableBuilder& relation(std::string_view related,
                         std::initializer_list<std::pair<std::string_view, std::string_view>> links);
  // Throws std::invalid_argument when a key names an unknown field or a name repeats.
  Table build() const;

  // A second handle on `stored`'s rows under its own label (its own buffer and file manager, as
  // A_ART beside ART): the same fields and keys, the keys named after the new label, no relations.
  // In SQL it reads the stored table under the label as its alias.
  static Table second_handle(const Table& stored, std::string_view label);

 private:
  TableBuilder& add(std::string_view name, FieldKind kind, int size = 0, int digits = 0, int places = 0);
  Table table_;
  std::vector<std::pair<std::string, std::vector<std::string>>> key_fields_;
};

// The registry of declared tables: the suite's (tables.cpp) and any added at run time.
// Adds a table; throws std::invalid_argument when the label is taken.
void add_table(Table table);
const Table* find_table(std::string_view label);  // any case; nullptr when unknown
const Table& table(std::string_view label);       // throws std::out_of_range when unknown
std::vector<const Table*> tables();               // in declaration order
// Tables linked to `t` by a declared relation, in either direction.
std::vector<const Table*> related_tables(const Table& t);

struct FieldName {
  const Table* table = nullptr;
  int index = -1;
};
// "LABEL:FIELD", any case.
std::optional<FieldName> find_field(std::string_view qualified);

// The statements that create `t` on `engine` (the table, then its indexes), idempotent.
std::vector<std::string> ddl(const Table& t, sql::Engine engine);
// Column types of every registered table, for the dialect layer of each connection.
sql::ColumnTypes column_types();

}  // namespace dara::data
