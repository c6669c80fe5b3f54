// Fuzz target of the expression language: any text is parsed; what parses is bound against a
// resolver that knows every name, evaluated, and compiled for both engines. Compiled SQLite
// conditions also run against a small in-memory table, and the rows they select must be the rows
// the process selects: a difference aborts like a crash.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/expr/expr.h"
#include "platform/runtime/text.h"

namespace {

using dara::Value;
using namespace dara::expr;

struct Row {
  int64_t id;
  std::string code;  // as stored and as a zero-terminated buffer text holds it
  std::string name;  // stored clipped, held blank-padded to 8 like a fixed buffer text
  int64_t qty;
  double price;
};

const std::vector<Row>& rows() {
  static const std::vector<Row> all = [] {
    const char* codes[] = {"", "a", "A", "ab", "B ", "_", "01", "1", "12", "7x", "O'B", "\xE9", "\x80", " z"};
    std::vector<Row> out;
    int64_t id = 0;
    for (const char* c : codes) {
      ++id;
      out.push_back({id, dara::rt::clip(c), dara::rt::fit_fixed(codes[id % 14], 8), id % 5 - 2,
                     static_cast<double>(id) / 4});
    }
    return out;
  }();
  return all;
}

struct Table {
  sqlite3* db = nullptr;
  Table() {
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db,
                 "CREATE TABLE T (ID INTEGER, CODE TEXT COLLATE NOCASE, NAME TEXT COLLATE NOCASE, "
                 "QTY INTEGER, PRICE REAL)",
                 nullptr, nullptr, nullptr);
    for (const Row& r : rows()) {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, "INSERT INTO T VALUES (?, ?, ?, ?, ?)", -1, &st, nullptr);
      sqlite3_bind_int64(st, 1, r.id);
      bind_text(st, 2, r.code);
      bind_text(st, 3, dara::rt::clip(r.name));
      sqlite3_bind_int64(st, 4, r.qty);
      sqlite3_bind_double(st, 5, r.price);
      sqlite3_step(st);
      sqlite3_finalize(st);
    }
  }
  static void bind_text(sqlite3_stmt* st, int at, std::string_view cp1252) {
    std::string utf8 = dara::rt::cp1252_to_utf8(cp1252);
    sqlite3_bind_text(st, at, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
  }
};

// Every name is known: a few stand for the table's columns, the others are variables whose
// kind and value follow from the name.
std::optional<Binding> resolve_any(std::string_view name, const Row*& current) {
  std::string key(name);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  using T = dara::sql::Type;
  auto column = [&](auto read, const char* sql, T type) {
    return Binding{Binding::Kind::Column, [&current, read] { return read(*current); }, sql, type};
  };
  if (key == "C") return column([](const Row& r) { return Value(r.code); }, "T.CODE", T::Text);
  if (key == "N") return column([](const Row& r) { return Value(r.name); }, "T.NAME", T::Text);
  if (key == "Q") return column([](const Row& r) { return Value(r.qty); }, "T.QTY", T::Integer);
  if (key == "P") return column([](const Row& r) { return Value(r.price); }, "T.PRICE", T::Real);
  size_t h = std::hash<std::string>{}(key);
  Value v;
  T type = T::Text;
  switch (h % 6) {
    case 0: v = Value(key.substr(0, h % 4)); break;
    case 1: v = Value(std::string(key.size() % 3, ' ') + "A "); break;
    case 2: v = Value(static_cast<int64_t>(h % 7) - 3), type = T::Integer; break;
    case 3: v = Value(static_cast<double>(h % 9) / 2), type = T::Real; break;
    case 4: v = Value(static_cast<int64_t>(45000 + h % 3)), type = T::Date; break;
    default: v = Value("\xE9" "a'"); break;
  }
  return Binding{Binding::Kind::Variable, [v] { return v; }, "", type};
}

void check(std::string_view text) {
  static Table table;
  const Row* current = &rows().front();
  std::optional<Expression> e;
  try {
    e.emplace(Expression::parse(text));
    e->bind([&current](std::string_view n) { return resolve_any(n, current); });
  } catch (const Error&) {
    return;
  }
  std::set<int64_t> in_process;
  for (const Row& r : rows()) {
    current = &r;
    Value v = e->evaluate();
    if (e->is_true()) in_process.insert(r.id);
    (void)v;
  }
  (void)e->to_sql(dara::sql::Engine::PostgreSQL);
  auto compiled = e->to_sql(dara::sql::Engine::SQLite);
  if (!compiled) return;

  sqlite3_stmt* st = nullptr;
  std::string sql = "SELECT ID FROM T WHERE " + compiled->text;
  if (sqlite3_prepare_v2(table.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "does not prepare: %s\n", sql.c_str());
    std::abort();
  }
  for (size_t i = 0; i < compiled->params.size(); ++i) {
    const auto& p = compiled->params[i];
    int at = static_cast<int>(i + 1);
    if (p.type == dara::sql::Type::Text) Table::bind_text(st, at, p.value.to_text());
    else if (p.type == dara::sql::Type::Real) sqlite3_bind_double(st, at, p.value.to_number());
    else sqlite3_bind_int64(st, at, p.value.to_int());
  }
  std::set<int64_t> in_sql;
  while (sqlite3_step(st) == SQLITE_ROW) in_sql.insert(sqlite3_column_int64(st, 0));
  sqlite3_finalize(st);
  if (in_sql != in_process) {
    std::fprintf(stderr, "rows differ for: %.*s\nSQL: %s\n", static_cast<int>(text.size()),
                 text.data(), sql.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

#ifdef DARA4_FUZZ_REPLAY
// Without libFuzzer: replay each file named on the command line.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
  return 0;
}
#endif
