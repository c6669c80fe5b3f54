// dara4-bench: for each data size, each listing's full run through the host against the time the
// engine alone takes to run the view's SELECT and hand over its rows, and the run's peak memory.
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "child.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "workload.h"

namespace fs = std::filesystem;
using namespace dara::bench;
namespace rt = dara::rt;

namespace {

constexpr const char* kUsage =
    "usage: dara4-bench [--scales N,...] [--rows N,...] [--reports NAME,...] [--engines sqlite,postgresql]\n"
    "                   [--reps N] [--query-reps N] [--work DIR] [--keep]\n"
    "  --scales      demo scales to generate (default 1,10,50,200)\n"
    "  --rows        more steps: the demo at scale 1 plus N synthetic rows in each listed table (for\n"
    "                RptARTctlpp, N articles with a balance and a process of two locations; for RptARTL,\n"
    "                N lots; N movement lines in store 01/01 for the movement reports)\n"
    "  --reports     reports to measure (default RptBDG,RptUNI,RptSaiBDG,RptSaiBDGr,RptFAF,RptGuias,\n"
    "                RptPAFAnula,RptARTctlpp,RptARTL,RptMVMdia,RptMVMdiaA,RptMVM; those the library\n"
    "                lacks are skipped); a balance report's or a document's query ms is every\n"
    "                statement of its traced run\n"
    "  --engines     default: sqlite, and postgresql when DARA4_BENCH_PG or DARA4_TEST_PG holds a URI\n"
    "  --reps        runs of each listing per size, full and empty range (default 5)\n"
    "  --query-reps  runs of the engine query per size (default 7)\n"
    "  --work DIR    folder for databases and logs (default a temporary one, removed at the end)\n"
    "  --keep        keep the last size's SQLite database (bench.db in the work folder), to profile a run\n"
    "RptFAF reads the payments of box C1, shift 1, over March 2024; its query ms is every statement of\n"
    "the traced run from its count on, replayed through the sql layer alone, and its rows the payments.\n"
    "The movement reports run from their launch windows by third party over the first quarter of 2024\n"
    "(RptMVMdiaA merged per article); their rows are the articles fetched, one a movement line read.\n"
    "The PostgreSQL database is overwritten with demo data: give a throw-away one.\n";

// The cash payments report, which reads with statements of its own rather than a view.
constexpr const char* kCash = "RptFAF";

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Options {
  std::vector<int> scales{1, 10, 50, 200};
  std::vector<int64_t> rows;
  std::vector<std::string> reports;
  std::vector<std::string> engines;
  int reps = 5;
  int query_reps = 7;
  std::optional<fs::path> work;
  bool keep = false;
};

std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    if (comma > start) out.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

int64_t whole_number(const std::string& option, const std::string& text, int64_t least) {
  size_t used = 0;
  int64_t n = 0;
  try {
    n = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || n < least)
    throw UsageError(fmt::format("{} takes whole numbers of at least {}, not '{}'", option, least, text));
  return n;
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError(a + " needs a value");
      return argv[++i];
    };
    if (a == "--scales") {
      o.scales.clear();
      for (const auto& s : split(value())) o.scales.push_back(static_cast<int>(whole_number(a, s, 1)));
    } else if (a == "--rows") {
      for (const auto& s : split(value())) o.rows.push_back(whole_number(a, s, 1));
    } else if (a == "--reports") {
      o.reports = split(value());
    } else if (a == "--engines") {
      o.engines = split(value());
      for (const auto& e : o.engines)
        if (e != "sqlite" && e != "postgresql") throw UsageError("unknown engine " + e);
    } else if (a == "--reps") {
      o.reps = static_cast<int>(whole_number(a, value(), 1));
    } else if (a == "--query-reps") {
      o.query_reps = static_cast<int>(whole_number(a, value(), 1));
    } else if (a == "--work") {
      o.work = fs::path(value());
    } else if (a == "--keep") {
      o.keep = true;
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else {
      throw UsageError("unexpected argument " + a);
    }
  }
  if (o.scales.empty() && o.rows.empty()) throw UsageError("nothing to measure: --scales and --rows are empty");
  return o;
}

