#pragma once
// The engine's floor under a report: every statement a traced run sent to the engine, with the
// values it was sent with, run again straight on the engine's C library (sqlite3 or libpq), in
// one transaction on a connection of its own, every value of every row read.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sql/sql.h"

namespace dara::bench {

struct FloorValue {
  char type = 't';                   // "t" text, "i" integer, "r" real, "d" date, "h" time
  std::optional<std::string> value;  // UTF-8, as the trace holds it; none for NULL
};
struct FloorStatement {
  std::string sent;  // the statement as the engine received it (UTF-8)
  std::vector<FloorValue> params;
  // The rows its caller read before it closed the statement, when it stopped before the end
  // (a report that uses only the first rows); -1 when it read them all.
  int64_t read = -1;
  // On PostgreSQL, a query the driver reads through a cursor it declares: `sent` is then the
  // statement with its literals in place and `params` the caller's values only.
  bool cursor = false;
  // Such a query as the driver sends it whole, once its earlier sendings gave few rows
  // (sql::detail::QueryForms): its literals lifted, their values bound.
  std::string whole;
  std::vector<FloorValue> whole_params;
};

// The "sql" events of a trace written with --trace-values, in order, each as `engine` received it
// (see the translation in read_floor). An event without its values fails: a floor that left
// statements out would be lower than the engine's real work.
std::vector<FloorStatement> read_floor(const std::filesystem::path& trace_file, sql::Engine engine);

// The statements of `run` after those of `startup` (a run of the host that sends none of the
// report's statements); fails unless `startup`'s statements begin `run`'s.
std::vector<FloorStatement> after_startup(std::vector<FloorStatement> run, const std::vector<FloorStatement>& startup);

struct FloorTiming {
  double ms = 0;
  int64_t rows = 0;    // rows read, over every statement
  int64_t values = 0;  // values read
};
// One pass over `statements` on a new connection to `url` ("sqlite:PATH" or a PostgreSQL URI),
// whose opening is not timed: BEGIN, each statement prepared once per text, bound, run and read
// as far as its caller read it, then COMMIT (ROLLBACK when a statement writes, so the data stay
// as they were). On PostgreSQL a cursor's statement is declared, fetched and closed as the driver
// does it, with the same batches, or sent whole where the driver would send it whole.
FloorTiming time_floor(const std::string& url, const std::vector<FloorStatement>& statements);

}  // namespace dara::bench
