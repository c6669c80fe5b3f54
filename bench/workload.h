#pragma once
// What the benchmark measures: the reports, how each is started, and the data they read (the demo
// database and optional synthetic rows). The engine's floor under each is in floor.h. The ranges
// that select nothing (`empty_sets`, `empty_script`) and the statement prefixes (`statements`,
// `view_params`, `counted`) describe each report's data; the bench times no empty run any more.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/sql/sql.h"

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
  // A balance report of the issues analysis: it reads GLO:FILTRADO in SQL form and sends many
  // statements, so its query is every statement of a traced run (the fields above are unused).
  bool balance = false;
  // A document that reads its rows with statements of its own (the dispatch guide in its date
  // mode): the full run sets `window_sets`, the empty one `empty_sets`, and the engine's time is
  // that of every statement of the traced run whose text begins with one of `statements`.
  bool document = false;
  std::vector<std::pair<std::string, std::string>> empty_sets = {};
  std::vector<std::string> statements = {};
  // A report over a view of its own, started with `window_sets` (and `empty_sets` for the run
  // that selects nothing): its query is the view's SELECT of a traced run with these values of
  // its parameters, and `--rows` adds synthetic rows to `table`.
  bool view_report = false;
  std::vector<std::string> view_params = {};
  // A stock control over the articles (the reorder-point report at the process level): a document
  // whose synthetic rows are articles with balances and processes (add_stock_articles), and whose
  // replay gives the stock query's statements the values of its traced calls.
  bool stock = false;
  // A document that `--rows` grows: the synthetic rows go into its `table`.
  bool grows = false;
  // More arguments of the host's run, full and start-up ("--warehouse", "05").
  std::vector<std::string> host_args = {};
  // A report run from its launch window (the movement reports, whose classification lives in the
  // window's list): `procedure` is run with `script`, or `empty_script` for the empty run, and
  // `counted` names the table whose fetches are the rows. Its synthetic rows are movement lines.
  std::string procedure = {};
  std::string script = {};
  std::string empty_script = {};
  std::string counted = {};
  bool movements = false;
  // Adds the report's synthetic rows (`--rows`) to the database at the URL; reports that read one
  // data set share its function, which adds the rows once.
  void (*add_rows)(const std::string& url, int64_t count) = nullptr;
};
const std::vector<Listing>& listings();
// The code and calendar listings, the catalogue, the lots of one article and the stock controls,
// each from its launch window (workload_catalogue.cpp).
std::vector<Listing> catalogue_listings();
// The dispatch documents, each from its launch window (workload_dispatch.cpp).
std::vector<Listing> dispatch_listings();
// Adds `count` lines of dispatch requests of the plant in March 2024, and a quarter as many lines
// of finished-product documents of the finished goods warehouse in 2027 (workload_dispatch.cpp).
void add_dispatch_rows(const std::string& url, int64_t count);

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
// of their own ("S00000"...), so the demo's rows stay as they are; for "PAF", `count` request
// lines of cancelled requests of the plant (01/01), eight to a request, consecutives "SYN-..."; for
// "ARTL", `count` lots of the plant's warehouse with their LIV rows and balances.
void add_synthetic_rows(const std::string& url, const std::string& table, int64_t count);

// Adds `count` articles to warehouse "S1" of company 01 (its own, so the demo's rows stay as they
// are), each with a balance in February 2025 at location N1 and a link to the process "SP", whose
// two rows take stock at locations N1 and N2.
void add_stock_articles(const std::string& url, int64_t count);
// Adds `count` movement lines to store 01/01 over the first quarter of 2024, spread over its
// articles, the demo's third parties and transaction types, numbered above the demo's own.
void add_movement_lines(const std::string& url, int64_t count);

// Adds `count` / 4 invoices of sales paid at box C1, shift 1, over March 2024 (the cash report's
// range), one or two payments each, numbered above the demo's invoices.
void add_cash_payments(const std::string& url, int64_t count);

// Refreshes the planner's statistics after a bulk load (what autovacuum would soon do).
void analyze(const std::string& url);

// Runs `fill` in one transaction on `c`: committed when it returns, rolled back when it throws.
template <class Fill>
void in_one_transaction(sql::Connection& c, Fill&& fill) {
  c.begin();
  try {
    fill();
    c.commit();
  } catch (...) {
    c.rollback();
    throw;
  }
}

double median(std::vector<double> values);

// The SQL filter the classification window winclaSAI builds for the whole demo period
// (2024 to 2026), warehouses 01 to 05 and the articles from `from` to `to`, without classification.
std::string balance_filter(const std::string& from, const std::string& to);

}  // namespace dara::bench