std::string tail(const std::string& log) {
  std::string t = log.size() > 600 ? "..." + log.substr(log.size() - 600) : log;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return t;
}

struct Step {
  std::string label;  // the table's "scale" column
  int scale;
  int64_t synthetic;
};

struct Result {
  std::string engine, report, step;
  int64_t rows = 0;
  double query_ms = 0, empty_ms = 0, full_ms = 0;
  double peak_rss_mb = 0;
  // The median of each repetition's own ratio: its full run less its empty run, over the query
  // timed just before them (negative where the runs are not paired so).
  double paired_ratio = -1;
};

class Bench {
 public:
  explicit Bench(Options o) : o_(std::move(o)) {}
  ~Bench() {
    std::error_code ec;
    if (temporary_work_) fs::remove_all(work_, ec);
  }
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;

  int run() {
    load_at_start_ = load_average();
    locate_host();
    prepare_work();
    choose_listings();
    choose_engines();
    std::vector<Step> steps;
    for (int s : o_.scales) steps.push_back({std::to_string(s), s, 0});
    for (int64_t n : o_.rows) steps.push_back({fmt::format("1+{}", n), 1, n});

    for (const auto& [engine, url] : engines_)
      for (const Step& step : steps) measure_step(engine, url, step);

    print_table();
    print_memory();
    for (const auto& n : notes_) std::cout << "note: " << n << '\n';
    return failed_ ? 1 : 0;
  }

