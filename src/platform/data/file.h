#pragma once
// File managers: one per table per thread, over this thread's record buffer and connection.
// Every operation returns a level (reads a data::Read, which tells a failure from no row) and
// leaves an error code and text to read.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <memory>
#include <utility>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/read.h"
#include "platform/data/record.h"
#include "platform/data/schema.h"
#include "platform/runtime/level.h"
#include "platform/sql/sql.h"

namespace dara::data {

// Levels returned by file, relation and view operations (runtime/level.h): NivelBenigno done;
// NivelFatal the database failed or the file is not open; NivelAviso nothing found, end of rows, a
// duplicate, a rejected filter or order.

// Error codes left after an operation (0 after success).
namespace error {
constexpr int RecordNotFound = 33;  // no row for the key; no further row of a statement or view
constexpr int FileNotOpen = 37;
constexpr int DuplicateKey = 40;
constexpr int DatabaseError = 90;   // the database refused the statement; the text says why
constexpr int ReadFailed = 91;      // the database lost the statement or its data (a page it cannot
                                    // read, the connection ended); the text says why
constexpr int BadFilter = 800;      // a view filter that does not parse or names an unknown name
constexpr int BadOrder = 801;       // a view order naming an unknown field
}  // namespace error

class File {
 public:
  explicit File(const Table& table);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  const Table& table() const { return *table_; }
  Record& record() const { return buffer(*table_); }

  // Opens are counted; the file is usable while the count is above zero.
  Level open();
  Level close();
  int open_count() const { return open_count_; }

  void clear() { record().clear(); }

  // Get by key: the row whose key components equal the buffer's values (the first in key order for
  // a key that is not unique) fills the buffer: Read::Row. Not found: Read::NoRow (level Notify),
  // error::RecordNotFound, and the buffer stays as it was. The file not open or the database
  // failing: Read::Failed (level Fatal) with the error's code and text. Throws std::out_of_range
  // for a key the table does not have.
  Read fetch(std::string_view key_name);
  // Whether fetch() answers a key it fetched before from what it found, without a statement, while
  // no statement of the process could have changed a row (a reference table: see file.cpp).
  bool remembers_fetches() const { return remembers_fetches_; }

  // Pass-through SQL: sends the statement (the system's own text) and keeps its rows for next().
  // A statement sent earlier on this file is dropped. Both engines run the statement up to its
  // first row here, so a statement the database refuses is told by this result, not by a read:
  // - Benign: the database took it. The error code is 0 and error_text() is empty: a benign
  //   result never leaves an error text, so there is nothing more to check.
  // - Fatal: error::DatabaseError with the engine's words when the database refused it (a
  //   missing table, a statement that does not parse, a value it will not take);
  //   error::ReadFailed when it lost the statement or the data it reads up to the first row (a
  //   sorted statement reads them all here: a page it cannot read, the connection ended), which
  //   is a failed read and no refusal; error::FileNotOpen when the file is not open.
  Level set_sql(std::string_view statement);
  const std::string& sql() const { return sql_; }
  // The next row of the statement into the buffer by column position (extra columns dropped,
  // values converted to the fields' kinds, NULL clears the field):
  // - Read::Row: a row was read; error code 0, error_text() empty.
  // - Read::NoRow: the end of the rows (or nothing was sent: no statement, or one refused because
  //   the file was not open); error::RecordNotFound and the text "no further row" are left, so
  //   error_text() is not empty after this result, which is no failure.
  // - Read::Failed: the database lost the statement while its rows came (a page it cannot read,
  //   the connection ended between batches): error::ReadFailed with the engine's words
  //   (error::DatabaseError for an error of another kind, as one of a value in a row). Every
  //   next() after it, and after a statement the database refused, is Failed too, keeping the
  //   file's last error. Never taken for the end.
  Read next();

  // Writes the buffer: add inserts it; put and remove act on the row of the buffer's key values
  // (the first unique key when none is named). put does not change key fields.
  Level add();
  Level put(std::string_view key_name = {});
  Level remove(std::string_view key_name = {});

