#pragma once
// The dialect layer: the system's SQL was written for a server with its own conventions; each
// engine gets the few constructs it reads otherwise translated, on tokens, never on raw text.
//   CAST('yyyy-dd-mm' AS DATETIME)    the literal is year, day, month -> the engine's date
//   <date column> op 'yyyymmdd'        (also 'yyyy/mm/dd', 'yyyy-mm-dd') -> a date literal
//   <number column> op '12' / ''       -> the number 12 / 0
//   "?" placeholders                   -> "$1", "$2"... for PostgreSQL
// Columns are recognised as TABLE.COLUMN (a table label or an alias of the FROM list) or as a bare
// column name of one of the FROM tables.
#include <string>
#include <string_view>

#include "sql/sql.h"

namespace dara::sql {

std::string translate(std::string_view statement, Engine engine, const ColumnTypes& types);

}  // namespace dara::sql
