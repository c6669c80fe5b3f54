#pragma once
// What the two drivers share; not part of the interface.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sql/sql.h"

namespace dara::sql::detail {

std::unique_ptr<Connection> open_sqlite(const std::string& path);
std::unique_ptr<Connection> open_postgresql(const std::string& uri);

// The URI with its password (user:PASSWORD@ or password=...) taken out, for messages.
std::string redact_uri(std::string_view uri);
// The URI's password, empty when it gives none.
std::string uri_password(std::string_view uri);
// An engine message on one line: line ends and runs of blanks become one blank; any occurrence of
// `secret` is masked.
std::string one_line(std::string_view message, std::string_view secret = {});

// Records a statement in the run's trace: the system's text and what the engine was sent, and the
// caller's values when trace_values() is on.
void trace_statement(std::string_view original, std::string_view sent, std::span<const Param> params = {});

// Counts a statement that may change rows (see write_count()).
void note_write();
// Counts a write as it starts and as it ends, so that a read made meanwhile on another thread is
// not taken for one made after it.
struct WriteNoted {
  WriteNoted() { note_write(); }
  ~WriteNoted() { note_write(); }
  WriteNoted(const WriteNoted&) = delete;
  WriteNoted& operator=(const WriteNoted&) = delete;
};

// A parameter as the engine's text: dates "YYYY-MM-DD", times "hh:mm:ss", numbers in their
// shortest decimal form, texts as they are (still Windows-1252); nullopt for SQL NULL (a null
// value, a date of day number 0, a time 0).
std::optional<std::string> param_text(const Param& param);

// The text of an INSERT of `columns` into `table` with one placeholder per column.
std::string insert_statement(std::string_view table, std::span<const std::string> columns);

// How a PostgreSQL connection sends a query: whole (one round trip, prepared on the server when sent
// again) or as a cursor (declared with its literals in place, fetched in batches, closed). A query
// that gives one row at most (`one_row_at_most`) goes whole; so does one whose every earlier
// sending, since the connection opened, gave fewer rows than a cursor's first batch: a keyed fetch
// of a few rows, a grouped sum per balance. The first sending of a statement, and every sending
// once one gave a full first batch, goes as a cursor. Statements are known by their text as
// prepared (`Translation::sent`, in UTF-8). The engine floor of the benchmark replays the same
// choice.
class QueryForms {
 public:
  static constexpr int kFirstBatch = 256;  // the rows of a cursor's first fetch
  static bool one_row_at_most(std::string_view traced);

  bool whole(std::string_view sent) const;
  // The rows of a whole result, or of a cursor's first batch (kFirstBatch when it was full).
  void record(std::string_view sent, int64_t rows);

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  static constexpr size_t kKnownTexts = 1024;  // forgotten all at once beyond that, as relearnt cheaply
  std::unordered_map<std::string, int64_t, TextHash, std::equal_to<>> largest_;
};

}  // namespace dara::sql::detail