  // The error manager this file reports through (the data library binds one at start).
  void set_error_manager(void* manager) { error_manager_ = manager; }
  void* error_manager() const { return error_manager_; }

  int error_code() const { return error_code_; }
  const std::string& error_text() const { return error_text_; }

 private:
  Level done();
  Level fail(Level level, int code, std::string text);
  Read read_failed(int code, std::string text);
  bool check_open();
  const Key& key_or_first_unique(std::string_view key_name) const;
  // " WHERE A = ? AND B IS NULL ..." over the key's components, with their parameters.
  std::string key_condition(const Key& key, std::vector<sql::Param>& params) const;
  void end_statement();
  RowTarget& target();

  const Table* table_;
  mutable std::string last_key_name_;  // the key last named, as named
  mutable const Key* last_key_ = nullptr;
  int open_count_ = 0;
  void* error_manager_ = nullptr;
  int error_code_ = 0;
  std::string error_text_;
  std::string sql_;
  bool rejected_ = false;
  // The connection is held with the cursor so it outlives it.
  std::shared_ptr<sql::Connection> cursor_connection_;
  std::unique_ptr<sql::Cursor> cursor_;
  std::vector<Value> row_;
  RowTarget target_;  // the buffer, for rows read into it as they come
  // fetch(): its statement texts by key and pattern of null components; its parameters.
  std::map<std::pair<const Key*, uint64_t>, std::string> fetch_sql_;
  std::vector<sql::Param> fetch_params_;
  // What each fetch of a reference table found (its row, or none), by statement and values, while
  // no statement of this process could have changed a row (sql::write_count() at the first).
  struct Fetched {
    bool found = false;
    std::vector<Value> row;   // as the engine gave it
    std::vector<Value> held;  // as the buffer held it then
    uint64_t token = 0;       // names `held` to the buffer (Record::restore)
  };
  std::unordered_map<std::string, Fetched> fetched_;
  std::string fetch_identity_;  // the last fetch's statement and values, as fetched_ keys them
  uint64_t fetched_writes_ = 0;
  bool remembers_fetches_ = false;
};

// This thread's file manager of a table (std::out_of_range for an unknown label).
File& file(std::string_view label);
File& file(const Table& table);
// Drops this thread's file managers (see reset_thread).
void reset_files();

// Many rows at once into one table (demo data, benchmarks): each add() takes the current buffer;
// rows go to the database in batches. Call flush() at the end to see errors; the destructor
// flushes what is left and drops any error.
class BulkInsert {
 public:
  explicit BulkInsert(std::string_view label, size_t batch_rows = 500);
  ~BulkInsert();
  BulkInsert(const BulkInsert&) = delete;
  BulkInsert& operator=(const BulkInsert&) = delete;

  void add();
  void flush();  // throws sql::Error
  size_t rows_written() const { return written_; }

 private:
  const Table* table_;
  size_t batch_rows_;
  std::vector<std::string> columns_;
  std::vector<std::vector<sql::Param>> pending_;
  size_t written_ = 0;
};

// Rows written as given into the table of `label`, `columns` named as the schema's SQL columns
// (without regard to case): each text is first cut to its field's capacity, as the record buffer
// cuts an assignment, so that no text longer than its field reaches the database. Every cut is
// traced ("write.cut": table, field, the whole text, its length, the capacity). Returns the texts cut.
// Throws std::out_of_range for a column the table does not have, sql::Error when the database
// refuses the rows.
size_t insert_rows(std::string_view label, std::span<const std::string> columns,
                   std::vector<std::vector<sql::Param>> rows);

// A pass-through statement with the text literals it writes into text fields cut to the fields'
// capacity (UPDATE t SET col = 'text' and INSERT INTO t (cols) VALUES ('text', ...)); every cut is
// traced as "write.cut" and counted in `cut`. Other statements and expressions are left as written.
// File::set_sql sends statements through it.
std::string fit_statement_literals(std::string_view statement, size_t* cut = nullptr);

// The SQL list of a table's columns in record order ("COMPANIA, BODEGA, ..."), each prefixed with
// `qualifier` and "." when one is given.
std::string column_list(const Table& table, std::string_view qualifier = {});

}  // namespace dara::data
