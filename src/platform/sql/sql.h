#pragma once
// One interface to the SQL engines: SQLite (the embedded default) and PostgreSQL.
// Texts cross this interface in Windows-1252; the database holds UTF-8 and the driver converts.
// Statements are the system's own SQL with "?" placeholders; each driver translates, on tokens,
// the few constructs its engine reads otherwise (see dialect.h) before it sends them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace dara::sql {

enum class Engine { SQLite, PostgreSQL };

// Column types as the schema declares them to the engines.
enum class Type { Text, Integer, Real, Date, Time };

// A parameter: its value and how the engine must take it. A Date parameter carries a day number
// and is sent as a date (day 0 as NULL); a Time parameter carries hundredths of a second since
// midnight and is sent as "hh:mm:ss" (0, "no time", as NULL). A null Value is always NULL.
struct Param {
  Value value;
  Type type = Type::Text;
};

// Codes of the errors this layer raises itself. Engine errors carry the engine's own code: SQLite's
// extended result code, or PostgreSQL's SQLSTATE packed into a positive number (six bits a
// character, as the server packs it), the five characters themselves in sqlstate().
inline constexpr int kErrorConnect = -1;    // malformed URL, unreachable server, lost connection
inline constexpr int kErrorStatement = -2;  // a statement refused before it is sent
inline constexpr int kErrorUsage = -3;      // e.g. a cursor read after its transaction ended

// The message is one line, in Windows-1252, without any password.
class Error : public std::runtime_error {
 public:
  Error(int code, std::string message, std::string sqlstate = {})
      : std::runtime_error(std::move(message)), code_(code), sqlstate_(std::move(sqlstate)) {}
  int code() const { return code_; }
  const std::string& sqlstate() const { return sqlstate_; }

 private:
  int code_;
  std::string sqlstate_;
};

// Whether an error is the engine losing a statement or the data it reads (a page it cannot read,
// an I/O error, the connection ended, the server shut down) rather than refusing the statement
// (one it cannot parse, a missing table, a value it will not take).
bool lost_reading(const Error& e);

// Column types of the schema, for the dialect layer: the declared type of `column` of `table`
// (both as written in SQL, compared without regard to case), nullopt when unknown.
using ColumnTypes = std::function<std::optional<Type>(std::string_view table, std::string_view column)>;

// Where a cursor puts the columns of a row, one call a column in column order, so that a caller
// that keeps the row in storage of its own (a record buffer) takes each value there as it is read,
// without a row of Values between. Each call gives what next(std::vector<Value>&) would hold at
// that column: NULL, an integer, a real, or a text in Windows-1252, valid for the call only;
// `plain` says the text is ASCII without a NUL (false says nothing either way).
class RowSink {
 public:
  virtual void null(int column) = 0;
  virtual void integer(int column, int64_t value) = 0;
  virtual void real(int column, double value) = 0;
  virtual void text(int column, std::string_view text, bool plain) = 0;

 protected:
  ~RowSink() = default;
};

// Rows of one statement, in order, streamed: nothing is held whole in memory.
// Values come back as the engine gives them: texts (Windows-1252, dates as "YYYY-MM-DD",
// date-times as "YYYY-MM-DD hh:mm:ss"), integers and reals; SQL NULL is a null Value.
class Cursor {
 public:
  virtual ~Cursor() = default;
  virtual bool next(std::vector<Value>& row) = 0;  // false at the end
  // The next row handed to `sink` column by column; false at the end. Either form of next() may
  // follow the other.
  virtual bool next(RowSink& sink);
  // Only the first `count` columns are wanted from now on: a driver may give rows of at most
  // `count` values, so that it converts no column nobody reads.
  virtual void limit_columns(int count) { static_cast<void>(count); }
  virtual int column_count() const = 0;
  virtual std::string column_name(int i) const = 0;

 private:
  std::vector<Value> sink_row_;  // the row next(RowSink&) reads through next(std::vector<Value>&)
};

class Connection {
 public:
  virtual ~Connection() = default;
  virtual Engine engine() const = 0;
  // Several cursors may be open at once on one connection.
  virtual std::unique_ptr<Cursor> query(std::string_view sql, std::span<const Param> params = {}) = 0;
  // Statements without rows; the number of rows changed.
  virtual int64_t execute(std::string_view sql, std::span<const Param> params = {}) = 0;
  // Several statements separated by ";" without parameters (DDL, scripts).
  virtual void execute_script(std::string_view sql) = 0;
  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  // The schema's column types, used by the dialect translation of every statement sent.
  virtual void set_column_types(ColumnTypes types) = 0;
  // Fast bulk insert of many rows into `table` (demo data, benchmarks): values in column order.
  virtual void insert_rows(std::string_view table, std::span<const std::string> columns,
                           std::span<const std::vector<Param>> rows) = 0;
};

// "sqlite:PATH" (created when missing) or a PostgreSQL URI ("postgresql://..." or "postgres://...").
// The URL is taken as the host gives it (not Windows-1252). Throws Error (kErrorConnect) with a
// one-line message without the password when the URL is malformed or the server unreachable.
// A connection and its cursors belong to one thread.
std::unique_ptr<Connection> connect(std::string_view url);

// How long, in seconds, a PostgreSQL connection may go without an answer from the network before
// it is given up: TCP keepalives probe an idle connection and a TCP user timeout bounds data the
// server does not acknowledge, so a lost server or a black-holed network ends a statement with a
// connection error instead of leaving it waiting for ever. Applies to connections opened after the
// call; a URI's own keepalive settings take precedence. The wait for each answer of the server is
// bounded by the same time, so that a server that stopped answering (a frozen process) ends the
// statement too. The default is kDefaultNetworkTimeout.
constexpr int kDefaultNetworkTimeout = 120;

// How many statements that may change rows (anything but a query, and every rollback) the
// connections of this process have sent: what was read before the count moved may read otherwise
// now. Rows read while it stays the same read the same, unless another process writes them.
uint64_t write_count();

// Whether each traced statement carries the values it was sent with, as "params": a pair of a type
// ("t" text, "i" integer, "r" real, "d" date, "h" time) and the value as the engine's text, or
// null for NULL. Off by default: the values are business data.
void set_trace_values(bool on);
bool trace_values();
void set_network_timeout(int seconds);
int network_timeout();

}  // namespace dara::sql
