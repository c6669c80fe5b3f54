#pragma once
// Helpers of the demo loaders: parameters from UTF-8 texts (the database layer takes
// Windows-1252), numbers and dates, and replacing a table's rows.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "platform/sql/sql.h"

namespace dara::host::demo {

inline sql::Param t(std::string_view utf8) { return {Value(rt::utf8_to_cp1252(utf8)), sql::Type::Text}; }
inline sql::Param n(int64_t v) { return {Value(v), sql::Type::Integer}; }
inline sql::Param r(double v) { return {Value(v), sql::Type::Real}; }
inline sql::Param d(int y, int m, int day) { return {Value(rt::day_number(y, m, day)), sql::Type::Date}; }

using Rows = std::vector<std::vector<sql::Param>>;

inline void replace_rows(sql::Connection& c, std::string_view table, const std::vector<std::string>& columns,
                         const Rows& rows) {
  c.execute(fmt::format("DELETE FROM {}", table));
  if (!rows.empty()) c.insert_rows(table, columns, rows);
}

// A table's rows replaced a few thousand at a time as they are made, so that a large scale never
// holds them all: the table is emptied at once, then add() each row and finish() at the end.
class TableRows {
 public:
  // How the rows reach the table: the connection's insert_rows unless told otherwise.
  using Insert = void (*)(sql::Connection& c, std::string_view table, const std::vector<std::string>& columns,
                          Rows&& rows);
  TableRows(sql::Connection& c, std::string table, std::vector<std::string> columns, Insert insert = nullptr)
      : c_(c), table_(std::move(table)), columns_(std::move(columns)), insert_(insert) {
    c_.execute(fmt::format("DELETE FROM {}", table_));
  }
  void add(std::vector<sql::Param> row) {
    rows_.push_back(std::move(row));
    if (rows_.size() == kBatch) finish();
  }
  void finish() {
    if (rows_.empty()) return;
    if (insert_) insert_(c_, table_, columns_, std::move(rows_));
    else c_.insert_rows(table_, columns_, rows_);
    rows_.clear();
  }

 private:
  static constexpr size_t kBatch = 5000;
  sql::Connection& c_;
  std::string table_;
  std::vector<std::string> columns_;
  Insert insert_;
  Rows rows_;
};

}  // namespace dara::host::demo
