#pragma once
// What the two drivers share; not part of the interface.
#include <cstddef>
#include <cstdint>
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
// With the values traced, the number the last statement traced on this thread carries ("n"), 0
// before any; the "read" event of its cursor names it.
uint64_t last_traced_statement();

// What every PostgreSQL session of the driver sets first. Prepared statements are planned with
// their values each time, as unnamed ones are: a plan made once for any values may read rows in
// another order, and sums of reals then come out otherwise.
constexpr const char* kPgSessionSettings =
    "SET DateStyle = 'ISO, YMD'; SET standard_conforming_strings = on; SET plan_cache_mode = force_custom_plan";

// How the PostgreSQL driver reads a statement's rows (`traced`, the statement as traced): a query
// through a cursor it declares with the literals in place, fetched in batches of kPgFirstFetch rows,
// each further batch as pg_next_fetch gives it, the next batch asked for as soon as a full one is
// taken; anything else (a keyed fetch, one row at most, a write) whole.
constexpr int kPgFirstFetch = 256;
constexpr int kPgLargestFetch = 8192;
// The result a batch should hold (libpq's PQresultMemorySize): the rows of the next batch are as many
// as fit in it at the width the last batch showed, so that a batch of wide rows does not hold tens
// of MB, and the batch read, the one asked ahead and the input buffer stay the same size however
// long the result (a batch that doubled up to a cap in bytes reached it at a row count that
// depended on the width, and could overshoot it twice).
constexpr size_t kPgFetchBytes = size_t{256} << 10;
// The rows the fetch after a full batch of `asked` rows, `batch_bytes` of result, asks for: twice
// as many up to kPgLargestFetch, and no more than fit in kPgFetchBytes (at least one).
constexpr int pg_next_fetch(int asked, size_t batch_bytes) {
  const int doubled = asked * 2 < kPgLargestFetch ? asked * 2 : kPgLargestFetch;
  if (batch_bytes == 0 || asked <= 0) return doubled;
  const size_t fit = static_cast<size_t>(asked) * kPgFetchBytes / batch_bytes;
  return fit < 1 ? 1 : (fit < static_cast<size_t>(doubled) ? static_cast<int>(fit) : doubled);
}
bool postgresql_reads_by_cursor(std::string_view traced);
// Which sendings of such a query still go through a cursor: the first, and every one after a
// sending gave a full first batch. One whose every earlier sending, since the connection opened,
// gave fewer rows than a first batch (a keyed fetch of a few rows, a grouped sum per balance) goes
// whole, as a keyed fetch does: one round trip, prepared on the server when sent again, planned
// with its values. Queries are known by their text as prepared (`Translation::sent`, in UTF-8).
class QueryForms {
 public:
  bool whole(std::string_view sent) const;
  // The rows a sending gave: all of a whole result, or the first batch of a cursor.
  void record(std::string_view sent, int64_t rows);

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  static constexpr size_t kKnownTexts = 1024;  // beyond that all are forgotten, and learnt again
  std::unordered_map<std::string, int64_t, TextHash, std::equal_to<>> largest_;
};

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

}  // namespace dara::sql::detail