 private:
  void locate_host() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    host_ = self.parent_path() / "dara4";
    if (!fs::exists(host_)) throw std::runtime_error("the host dara4 is not beside dara4-bench: " + host_.string());
  }

  void prepare_work() {
    if (o_.work) {
      work_ = *o_.work;
      fs::create_directories(work_);
    } else {
      std::string pattern = (fs::temp_directory_path() / "dara4-bench.XXXXXX").string();
      if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a work folder in " + pattern);
      work_ = pattern;
      temporary_work_ = true;
    }
    work_ = fs::absolute(work_);
    fs::create_directories(work_ / "config");
    fs::create_directories(work_ / "data");
    fs::create_directories(work_ / "out");
    // The runs keep their settings and window positions here, not in the user's folders.
    env_ = {"XDG_CONFIG_HOME=" + (work_ / "config").string(), "XDG_DATA_HOME=" + (work_ / "data").string()};
    script_ = work_ / "preview.script";
    std::ofstream(script_) << "output Pantalla x\npreview close\n";
  }

  ChildRun host(std::vector<std::string> args, const std::string& log_name) {
    args.insert(args.begin(), host_.string());
    return run_child(args, env_, work_ / log_name);
  }

  void choose_listings() {
    ChildRun list = host({"list"}, "list.log");
    if (list.status != 0) throw std::runtime_error("dara4 list failed: " + tail(list.log));
    std::set<std::string> exported;
    for (const auto& line : split(rt::replace_all(list.log, "\n", ","))) exported.insert(rt::upper(line));
    std::vector<std::string> wanted = o_.reports;
    if (wanted.empty()) {
      for (const auto& l : listings()) wanted.push_back(l.report);
      wanted.push_back(kCash);
    }
    for (const auto& name : wanted) {
      if (rt::upper(name) == rt::upper(kCash)) {
        if (exported.count(rt::upper(kCash))) cash_ = true;
        else notes_.push_back(std::string(kCash) + " skipped: the library does not export it yet (dara4 list)");
        continue;
      }
      auto it = std::find_if(listings().begin(), listings().end(),
                             [&](const Listing& l) { return rt::upper(l.report) == rt::upper(name); });
      if (it == listings().end()) throw UsageError("the benchmark does not know the listing " + name);
      if (!exported.count(rt::upper(it->procedure.empty() ? it->report : it->procedure))) {
        notes_.push_back(it->report + " skipped: the library does not export it yet (dara4 list)");
        continue;
      }
      active_.push_back(*it);
    }
    if (active_.empty() && !cash_) throw std::runtime_error("none of the reports to measure is in the library");
  }

  void choose_engines() {
    std::string pg;
    for (const char* name : {"DARA4_BENCH_PG", "DARA4_TEST_PG"})
      if (const char* v = std::getenv(name); v && *v && pg.empty()) pg = v;
    bool explicit_list = !o_.engines.empty();
    auto wanted = [&](const std::string& e) {
      return !explicit_list || std::find(o_.engines.begin(), o_.engines.end(), e) != o_.engines.end();
    };
    if (wanted("sqlite")) engines_.emplace_back("sqlite", "sqlite:" + (work_ / "bench.db").string());
    if (wanted("postgresql")) {
      if (!pg.empty()) engines_.emplace_back("postgresql", pg);
      else if (explicit_list) throw UsageError("postgresql needs a URI in DARA4_BENCH_PG or DARA4_TEST_PG");
      else notes_.push_back("PostgreSQL skipped: neither DARA4_BENCH_PG nor DARA4_TEST_PG holds a URI");
    }
  }

  void remove_sqlite_files() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(work_ / (std::string("bench.db") + suffix), ec);
  }

  void measure_step(const std::string& engine, const std::string& url, const Step& step) {
    std::cerr << fmt::format("{} scale {}: generating the data\n", engine, step.label);
    if (engine == "sqlite") remove_sqlite_files();
    ChildRun demo = host({"demo", "--db", url, "--scale", std::to_string(step.scale)}, "demo.log");
    if (demo.status != 0) {
      fail(fmt::format("{} scale {}: dara4 demo failed: {}", engine, step.label, tail(demo.log)));
      return;
    }
    try {
      if (step.synthetic > 0) {
        for (const Listing& l : active_) {
          if (l.stock)
            add_stock_articles(url, step.synthetic);
          else if ((!l.balance && !l.document) || l.grows)
            add_synthetic_rows(url, l.table, step.synthetic);
        }
        if (std::any_of(active_.begin(), active_.end(), [](const Listing& l) { return l.movements; }))
          add_movement_lines(url, step.synthetic);
      }
      if (engine == "postgresql") analyze(url);
    } catch (const std::exception& e) {
      fail(fmt::format("{} scale {}: cannot add the synthetic rows: {}", engine, step.label, e.what()));
      return;
    }
    for (const Listing& l : active_) {
      try {
        measure_listing(engine, url, step, l);
      } catch (const std::exception& e) {
        fail(fmt::format("{} {} scale {}: {}", engine, l.report, step.label, e.what()));
      }
    }
    if (cash_) {
      try {
        measure_cash(engine, url, step);
      } catch (const std::exception& e) {
        fail(fmt::format("{} {} scale {}: {}", engine, kCash, step.label, e.what()));
      }
    }
    if (engine == "sqlite" && !o_.keep) remove_sqlite_files();
  }

  // The cash report over a month of box C1, shift 1, and over a month without payments.
  std::vector<std::string> cash_args(const std::string& url, bool full) {
    int month = full ? 3 : 4;
    return {"run", kCash, "--db", url, "--script", script_.string(), "--out", (work_ / "out").string(),
            "--set", "GLO:CAJA=C1", "--set", "GLO:TURNO=1",
            "--set", fmt::format("GLO:F_D={}", rt::day_number(2024, month, 1)),
            "--set", fmt::format("GLO:F_H={}", rt::day_number(2024, month, full ? 31 : 30))};
  }

  void measure_cash(const std::string& engine, const std::string& url, const Step& step) {
    std::cerr << fmt::format("{} scale {} {}: traced run\n", engine, step.label, kCash);
    std::vector<std::string> traced = cash_args(url, true);
    fs::path trace_file = work_ / "trace.jsonl";
    traced.push_back("--trace");
    traced.push_back(trace_file.string());
    ChildRun first = host(traced, "run.log");
    if (first.status != 0) throw std::runtime_error("the traced run failed: " + tail(first.log));
    TracedStatements read = read_statements(trace_file, "SELECT COUNT(*) FROM FAF", "FACJ");
    std::error_code ec;
    fs::remove(trace_file, ec);

    std::cerr << fmt::format("{} scale {} {}: engine queries ({} statements)\n", engine, step.label, kCash,
                             read.statements.size());
    double query_ms = time_statements(url, read.statements, o_.query_reps).median_ms;

    std::vector<std::string> full_args = cash_args(url, true);
    std::vector<std::string> empty_args = cash_args(url, false);
    std::vector<double> full_ms, empty_ms;
    long peak_kb = 0;
    for (int i = 0; i < o_.reps; ++i) {
      std::cerr << fmt::format("{} scale {} {}: run {} of {}\n", engine, step.label, kCash, i + 1, o_.reps);
      ChildRun empty = host(empty_args, "run.log");
      if (empty.status != 0) throw std::runtime_error("the empty-range run failed: " + tail(empty.log));
      ChildRun full = host(full_args, "run.log");
      if (full.status != 0) throw std::runtime_error("the run failed: " + tail(full.log));
      empty_ms.push_back(empty.wall_ms);
      full_ms.push_back(full.wall_ms);
      peak_kb = std::max(peak_kb, full.peak_rss_kb);
    }
    results_.push_back({engine, kCash, step.label, read.fetches, query_ms, median(empty_ms), median(full_ms),
                        peak_kb / 1024.0});
  }

  std::vector<std::string> run_args(const std::string& url, const Listing& l, const Range& range) {
    std::vector<std::string> args{"run", l.report, "--db", url, "--script", script_.string(), "--out",
                                  (work_ / "out").string()};
    auto set = [&](const std::string& name, const std::string& cp1252) {
      args.push_back("--set");
      args.push_back(name + "=" + rt::cp1252_to_utf8(cp1252));
    };
    for (const auto& [name, value] : l.window_sets) set(name, value);
    set("GLO:DESDE", range.from);
    set("GLO:HASTA", range.to);
    set("GLO:ORDEN", l.order);
    set("GLO:FILTRADO", range_filter(l, range));
    return args;
  }

  std::vector<std::string> balance_args(const std::string& url, const Listing& l, const std::string& filter) {
    return {"run", l.report, "--db", url, "--script", script_.string(), "--out", (work_ / "out").string(),
            "--set", "GLO:FILTRADO=" + filter};
  }

  // A balance report: its query is every statement of a traced run replayed through the sql layer.
  void measure_balance(const std::string& engine, const std::string& url, const Step& step, const Listing& l) {
    std::string all = balance_filter("A", "Z"), none = balance_filter("ZZZZ", "ZZZZ");
    std::cerr << fmt::format("{} scale {} {}: traced run\n", engine, step.label, l.report);
    std::vector<std::string> traced = balance_args(url, l, all);
    fs::path trace_file = work_ / "trace.jsonl";
    traced.push_back("--trace");
    traced.push_back(trace_file.string());
    ChildRun first = host(traced, "run.log");
    if (first.status != 0) throw std::runtime_error("the traced run failed: " + tail(first.log));
    TracedStatements statements = read_statements(trace_file, "SELECT * FROM SAI", "SAI");
    std::error_code ec;
    fs::remove(trace_file, ec);
    std::cerr << fmt::format("{} scale {} {}: replaying {} statements\n", engine, step.label, l.report,
                             statements.statements.size());
    QueryTiming query = time_statements(url, statements.statements, o_.query_reps);
    std::vector<double> full_ms, empty_ms;
    long peak_kb = 0;
    for (int i = 0; i < o_.reps; ++i) {
      std::cerr << fmt::format("{} scale {} {}: run {} of {}\n", engine, step.label, l.report, i + 1, o_.reps);
      ChildRun empty = host(balance_args(url, l, none), "run.log");
      if (empty.status != 0) throw std::runtime_error("the empty run failed: " + tail(empty.log));
      ChildRun full = host(balance_args(url, l, all), "run.log");
      if (full.status != 0) throw std::runtime_error("the run failed: " + tail(full.log));
      empty_ms.push_back(empty.wall_ms);
      full_ms.push_back(full.wall_ms);
      peak_kb = std::max(peak_kb, full.peak_rss_kb);
    }
    results_.push_back({engine, l.report, step.label, query.rows, query.median_ms, median(empty_ms),
                        median(full_ms), peak_kb / 1024.0});
  }

  std::vector<std::string> document_args(const std::string& url, const Listing& l,
                                         const std::vector<std::pair<std::string, std::string>>& sets,
                                         bool empty = false) {
    fs::path script = script_;
    if (!l.procedure.empty()) {
      // A launch window's run: its own script, written once per listing and kind of run.
      script = work_ / (l.report + (empty ? "-empty" : "-full") + ".script");
      std::ofstream(script, std::ios::trunc) << (empty ? l.empty_script : l.script);
    }
    std::vector<std::string> args{"run", l.procedure.empty() ? l.report : l.procedure, "--db", url, "--script",
                                  script.string(), "--out", (work_ / "out").string()};
    for (const auto& [name, value] : sets) {
      args.push_back("--set");
      args.push_back(name + "=" + rt::cp1252_to_utf8(value));
    }
    return args;
  }

  // A document: its traced run's statements, run again through the sql layer alone, against its
  // full runs less the runs that select nothing.
  void measure_document(const std::string& engine, const std::string& url, const Step& step, const Listing& l) {
    std::cerr << fmt::format("{} scale {} {}: traced run\n", engine, step.label, l.report);
    std::vector<std::string> traced = document_args(url, l, l.window_sets);
    fs::path trace_file = work_ / "trace.jsonl";
    traced.push_back("--trace");
    traced.push_back(trace_file.string());
    ChildRun first = host(traced, "run.log");
    if (first.status != 0) throw std::runtime_error("the traced run failed: " + tail(first.log));
    TracedStatements statements =
        read_statements(trace_file, l.statements.front(), l.counted.empty() ? l.table : l.counted);
    std::error_code ec;
    fs::remove(trace_file, ec);

    std::cerr << fmt::format("{} scale {} {}: engine queries ({} statements)\n", engine, step.label, l.report,
                             statements.statements.size());
    QueryTiming query = time_statements(url, statements.statements, o_.query_reps);
    std::vector<std::string> full_args = document_args(url, l, l.window_sets);
    std::vector<std::string> empty_args = document_args(url, l, l.empty_sets, true);
    std::vector<double> full_ms, empty_ms;
    long peak_kb = 0;
    for (int i = 0; i < o_.reps; ++i) {
      std::cerr << fmt::format("{} scale {} {}: run {} of {}\n", engine, step.label, l.report, i + 1, o_.reps);
      ChildRun empty = host(empty_args, "run.log");
      if (empty.status != 0) throw std::runtime_error("the empty run failed: " + tail(empty.log));
      ChildRun full = host(full_args, "run.log");
      if (full.status != 0) throw std::runtime_error("the run failed: " + tail(full.log));
      empty_ms.push_back(empty.wall_ms);
      full_ms.push_back(full.wall_ms);
      peak_kb = std::max(peak_kb, full.peak_rss_kb);
    }
    results_.push_back({engine, l.report, step.label, query.rows, query.median_ms, median(empty_ms),
                        median(full_ms), peak_kb / 1024.0});
  }


  // A report over a view of its own: the view's SELECT of a traced run, with the listed values of
  // its parameters, timed on a new connection between the report's full and empty runs.
  void measure_view(const std::string& engine, const std::string& url, const Step& step, const Listing& l) {
    std::cerr << fmt::format("{} scale {} {}: traced run\n", engine, step.label, l.report);
    std::vector<std::string> traced = document_args(url, l, l.window_sets);
    fs::path trace_file = work_ / "trace.jsonl";
    traced.push_back("--trace");
    traced.push_back(trace_file.string());
    ChildRun first = host(traced, "run.log");
    if (first.status != 0) throw std::runtime_error("the traced run failed: " + tail(first.log));
    TracedRun view = read_trace(trace_file, l.table);
    if (static_cast<size_t>(placeholders(view.text)) != l.view_params.size())
      throw std::runtime_error(fmt::format("the view's SELECT has {} parameters, not {}: {}", placeholders(view.text),
                                           l.view_params.size(), view.text));
    // Every statement of the run from the view's SELECT on: the view with its values, each keyed
    // fetch with its key's values, each stored variable read with its name.
    TracedStatements statements = read_statements(trace_file, view.text, l.table, "01", &l.view_params, true);
    std::error_code ec;
    fs::remove(trace_file, ec);
    QueryTiming query = time_query(url, view.text, l.view_params, 0);
    if (query.sent != view.sent)
      throw std::runtime_error("the sql layer sent\n  " + query.sent + "\nbut the report's view sent\n  " + view.sent);
    if (view.details < query.rows)
      notes_.push_back(fmt::format("{} {} scale {}: the report printed {} detail bands for {} rows", engine, l.report,
                                   step.label, view.details, query.rows));
    std::cerr << fmt::format("{} scale {} {}: replaying {} statements\n", engine, step.label, l.report,
                             statements.statements.size());
    QueryTiming replay = time_statements(url, statements.statements, o_.query_reps, true);
    if (replay.rows != query.rows)
      throw std::runtime_error(fmt::format("the view read {} rows, then {}", query.rows, replay.rows));
    std::vector<std::string> full_args = document_args(url, l, l.window_sets);
    std::vector<std::string> empty_args = document_args(url, l, l.empty_sets);
    std::vector<double> full_ms, empty_ms;
    long peak_kb = 0;
    for (int i = 0; i < o_.reps; ++i) {
      std::cerr << fmt::format("{} scale {} {}: run {} of {}\n", engine, step.label, l.report, i + 1, o_.reps);
      ChildRun empty = host(empty_args, "run.log");
      if (empty.status != 0) throw std::runtime_error("the empty run failed: " + tail(empty.log));
      ChildRun full = host(full_args, "run.log");
      if (full.status != 0) throw std::runtime_error("the run failed: " + tail(full.log));
      empty_ms.push_back(empty.wall_ms);
      full_ms.push_back(full.wall_ms);
      peak_kb = std::max(peak_kb, full.peak_rss_kb);
    }
    results_.push_back({engine, l.report, step.label, query.rows, replay.median_ms, median(empty_ms),
                        median(full_ms), peak_kb / 1024.0});
  }

  void measure_listing(const std::string& engine, const std::string& url, const Step& step, const Listing& l) {
    if (l.balance) return measure_balance(engine, url, step, l);
    if (l.document) return measure_document(engine, url, step, l);
    if (l.view_report) return measure_view(engine, url, step, l);
    Range all = code_range(url, l);
    if (all.from == all.to) throw std::runtime_error("every " + l.code_column + " is the same: no empty range");
    Range none{all.to, all.from};  // from above to below: nothing lies between

    // One traced run shows the statement the view sends; it is not timed.
    std::cerr << fmt::format("{} scale {} {}: traced run\n", engine, step.label, l.report);
    std::vector<std::string> traced = run_args(url, l, all);
    fs::path trace_file = work_ / "trace.jsonl";
    traced.push_back("--trace");
    traced.push_back(trace_file.string());
    ChildRun first = host(traced, "run.log");
    if (first.status != 0) throw std::runtime_error("the traced run failed: " + tail(first.log));
    TracedRun view = read_trace(trace_file, l.table);
    std::error_code ec;
    fs::remove(trace_file, ec);
    if (int n = placeholders(view.text); n != 2)
      throw std::runtime_error(fmt::format(
          "the view's SELECT has {} parameters, not the range's two (is the filter read in the process?): {}", n,
          view.text));

    std::cerr << fmt::format("{} scale {} {}: engine query\n", engine, step.label, l.report);
    QueryTiming query = time_query(url, view.text, {all.from, all.to}, 0);
    if (query.sent != view.sent)
      throw std::runtime_error("the sql layer sent\n  " + query.sent + "\nbut the report's view sent\n  " + view.sent);
    if (QueryTiming empty = time_query(url, view.text, {none.from, none.to}, 0); empty.rows != 0)
      throw std::runtime_error(fmt::format("the empty range selects {} rows", empty.rows));
    if (view.details != query.rows)
      notes_.push_back(fmt::format("{} {} scale {}: the report printed {} detail bands for {} rows", engine,
                                   l.report, step.label, view.details, query.rows));

    std::vector<std::string> full_args = run_args(url, l, all);
    std::vector<std::string> empty_args = run_args(url, l, none);
    std::vector<double> full_ms, empty_ms, query_ms;
    long peak_kb = 0;
    // The query runs between the listing's runs, each on a new connection as the listing's own
    // process has it: the load of a shared machine drifts within minutes, and a query timed
    // before the runs, on a connection whose cache it had itself filled, measured another machine.
    for (int i = 0; i < std::max(o_.reps, o_.query_reps); ++i) {
      if (i < o_.query_reps) {
        int64_t rows = 0;
        query_ms.push_back(time_query_fresh(url, view.text, {all.from, all.to}, rows));
        if (rows != query.rows)
          throw std::runtime_error(fmt::format("the query read {} rows, then {}", query.rows, rows));
      }
      if (i >= o_.reps) continue;
      std::cerr << fmt::format("{} scale {} {}: run {} of {}\n", engine, step.label, l.report, i + 1, o_.reps);
      // Alternated, so that a change of the machine's load touches both alike.
      ChildRun empty = host(empty_args, "run.log");
      if (empty.status != 0) throw std::runtime_error("the empty-range run failed: " + tail(empty.log));
      ChildRun full = host(full_args, "run.log");
      if (full.status != 0) throw std::runtime_error("the run failed: " + tail(full.log));
      empty_ms.push_back(empty.wall_ms);
      full_ms.push_back(full.wall_ms);
      peak_kb = std::max(peak_kb, full.peak_rss_kb);
      if (full.peak_rss_kb <= full.launcher_peak_kb)
        throw std::runtime_error(fmt::format("the run's peak ({} KB) is no more than its launcher's ({} KB)",
                                             full.peak_rss_kb, full.launcher_peak_kb));
    }
    query.median_ms = median(query_ms);
    // A burst of other work on a shared machine that outlasts a few runs moves one median and not
    // the other; a repetition's three timings, taken one after the other, share it.
    std::vector<double> paired;
    for (size_t i = 0; i < std::min(query_ms.size(), full_ms.size()); ++i)
      if (query_ms[i] > 0) paired.push_back((full_ms[i] - empty_ms[i]) / query_ms[i]);
    results_.push_back({engine, l.report, step.label, query.rows, query.median_ms, median(empty_ms),
                        median(full_ms), peak_kb / 1024.0, paired.empty() ? -1 : median(paired)});
  }

  void fail(const std::string& message) {
    std::cerr << "dara4-bench: " << message << '\n';
    notes_.push_back("FAILED " + message);
    failed_ = true;
  }

  void print_table() const {
    std::cout << fmt::format("dara4-bench: median of {} runs of each listing and {} of each query; report ms is\n"
                             "the full run less the empty-range run (the host's start-up); {} cores, load\n"
                             "average {} at the start and {} at the end.\n\n",
                             o_.reps, o_.query_reps, std::thread::hardware_concurrency(), load_at_start_,
                             load_average());
    std::cout << fmt::format("{:<10} {:<10} {:>9} {:>8} {:>10} {:>9} {:>11} {:>7} {:>7} {:>9}\n", "engine",
                             "report", "scale", "rows", "query ms", "empty ms", "report ms", "ratio", "paired",
                             "peak MB");
    for (const Result& r : results_) {
      double net = r.full_ms - r.empty_ms;
      std::string ratio = r.query_ms > 0 ? fmt::format("{:.2f}", net / r.query_ms) : "-";
      std::string paired = r.paired_ratio >= 0 ? fmt::format("{:.2f}", r.paired_ratio) : "-";
      std::cout << fmt::format("{:<10} {:<10} {:>9} {:>8} {:>10.2f} {:>9.1f} {:>11.1f} {:>7} {:>7} {:>9.1f}\n",
                               r.engine, r.report, r.step, r.rows, r.query_ms, r.empty_ms, net, ratio, paired,
                               r.peak_rss_mb);
    }
  }

  // Whether peak memory stays flat as rows grow. The growth that counts is the one up to the
  // largest size from a size of at most half its rows: below a few MB of data the engine's own
  // page cache is still filling, and sizes close together show only noise.
  void print_memory() const {
    std::map<std::pair<std::string, std::string>, std::vector<const Result*>> series;
    for (const Result& r : results_) series[{r.engine, r.report}].push_back(&r);
    bool first = true;
    for (auto& [key, rs] : series) {
      std::sort(rs.begin(), rs.end(), [](const Result* a, const Result* b) { return a->rows < b->rows; });
      const Result* large = rs.back();
      const Result* base = nullptr;
      for (const Result* r : rs)
        if (r->rows * 2 <= large->rows) base = r;
      if (!base) continue;
      if (first) std::cout << '\n';
      first = false;
      double growth_mb = large->peak_rss_mb - base->peak_rss_mb;
      double bytes_a_row = growth_mb * 1024 * 1024 / static_cast<double>(large->rows - base->rows);
      bool flat = growth_mb <= std::max(0.5, 0.03 * base->peak_rss_mb);
      std::cout << fmt::format(
          "memory {} {}: {:.1f} MB at {} rows, {:.1f} MB at {} rows, {:.1f} MB at {} rows: {:+.0f} bytes a row "
          "over the last {} rows ({})\n",
          key.first, key.second, rs.front()->peak_rss_mb, rs.front()->rows, base->peak_rss_mb, base->rows,
          large->peak_rss_mb, large->rows, bytes_a_row, large->rows - base->rows,
          flat ? "flat" : "GROWS with the rows");
    }
  }

  // The one-minute load average: other work on the machine shows in every time measured.
  static std::string load_average() {
    std::ifstream in("/proc/loadavg");
    std::string one;
    in >> one;
    return one.empty() ? "unknown" : one;
  }

  Options o_;
  std::string load_at_start_;
  fs::path host_;
  fs::path work_;
  bool temporary_work_ = false;
  std::vector<std::string> env_;
  fs::path script_;
  std::vector<Listing> active_;
  bool cash_ = false;
  std::vector<std::pair<std::string, std::string>> engines_;
  std::vector<Result> results_;
  std::vector<std::string> notes_;
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  try {
    Bench bench(parse(argc, argv));
    return bench.run();
  } catch (const UsageError& e) {
    std::cerr << "dara4-bench: " << e.what() << '\n' << kUsage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "dara4-bench: " << e.what() << '\n';
    return 1;
  }
}
