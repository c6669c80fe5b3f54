#pragma once
// End-to-end tests of procedures: each test runs once per engine on a fresh demo database,
// through the host exactly as a user's `dara4 run` does, with the trace kept in memory and the
// output files in a folder of the test's own.
//
//   class WarehouseListing : public host::testing::ProcedureTest {};
//   TEST_P(WarehouseListing, Prints) {
//     auto run = this->run("WinRptBDG", "accept ?Button2\noutput Archivo out/bdg\n");
//     EXPECT_EQ(run.status, 0) << run.error;
//     EXPECT_EQ(read("out/bdg.syt"), "...");
//   }
//   INSTANTIATE_TEST_SUITE_P(Engines, WarehouseListing, data::testing::engines(), data::testing::engine_name);
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/test_database.h"
#include "host/host.h"
#include "platform/runtime/trace.h"

namespace dara::host::testing {

struct RunResult {
  int status = 0;
  std::string error;                // what the host wrote on standard error
  std::vector<trace::Event> trace;  // every event of the run
  // The events of one kind, in order.
  std::vector<trace::Event> events(std::string_view kind) const;
};

// The lines of a file written with CR LF line ends, without them.
std::vector<std::string> lines(const std::string& file);
// The SQL statements of a run that begin with `start`, in order: as the library wrote them, before
// the dialect's translation (what a procedure's description gives, to the blank), and as the
// driver sent them, after it.
std::vector<std::string> written_statements(const RunResult& run, const std::string& start);
std::vector<std::string> translated_statements(const RunResult& run, const std::string& start);

class ProcedureTest : public data::testing::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs `procedure` with `script`; `options` may set the user, --set variables and so on (its
  // procedure, database, script and output folder are the test's).
  RunResult run(const std::string& procedure, const std::string& script, RunOptions options = {});

  // The folder the run's relative paths resolve in.
  const std::filesystem::path& folder() const { return folder_; }
  // The bytes of a file the run wrote (relative to folder()); empty when missing.
  std::string read(const std::string& relative) const;
  bool exists(const std::string& relative) const;
  // Windows-1252 bytes of a UTF-8 literal, for comparing file contents.
  static std::string cp1252(std::string_view utf8);

 private:
  std::filesystem::path folder_;
};

// An environment variable set (or removed) for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value) setenv(name_.c_str(), value->c_str(), 1);
    else unsetenv(name_.c_str());
  }
  ~ScopedEnv() {
    if (old_) setenv(name_.c_str(), old_->c_str(), 1);
    else unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// What a command prints on its standard output (the tests' paths hold no quotes).
inline std::string output_of(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>/dev/null").c_str(), "r"), pclose);
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}

inline void write_executable(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  chmod(file.c_str(), 0755);
}

// End-to-end tests of a listing from its launch window: scripts of the window, and readers of the
// bands, pages and page images a run leaves.
class ListingTest : public ProcedureTest {
 protected:
  // The report button, the output dialog's answer, the preview closed, the window closed.
  static std::string report(const std::string& output) {
    return "accept ?Button2\noutput " + output + "\npreview close\nclose\n";
  }
  // The range check box of the code listings ticked, then the report.
  static std::string range_report(const std::string& output, const std::string& classification = "Codigo") {
    return "choose ?GLO:CLASIFICA " + classification + "\nset ?GLO:TODAS_CUE 1\naccept ?GLO:TODAS_CUE\n" +
           report(output);
  }

  // `line` `n` times over, as the stores of the demo repeat their codes.
  static std::string repeated(const std::string& line, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += line;
    return out;
  }

  // What the independent metafile reader makes of a page image, or "" when it cannot read it.
  std::string svg_of(const std::string& image) {
    std::string svg = (folder() / "page.svg").string();
    std::string command = "wmf2svg -o '" + svg + "' '" + (folder() / image).string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return "";
    return read("page.svg");
  }

  // A "MetaFile" run's files: the index names the page geometry and then one image per page, and
  // each image, as an independent reader sees it, shows `title` and its page stamp.
  void expect_page_images(const std::string& base, const std::string& geometry, int pages, const std::string& title) {
    std::string index = geometry + "\r\n";
    for (int page = 1; page <= pages; ++page) index += base + fmt::format("{:03}.wmf\r\n", page);
    EXPECT_EQ(read(base + ".wsy"), index);
    EXPECT_FALSE(exists(base + fmt::format("{:03}.wmf", pages + 1)));
    for (int page = 1; page <= pages; ++page) {
      std::string svg = svg_of(base + fmt::format("{:03}.wmf", page));
      EXPECT_NE(svg.find(title), std::string::npos) << base << " page " << page;
      EXPECT_NE(svg.find(fmt::format("Pagina {} de {}", page, pages)), std::string::npos) << base << " page " << page;
    }
  }

  // The run's one message box: its text and caption, the information icon and focus afterwards on
  // `focus`.
  static void expect_refusal(const RunResult& run, const std::string& text, const std::string& caption,
                             const std::string& focus) {
    auto messages = run.events("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].value("text", ""), text);
    EXPECT_EQ(messages[0].value("caption", ""), caption);
    EXPECT_EQ(messages[0].value("icon", ""), "information");
    EXPECT_TRUE(focused(run, focus));
    EXPECT_TRUE(run.events("preview.open").empty()) << "no report ran";
  }

  // The values of every print of a band, in print order.
  static std::vector<std::vector<std::string>> prints(const RunResult& run, const std::string& band) {
    std::vector<std::vector<std::string>> out;
    for (const auto& e : run.events("band"))
      if (e.value("band", "") == band) out.push_back(e["values"].get<std::vector<std::string>>());
    return out;
  }
  // The company and warehouse each page heading shows ("01/05"), page by page.
  static std::vector<std::string> heading_stores(const RunResult& run) {
    std::vector<std::string> out;
    for (const auto& values : prints(run, "page header")) out.push_back(values.at(4) + "/" + values.at(5));
    return out;
  }
  // The value at `index` of every print of a band.
  static std::vector<std::string> band_column(const RunResult& run, const std::string& band, size_t index) {
    std::vector<std::string> out;
    for (const auto& values : prints(run, band)) out.push_back(values.at(index));
    return out;
  }
  // The last value of each print of a band (the count of a footer).
  static std::vector<std::string> last_values(const RunResult& run, const std::string& band) {
    std::vector<std::string> out;
    for (const auto& values : prints(run, band)) out.push_back(values.empty() ? "" : values.back());
    return out;
  }
  // How many times the selection list of that procedure opened.
  static int lists_opened(const RunResult& run, const std::string& procedure) {
    int n = 0;
    for (const auto& e : run.events("selection")) n += e.value("procedure", "") == procedure;
    return n;
  }
  // Whether the program put the focus on that control.
  static bool focused(const RunResult& run, const std::string& control) {
    for (const auto& c : run.events("control"))
      if (c.value("change", "") == "select" && c.value("control", "") == control) return true;
    return false;
  }
};

}  // namespace dara::host::testing
