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
#include "cli.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "floor.h"
#include "outputs.h"
#include "workload.h"

namespace fs = std::filesystem;
using namespace dara::bench;
namespace rt = dara::rt;

namespace {

constexpr const char* kUsage =
    "usage: dara4-bench [--scales N,...] [--rows N,...] [--reports NAME,...] [--engines sqlite,postgresql]\n"
    "                   [--reps N] [--query-reps N] [--work DIR] [--keep] [--preset readme]\n"
    "       dara4-bench --outputs [OPTION]...   one long report to every destination (--outputs --help)\n"
    "  --scales      demo scales to generate (default 1,10,50,200)\n"
    "  --rows        more steps: the demo at scale 1 plus N synthetic rows in each listed table (for\n"
    "                RptARTctlpp, N articles with a balance and a process of two locations; for RptARTL,\n"
    "                N lots; N movement lines in store 01/01 for the movement reports; N request lines\n"
    "                of the plant and N/4 finished-product lines for the dispatch documents; N/4\n"
    "                invoices paid at box C1 for RptFAF)\n"
    "  --reports     reports to measure (default: every report procedure the library exports, every\n"
    "                Rpt* of dara4 list, and RptMVMdiaA, the merged daily movements; one the bench has\n"
    "                no entry for is named in a note, as is one the library lacks)\n"
    "  --preset      readme: the README's table, two sizes per report (the larger at least four times\n"
    "                the smaller), each size a step of its own with the reports measured at it;\n"
    "                --scales and --rows are then not taken, --reports narrows the reports\n"
    "  --engines     default: sqlite, and postgresql when DARA4_BENCH_PG or DARA4_TEST_PG holds a URI\n"
    "  --reps        runs of each report per size, full and start-up (default 5)\n"
    "  --query-reps  passes of the engine floor per size (default 7)\n"
    "  --work DIR    folder for databases and logs (default a temporary one, removed at the end)\n"
    "  --keep        keep the last size's SQLite database (bench.db in the work folder), to profile a run\n"
    "floor ms: every statement a traced run (--trace-values) sent after the host's start-up, with its\n"
    "values, run on the engine's C library in one transaction on a new connection, every value read;\n"
    "rows: the rows the floor read. start ms: the same run by a user without the procedure's right.\n"
    "The PostgreSQL database is overwritten with demo data: give a throw-away one.\n";

// The cash payments report, which reads with statements of its own rather than a view.
constexpr const char* kCash = "RptFAF";
// A demo user without any right: the host refuses it a procedure (status 3) after its start-up.
constexpr const char* kNoRightUser = "SINACCESO";
constexpr int kRefused = 3;

struct Options {
  std::vector<int> scales{1, 10, 50, 200};
  std::vector<int64_t> rows;
  std::vector<std::string> reports;
  std::vector<std::string> engines;
  int reps = 5;
  int query_reps = 7;
  std::optional<fs::path> work;
  bool keep = false;
  std::string preset;
};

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
    } else if (a == "--preset") {
      o.preset = value();
      if (o.preset != "readme") throw UsageError("unknown preset " + o.preset + " (readme is the one)");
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

struct Step {
  std::string label;  // the table's "scale" column
  int scale;
  int64_t synthetic;
  std::vector<std::string> reports = {};  // those measured at this step; empty for all
};

// The README's table: two sizes a report, the larger at least four times the smaller in rows read,
// and for the heavy reports (the balances, the movements, the guides and waybills, the cash
// payments, the stock by lot, the reorder points, the consumption, the articles without movement)
// at least 500,000 rows at the larger. Reports that read one data set share its steps.
std::vector<Step> readme_steps() {
  const std::vector<std::string> listings{"RptBDG", "RptUNI", "RptPAFAnula", "RptLIPART", "RptGuiaBlanco"};
  // The summaries read the balances' data; at demo scale 10 the run's remembered fetches are not
  // yet full, so their memory would seem to grow between 10 and 50.
  const std::vector<std::string> balances{"RptSaiBDG", "RptSaiART", "RptSaiBDGr", "RptSaiARTr"};
  const std::vector<std::string> movements{"RptMVMdia", "RptMVMdiaA", "RptMVM", "RptMVMTRA"};
  const std::vector<std::string> dispatch{"RptGuias", "RptTornaGuia", "RptDespacho", "RptPlanilla",
                                          "RptPAFPendient", "RptBRPT"};
  const std::vector<std::string> catalogue{"RptAAT", "RptCAI", "RptETN", "RptUNC", "RptUEP", "RptART",
                                           "RptARTubicacion", "RptLIP", "RptPOCI", "RptARTm"};
  const std::vector<std::string> consumption{"RptArtConsumos", "RptARTctlsm", "RptLIV"};
  return {
      // The guides and waybills read about two rows a request line, the others fewer.
      {"1+10000", 1, 10'000, {dispatch.begin() + 2, dispatch.end()}},
      {"1+50000", 1, 50'000, dispatch},
      {"1+250000", 1, 250'000, {dispatch.begin(), dispatch.begin() + 2}},
      {"10", 10, 0, listings},
      {"50", 50, 0, listings},
      // About 4,500 balance rows a demo scale.
      {"25", 25, 0, balances},
      {"120", 120, 0, balances},
      // About eight rows an invoice, four synthetic rows to an invoice: a demo large enough (scale
      // 320) would grow every other table with it and take minutes to generate.
      {"1+60000", 1, 60'000, {"RptFAF"}},
      {"1+260000", 1, 260'000, {"RptFAF"}},
      {"1+120000", 1, 120'000, movements},
      {"1+520000", 1, 520'000, movements},
      // About nine rows a lot and four an article.
      {"1+12000", 1, 12'000, {"RptARTL"}},
      {"1+55000", 1, 55'000, {"RptARTL"}},
      {"1+30000", 1, 30'000, {"RptARTctlpp"}},
      {"1+130000", 1, 130'000, {"RptARTctlpp"}},
      // The code listings, the catalogue and the articles without a stocked period: one to fifteen
      // rows a synthetic row.
      {"1+10000", 1, 10'000, catalogue},
      {"1+50000", 1, 50'000, catalogue},
      // The consumption (two sums an article), the articles without movement since a date (the
      // first rows of each article's balances) and the lots of one article: three to five rows a
      // synthetic row.
      {"1+42000", 1, 42'000, consumption},
      {"1+170000", 1, 170'000, consumption},
  };
}

struct Result {
  std::string engine, report, step;
  int64_t rows = 0;
  double floor_ms = 0, startup_ms = 0, full_ms = 0;
  double peak_rss_mb = 0;
  // The median of each repetition's own ratio: its full run less its start-up run, over the floor
  // timed just before them.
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
    if (o_.preset == "readme") {
      steps = readme_steps();
    } else {
      for (int s : o_.scales) steps.push_back({std::to_string(s), s, 0});
      for (int64_t n : o_.rows) steps.push_back({fmt::format("1+{}", n), 1, n});
    }
    // A report measured at no step of the preset is named, not left out in silence.
    if (!o_.preset.empty()) {
      std::set<std::string> placed;
      for (const Step& step : steps)
        for (const auto& r : step.reports) placed.insert(rt::upper(r));
      for (const Listing& l : active_)
        if (!placed.count(rt::upper(l.report)))
          steps.push_back({"10", 10, 0, {l.report}}), steps.push_back({"50", 50, 0, {l.report}}),
              notes_.push_back(l.report + ": the preset gives it no sizes of its own; measured at demo scales 10 and 50");
    }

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
    work_ = work_folder(o_.work, "dara4-bench", temporary_work_);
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
    const bool every = wanted.empty();
    if (every) {
      // Every report procedure the library exports, and the merged variant of the daily movements
      // (RptMVMdia with GLO:INDTRANS 1), which its window starts as a report of its own.
      for (const auto& line : split(rt::replace_all(list.log, "\n", ",")))
        if (line.starts_with("Rpt")) wanted.push_back(line);
      wanted.push_back("RptMVMdiaA");
    }
    for (const auto& name : wanted) {
      if (rt::upper(name) == rt::upper(kCash)) {
        if (exported.count(rt::upper(kCash))) cash_ = true;
        else notes_.push_back(std::string(kCash) + " skipped: the library does not export it yet (dara4 list)");
        continue;
      }
      auto it = std::find_if(listings().begin(), listings().end(),
                             [&](const Listing& l) { return rt::upper(l.report) == rt::upper(name); });
      if (it == listings().end()) {
        if (!every) throw UsageError("the benchmark does not know the listing " + name);
        notes_.push_back(name + " NOT MEASURED: the bench has no entry for it");
        continue;
      }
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

  static bool measured_at(const Step& step, const std::string& report) {
    return step.reports.empty() || std::any_of(step.reports.begin(), step.reports.end(), [&](const std::string& r) {
             return rt::upper(r) == rt::upper(report);
           });
  }

  void measure_step(const std::string& engine, const std::string& url, const Step& step) {
    std::vector<Listing> step_listings;
    for (const Listing& l : active_)
      if (measured_at(step, l.report)) step_listings.push_back(l);
    if (step_listings.empty() && !(cash_ && measured_at(step, kCash))) return;
    std::cerr << fmt::format("{} scale {}: generating the data\n", engine, step.label);
    if (engine == "sqlite") remove_sqlite_files();
    ChildRun demo = host({"demo", "--db", url, "--scale", std::to_string(step.scale)}, "demo.log");
    if (demo.status != 0) {
      fail(fmt::format("{} scale {}: dara4 demo failed: {}", engine, step.label, tail(demo.log)));
      return;
    }
    try {
      if (step.synthetic > 0) {
        std::set<void (*)(const std::string&, int64_t)> added;
        for (const Listing& l : step_listings) {
          if (l.add_rows) {
            if (added.insert(l.add_rows).second) l.add_rows(url, step.synthetic);
          } else if (l.stock)
            add_stock_articles(url, step.synthetic);
          else if ((!l.balance && !l.document) || l.grows)
            add_synthetic_rows(url, l.table, step.synthetic);
        }
        if (std::any_of(step_listings.begin(), step_listings.end(), [](const Listing& l) { return l.movements; }))
          add_movement_lines(url, step.synthetic);
        if (cash_ && measured_at(step, kCash)) add_cash_payments(url, step.synthetic);
      }
      if (engine == "postgresql") analyze(url);
    } catch (const std::exception& e) {
      fail(fmt::format("{} scale {}: cannot add the synthetic rows: {}", engine, step.label, e.what()));
      return;
    }
    for (const Listing& l : step_listings) {
      try {
        measure_listing(engine, url, step, l);
      } catch (const std::exception& e) {
        fail(fmt::format("{} {} scale {}: {}", engine, l.report, step.label, e.what()));
      }
    }
    if (cash_ && measured_at(step, kCash)) {
      try {
        measure_cash(engine, url, step);
      } catch (const std::exception& e) {
        fail(fmt::format("{} {} scale {}: {}", engine, kCash, step.label, e.what()));
      }
    }
    if (engine == "sqlite" && !o_.keep) remove_sqlite_files();
  }

  // The cash report over a month of box C1, shift 1.
  std::vector<std::string> cash_args(const std::string& url) {
    return {"run", kCash, "--db", url, "--script", script_.string(), "--out", (work_ / "out").string(),
            "--set", "GLO:CAJA=C1", "--set", "GLO:TURNO=1",
            "--set", fmt::format("GLO:F_D={}", rt::day_number(2024, 3, 1)),
            "--set", fmt::format("GLO:F_H={}", rt::day_number(2024, 3, 31))};
  }

  void measure_cash(const std::string& engine, const std::string& url, const Step& step) {
    measure(engine, url, step, kCash, cash_args(url));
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

  std::vector<std::string> document_args(const std::string& url, const Listing& l,
                                         const std::vector<std::pair<std::string, std::string>>& sets) {
    fs::path script = script_;
    if (!l.procedure.empty()) {
      // A launch window's run: its own script, written once per listing.
      script = work_ / (l.report + ".script");
      std::ofstream(script, std::ios::trunc) << l.script;
    }
    std::vector<std::string> args{"run", l.procedure.empty() ? l.report : l.procedure, "--db", url, "--script",
                                  script.string(), "--out", (work_ / "out").string()};
    for (const auto& [name, value] : sets) {
      args.push_back("--set");
      args.push_back(name + "=" + rt::cp1252_to_utf8(value));
    }
    args.insert(args.end(), l.host_args.begin(), l.host_args.end());
    return args;
  }

  void measure_listing(const std::string& engine, const std::string& url, const Step& step, const Listing& l) {
    if (l.balance) return measure(engine, url, step, l.report, balance_args(url, l, balance_filter("A", "Z")));
    if (l.document || l.view_report) return measure(engine, url, step, l.report, document_args(url, l, l.window_sets));
    Range all = code_range(url, l);
    measure(engine, url, step, l.report, run_args(url, l, all));
  }

  // One report against its engine floor. A traced run (with its values) gives every statement the
  // report sends; a run of the same procedure by a user without its right gives the host's own
  // start-up: the same statements up to the right's check, and none of the report's. The floor is
  // the report's statements after those, run straight on the engine's C library. Each repetition
  // times the floor (a new connection), then the start-up run, then the full run, one after the
  // other, so that the three share the machine's load of that moment.
  void measure(const std::string& engine, const std::string& url, const Step& step, const std::string& report,
               const std::vector<std::string>& full_args) {
    std::vector<std::string> startup_args = full_args;
    startup_args.insert(startup_args.end(), {"--user", kNoRightUser});
    std::cerr << fmt::format("{} scale {} {}: traced runs\n", engine, step.label, report);
    fs::path trace_file = work_ / "trace.jsonl";
    auto traced = [&](std::vector<std::string> args, int expected) {
      args.insert(args.end(), {"--trace", trace_file.string(), "--trace-values"});
      ChildRun run = host(args, "run.log");
      if (run.status != expected)
        throw std::runtime_error(fmt::format("the traced {} ended with status {}, not {}: {}",
                                             expected == 0 ? "run" : "start-up run", run.status, expected,
                                             tail(run.log)));
      std::vector<FloorStatement> statements =
          read_floor(trace_file, engine == "sqlite" ? dara::sql::Engine::SQLite : dara::sql::Engine::PostgreSQL);
      std::error_code ec;
      fs::remove(trace_file, ec);
      return statements;
    };
    std::vector<FloorStatement> statements = after_startup(traced(full_args, 0), traced(startup_args, kRefused));
    std::cerr << fmt::format("{} scale {} {}: {} statements\n", engine, step.label, report, statements.size());

    std::vector<double> full_ms, empty_ms, floor_ms;
    int64_t rows = -1;
    long peak_kb = 0;
    for (int i = 0; i < std::max(o_.reps, o_.query_reps); ++i) {
      if (i < o_.query_reps) {
        FloorTiming floor = time_floor(url, statements);
        if (rows >= 0 && floor.rows != rows)
          throw std::runtime_error(fmt::format("the floor read {} rows, then {}", rows, floor.rows));
        rows = floor.rows;
        floor_ms.push_back(floor.ms);
      }
      if (i >= o_.reps) continue;
      std::cerr << fmt::format("{} scale {} {}: run {} of {}\n", engine, step.label, report, i + 1, o_.reps);
      ChildRun startup = host(startup_args, "run.log");
      if (startup.status != kRefused) throw std::runtime_error("the start-up run failed: " + tail(startup.log));
      ChildRun full = host(full_args, "run.log");
      if (full.status != 0) throw std::runtime_error("the run failed: " + tail(full.log));
      empty_ms.push_back(startup.wall_ms);
      full_ms.push_back(full.wall_ms);
      peak_kb = std::max(peak_kb, full.peak_rss_kb);
      if (full.peak_rss_kb <= full.launcher_peak_kb)
        throw std::runtime_error(fmt::format("the run's peak ({} KB) is no more than its launcher's ({} KB)",
                                             full.peak_rss_kb, full.launcher_peak_kb));
    }
    // A burst of other work on a shared machine that outlasts a few runs moves one median and not
    // the other; a repetition's three timings, taken one after the other, share it.
    std::vector<double> paired;
    for (size_t i = 0; i < std::min(floor_ms.size(), full_ms.size()); ++i)
      if (floor_ms[i] > 0) paired.push_back((full_ms[i] - empty_ms[i]) / floor_ms[i]);
    // A report that sends nothing after the start-up (the blank form) has no floor to compare with.
    if (statements.empty()) paired.clear();
    results_.push_back({engine, report, step.label, rows, statements.empty() ? 0 : median(floor_ms), median(empty_ms),
                        median(full_ms), peak_kb / 1024.0, paired.empty() ? -1 : median(paired)});
    std::cerr << "measured: " << row_text(results_.back());
  }

  void fail(const std::string& message) {
    std::cerr << "dara4-bench: " << message << '\n';
    notes_.push_back("FAILED " + message);
    failed_ = true;
  }

  void print_table() const {
    std::cout << fmt::format("dara4-bench: median of {} runs of each report and {} of its floor; report ms is\n"
                             "the full run less the start-up run (the host refusing the procedure); {} cores, load\n"
                             "average {} at the start and {} at the end.\n\n",
                             o_.reps, o_.query_reps, std::thread::hardware_concurrency(), load_at_start_,
                             load_average());
    std::cout << fmt::format("{:<10} {:<10} {:>9} {:>8} {:>10} {:>9} {:>11} {:>7} {:>7} {:>9}\n", "engine",
                             "report", "scale", "rows", "floor ms", "start ms", "report ms", "ratio", "paired",
                             "peak MB");
    for (const Result& r : results_) std::cout << row_text(r);
  }

  static std::string row_text(const Result& r) {
    double net = r.full_ms - r.startup_ms;
    std::string ratio = r.floor_ms > 0 ? fmt::format("{:.2f}", net / r.floor_ms) : "-";
    std::string paired = r.paired_ratio >= 0 ? fmt::format("{:.2f}", r.paired_ratio) : "-";
    return fmt::format("{:<10} {:<10} {:>9} {:>8} {:>10.2f} {:>9.1f} {:>11.1f} {:>7} {:>7} {:>9.1f}\n", r.engine,
                       r.report, r.step, r.rows, r.floor_ms, r.startup_ms, net, ratio, paired, r.peak_rss_mb);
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
  if (argc > 1 && std::string(argv[1]) == "--outputs") return outputs_main(argc, argv);
  return guarded(kUsage, [&] {
    Bench bench(parse(argc, argv));
    return bench.run();
  });
}
