#pragma once
// What the benchmark measures: the listings, the data they read (the demo database and optional
// synthetic rows), the view's SELECT taken from a traced run, and that SELECT run on the engine
// through the sql layer alone.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace dara::bench {

// A listing as its launch window starts it: the variables the window sets, the order of the
// "Codigo" classification and the range condition on the code (ArmaFiltro's form).
struct Listing {
  std::string report;        // "RptBDG"
  std::string table;         // the view's primary table, "BDG"
  std::string code_column;   // the column the range is on, "BODEGA"
  std::string order;         // GLO:ORDEN, "bdg:bodega"
  std::string range_field;   // the filter's left side, "CLIP(bdg:bodega)"
  std::vector<std::pair<std::string, std::string>> window_sets;  // GLO:TIP_INF and the like
  // A document that reads its rows with statements of its own (the dispatch guide in its date
  // mode): the full run sets `window_sets`, the empty one `empty_sets`, and the engine's time is
  // that of every statement of the traced run whose text begins with one of `statements`.
  bool document = false;
  std::vector<std::pair<std::string, std::string>> empty_sets = {};
  std::vector<std::string> statements = {};
};
const std::vector<Listing>& listings();

// Windows-1252 texts, as the sql layer takes them.
struct Range {
  std::string from;
  std::string to;
};

// GLO:FILTRADO for `range`: each bound a quoted literal of the view language, quotes doubled.
std::string range_filter(const Listing& l, const Range& range);

// The first and last code of the listing's table (every row lies between them).
Range code_range(const std::string& url, const Listing& l);

// Adds `count` synthetic rows to `table` ("BDG" or "UNI") of the database at `url`, in companies
// of their own ("S00000"...), so the demo's rows stay as they are.
void add_synthetic_rows(const std::string& url, const std::string& table, int64_t count);

// Refreshes the planner's statistics after a bulk load (what autovacuum would soon do).
void analyze(const std::string& url);

// What a traced run of a listing shows.
struct TracedRun {
  std::string text;    // the view's SELECT as handed to the sql layer ("?" placeholders)
  std::string sent;    // the same as the engine received it
  int64_t details = 0;  // detail bands printed (every band but the page header and footer)
};
// Reads the trace of one run: the last SELECT whose FROM names `table` first, and the bands.
TracedRun read_trace(const std::filesystem::path& trace_file, const std::string& table);

// The number of "?" placeholders of a statement, outside quoted texts.
int placeholders(const std::string& sql);

// The texts of the statements of a traced run that begin with one of `prefixes`, in the order sent,
// and the detail bands printed.
struct TracedStatements {
  std::vector<std::string> texts;
  int64_t details = 0;
};
TracedStatements read_statements(const std::filesystem::path& trace_file, const std::vector<std::string>& prefixes);

struct QueryTiming {
  double median_ms = 0;
  int64_t rows = 0;
  std::string sent;  // the statement as the layer sent it, from its own trace event
};
// Runs `sql` with the texts `params` through the sql layer `reps` times (after one warm-up),
// reading every column of every row; the median time of one run.
QueryTiming time_query(const std::string& url, const std::string& sql, const std::vector<std::string>& params,
                       int reps);

// Runs every statement of `statements` in turn through the sql layer, reading every column of
// every row, `reps` times (after one warm-up); the median time of one pass over them all, and
// the rows they gave.
QueryTiming time_statements(const std::string& url, const std::vector<std::string>& statements, int reps);

double median(std::vector<double> values);

}  // namespace dara::bench
