// dara4-bench --outputs: the per-article movement report over enough synthetic movement lines for
// some thousand pages, run through the host once per destination: the preview closed, the preview
// printed to disk ("Disco") and to the print queue ("Impresora", with an lp that only reads the
// file), page images with their index ("MetaFile"), the same mailed to the outbox ("Email"), the
// delimited text file ("Archivo"), the preview's PNG pages and every export format. A
// destination's cost is its run less the preview's run of the same repetition: both read and lay
// out the same pages.
#include "outputs.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cli.h"
#include "platform/runtime/text.h"
#include "workload.h"

namespace fs = std::filesystem;

namespace dara::bench {

namespace {

constexpr const char* kUsage =
    "usage: dara4-bench --outputs [--lines N] [--reps N] [--destinations NAME,...] [--db URL]\n"
    "                   [--work DIR]\n"
    "  --lines         synthetic movement lines of store 01/01 (default 212000: about 5,000 pages)\n"
    "  --reps          runs of each destination (default 3); the median is shown\n"
    "  --destinations  default: every one (preview,Disco,Impresora,MetaFile,Email,Archivo,png,\n"
    "                  HTML,EXCEL,WORD,ASCII,XML)\n"
    "  --db URL        the database to fill (overwritten with demo data); default SQLite in the\n"
    "                  work folder\n"
    "  --work DIR      folder for the database, the outputs and logs (default a temporary one,\n"
    "                  removed at the end); a folder whose database already holds the same lines is\n"
    "                  used as it is\n"
    "pages/s and CPU ms a page are the run's less the preview run's of the same repetition, over the\n"
    "report's pages.\n";

struct Options {
  int64_t lines = 212'000;
  int reps = 3;
  std::vector<std::string> destinations;
  std::string db;
  std::optional<fs::path> work;
};

struct Destination {
  std::string name;
  // The script's lines from the output dialog on: what the report is sent to.
  std::string lines;
  // The files the destination must have written, in its own folder; a message when they are not there.
  std::function<std::string(const fs::path& folder, size_t pages)> check;
};

struct Timing {
  int status = -1;
  double wall_ms = 0;
  double cpu_ms = 0;  // user and system, every thread
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError(a + " needs a value");
      return argv[++i];
    };
    if (a == "--lines") o.lines = whole_number(a, value(), 1);
    else if (a == "--reps") o.reps = static_cast<int>(whole_number(a, value(), 1));
    else if (a == "--destinations") o.destinations = split(value());
    else if (a == "--db") o.db = value();
    else if (a == "--work") o.work = fs::path(value());
    else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      std::exit(0);
    } else {
      throw UsageError("unexpected argument " + a);
    }
  }
  return o;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

size_t count_files(const fs::path& folder, const std::string& extension) {
  size_t n = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == extension) ++n;
  return n;
}

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

std::string not_empty(const fs::path& file) {
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  return ec || size == 0 ? file.filename().string() + " was not written" : "";
}

// Pages in a PDF: its page objects ("/Type /Page", not "/Type /Pages").
size_t pdf_pages(const fs::path& file) {
  std::string bytes = read_file(file);
  return count_of(bytes, "/Type /Page") - count_of(bytes, "/Type /Pages");
}

std::string pages_check(size_t found, size_t pages, const std::string& what) {
  return found == pages ? "" : fmt::format("{} {}, not {}", found, what, pages);
}

std::vector<Destination> destinations() {
  auto exported = [](const char* format, const char* extension) {
    return Destination{format, std::string("output Pantalla x\npreview export ") + format + "\npreview close\n",
                       [extension](const fs::path& folder, size_t) {
                         return not_empty(folder / (std::string("Dara4_RptMVM") + extension));
                       }};
  };
  return {
      {"preview", "output Pantalla x\npreview close\n", [](const fs::path&, size_t) { return std::string(); }},
      {"Disco", "output Disco r\npreview print\n",
       [](const fs::path& folder, size_t pages) {
         std::string e = not_empty(folder / "r.pdf");
         return e.empty() ? pages_check(pdf_pages(folder / "r.pdf"), pages, "PDF pages") : e;
       }},
      // The queue's lp only reads the file it is given: what is measured is the file for it.
      {"Impresora", "output Impresora x\npreview print\n",
       [](const fs::path& folder, size_t pages) {
         std::string e = not_empty(folder / "lp.pdf");
         return e.empty() ? pages_check(pdf_pages(folder / "lp.pdf"), pages, "PDF pages") : e;
       }},
      {"MetaFile", "output MetaFile r\npreview close\n",
       [](const fs::path& folder, size_t pages) {
         std::string e = not_empty(folder / "r.wsy");
         return e.empty() ? pages_check(count_files(folder, ".wmf"), pages, "page images") : e;
       }},
      {"Email", "output Email r\npreview close\n",
       [](const fs::path& folder, size_t) {
         return count_files(folder / "outbox", ".eml") == 1 ? "" : std::string("no message in the outbox");
       }},
      {"Archivo", "output Archivo r\npreview close\n",
       [](const fs::path& folder, size_t) { return not_empty(folder / "r.syt"); }},
      {"png", "output Pantalla x\npreview png png\npreview close\n",
       [](const fs::path& folder, size_t pages) {
         return pages_check(count_files(folder / "png", ".png"), pages, "PNG pages");
       }},
      exported("HTML", ".html"),
      exported("EXCEL", ".xlsx"),
      exported("WORD", ".rtf"),
      exported("ASCII", ".txt"),
      exported("XML", ".xml"),
  };
}

