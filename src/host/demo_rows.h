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

}  // namespace dara::host::demo