// Runs `args` in `folder`, its output to `log`, the environment with `env` put over it.
Timing run_in(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& folder,
              const fs::path& log) {
  std::vector<std::string> args_copy = args;
  std::vector<char*> argv;
  for (auto& a : args_copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) {
    int in = open("/dev/null", O_RDONLY);
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || chdir(folder.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0)
    if (errno != EINTR) throw std::runtime_error(std::string("wait4: ") + std::strerror(errno));
  Timing t;
  t.wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  auto ms = [](const timeval& v) { return static_cast<double>(v.tv_sec) * 1e3 + static_cast<double>(v.tv_usec) / 1e3; };
  t.cpu_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
  t.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return t;
}

class OutputsBench {
 public:
  explicit OutputsBench(Options o) : o_(std::move(o)) {}
  ~OutputsBench() {
    std::error_code ec;
    if (temporary_work_) fs::remove_all(work_, ec);
  }
  OutputsBench(const OutputsBench&) = delete;
  OutputsBench& operator=(const OutputsBench&) = delete;

  int run() {
    std::error_code ec;
    host_ = fs::read_symlink("/proc/self/exe", ec).parent_path() / "dara4";
    if (!fs::exists(host_)) throw std::runtime_error("the host dara4 is not beside dara4-bench: " + host_.string());
    prepare_work();
    choose_destinations();
    prepare_data();
    size_t pages = count_pages();
    std::cerr << fmt::format("dara4-bench: {} lines, {} pages\n", o_.lines, pages);

    // Each repetition runs every destination once, so a burst of other work on the machine
    // falls on a few runs of every destination rather than on every run of one.
    std::vector<std::vector<Timing>> timings(chosen_.size());
    for (int rep = 0; rep < o_.reps; ++rep) {
      for (size_t d = 0; d < chosen_.size(); ++d) {
        const Destination& dest = chosen_[d];
        std::cerr << fmt::format("dara4-bench: {} run {} of {}\n", dest.name, rep + 1, o_.reps);
        fs::path folder = fresh_folder(dest.name);
        Timing t = host_run(dest.lines, folder);
        if (t.status != 0)
          throw std::runtime_error(fmt::format("{}: the run ended with status {}: {}", dest.name, t.status,
                                               tail(read_file(folder / "run.log"))));
        if (std::string fault = dest.check(folder, pages); !fault.empty())
          throw std::runtime_error(dest.name + ": " + fault);
        timings[d].push_back(t);
      }
    }
    print(pages, timings);
    return 0;
  }

 private:
  void prepare_work() {
    work_ = work_folder(o_.work, "dara4-outputs", temporary_work_);
    for (const char* sub : {"config", "data", "bin"}) fs::create_directories(work_ / sub);
    // The print queue's stand-in keeps the file it was given (the host removes its own copy).
    fs::path lp = work_ / "bin" / "lp";
    std::ofstream(lp) << "#!/bin/sh\nfor last; do :; done\ncp \"$last\" lp.pdf\n";
    fs::permissions(lp, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    const char* path = std::getenv("PATH");
    // No mail server and no printer of the user's environment: the mail goes to the run's outbox,
    // the print to the stand-in.
    env_ = {"XDG_CONFIG_HOME=" + (work_ / "config").string(), "XDG_DATA_HOME=" + (work_ / "data").string(),
            "PATH=" + (work_ / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"), "DARA4_OUTBOX=outbox",
            "DARA4_SMTP_URL=", "DARA4_PRINTER="};
    db_ = o_.db.empty() ? "sqlite:" + (work_ / "outputs.db").string() : o_.db;
  }

  void choose_destinations() {
    std::vector<Destination> all = destinations();
    if (o_.destinations.empty()) {
      chosen_ = all;
      return;
    }
    // The preview's run is what every other is measured against: it always runs first.
    chosen_.push_back(all.front());
    for (const auto& name : o_.destinations) {
      auto it = std::find_if(all.begin(), all.end(), [&](const Destination& d) { return rt::upper(d.name) == rt::upper(name); });
      if (it == all.end()) throw UsageError("unknown destination " + name);
      if (it != all.begin()) chosen_.push_back(*it);
    }
  }

  // The demo at scale 1 and the synthetic lines, unless the work folder's SQLite database holds
  // them already.
  void prepare_data() {
    fs::path stamp = work_ / "outputs.lines";
    const bool own_sqlite = o_.db.empty();
    if (own_sqlite && fs::exists(work_ / "outputs.db") && read_file(stamp) == std::to_string(o_.lines)) return;
    std::error_code ec;
    fs::remove(stamp, ec);
    if (own_sqlite)
      for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(work_ / (std::string("outputs.db") + suffix), ec);
    std::cerr << "dara4-bench: generating the data\n";
    Timing demo = run_in({host_.string(), "demo", "--db", db_, "--scale", "1"}, env_, work_, work_ / "demo.log");
    if (demo.status != 0) throw std::runtime_error("dara4 demo failed: " + tail(read_file(work_ / "demo.log")));
    add_movement_lines(db_, o_.lines);
    if (db_.rfind("sqlite:", 0) != 0) analyze(db_);
    if (own_sqlite) std::ofstream(stamp) << o_.lines;
  }

  // The report's pages, from a traced run to the preview (not timed).
  size_t count_pages() {
    fs::path folder = fresh_folder("pages");
    fs::path trace = folder / "trace.jsonl";
    Timing t = host_run("output Pantalla x\npreview close\n", folder, {"--trace", trace.string()});
    if (t.status != 0) throw std::runtime_error("the traced run failed: " + tail(read_file(folder / "run.log")));
    std::ifstream in(trace);
    size_t pages = 0;
    const std::string key = "\"pages\":";
    for (std::string line; std::getline(in, line);) {
      if (line.find("\"preview.open\"") == std::string::npos) continue;
      size_t at = line.find(key);
      if (at != std::string::npos) pages = std::stoul(line.substr(at + key.size()));
    }
    fs::remove_all(folder);
    if (pages == 0) throw std::runtime_error("the traced run showed no pages");
    return pages;
  }

  fs::path fresh_folder(const std::string& name) {
    fs::path folder = work_ / "out" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
  }

  // The per-article movement report from its launch window, its output `lines`, in `folder`.
  Timing host_run(const std::string& lines, const fs::path& folder, std::vector<std::string> extra = {}) {
    auto it = std::find_if(listings().begin(), listings().end(), [](const Listing& l) { return l.report == "RptMVM"; });
    if (it == listings().end()) throw std::logic_error("the benchmark has no RptMVM");
    const std::string preview = "output Pantalla x\npreview close\n";
    std::string script = it->script;
    size_t at = script.find(preview);
    if (at == std::string::npos) throw std::logic_error("RptMVM's script has no output line");
    script.replace(at, preview.size(), lines);
    std::ofstream(folder / "run.script") << script;
    std::vector<std::string> args{host_.string(), "run", it->procedure, "--db", db_, "--script", "run.script", "--out", "."};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_in(args, env_, folder, folder / "run.log");
  }

  void print(size_t pages, const std::vector<std::vector<Timing>>& timings) const {
    std::cout << fmt::format("dara4-bench --outputs: RptMVM, {} movement lines, {} pages; median of {} runs; {} cores\n\n",
                             o_.lines, pages, o_.reps, std::thread::hardware_concurrency());
    std::cout << fmt::format("{:<10} {:>10} {:>10} {:>10} {:>10} {:>9} {:>11}\n", "output", "run ms", "CPU ms",
                             "output ms", "output CPU", "pages/s", "CPU ms/page");
    const double n = static_cast<double>(pages);
    for (size_t d = 0; d < chosen_.size(); ++d) {
      std::vector<double> wall, cpu, net_wall, net_cpu;
      for (size_t r = 0; r < timings[d].size(); ++r) {
        wall.push_back(timings[d][r].wall_ms);
        cpu.push_back(timings[d][r].cpu_ms);
        net_wall.push_back(timings[d][r].wall_ms - timings[0][r].wall_ms);
        net_cpu.push_back(timings[d][r].cpu_ms - timings[0][r].cpu_ms);
      }
      if (d == 0) {
        std::cout << fmt::format("{:<10} {:>10.0f} {:>10.0f} {:>10} {:>10} {:>9} {:>11}\n", chosen_[d].name,
                                 median(wall), median(cpu), "-", "-", "-", "-");
        continue;
      }
      double ms = median(net_wall), cpu_ms = median(net_cpu);
      std::string rate = ms > 0 ? fmt::format("{:.0f}", n / (ms / 1e3)) : "-";
      std::cout << fmt::format("{:<10} {:>10.0f} {:>10.0f} {:>10.0f} {:>10.0f} {:>9} {:>11.2f}\n", chosen_[d].name,
                               median(wall), median(cpu), ms, cpu_ms, rate, cpu_ms / n);
    }
  }

  Options o_;
  fs::path host_;
  fs::path work_;
  bool temporary_work_ = false;
  std::vector<std::string> env_;
  std::string db_;
  std::vector<Destination> chosen_;
};

}  // namespace

int outputs_main(int argc, char** argv) {
  return guarded(kUsage, [&] {
    OutputsBench bench(parse(argc, argv));
    return bench.run();
  });
}

}  // namespace dara::bench
