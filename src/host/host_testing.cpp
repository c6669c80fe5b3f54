/*
 * Runs a procedure through the host and gathers what a test checks: status, error text and trace
 * events. SetUp makes the test's folder and demo database, run() may then be called repeatedly,
 * and TearDown removes the folder. The statement helpers filter the "sql" events of a RunResult,
 * while read() and exists() look at the files left in the folder. The trace is shared state, so
 * run() clears it before and after each run.
 */
#include "host/host_testing.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/data/database.h"
#include "host/demo.h"
#include "platform/runtime/text.h"

namespace dara::host::testing {

namespace fs = std::filesystem;

std::vector<trace::Event> RunResult::events(std::string_view kind) const {
  std::vector<trace::Event> out;
  for (const auto& e : trace)
    if (e.value("kind", "") == kind) out.push_back(e);
  return out;
}

namespace {

// The library stays loaded for the whole test program and keeps the INI file of its first run, so
// later runs write window positions into the first test's folder after it was removed. Every
// folder a test made is removed once more when the program ends.
void remove_at_exit(const fs::path& folder) {
  static std::vector<fs::path>* folders = [] {
    static std::vector<fs::path> list;
    // Registered after list is constructed, so the handler runs before list is destroyed.
    std::atexit([] {
      std::error_code ec;
      for (const fs::path& f : list) fs::remove_all(f, ec);
    });
    return &list;
  }();
  folders->push_back(folder);
}

}  // namespace

std::vector<std::string> lines(const std::string& file) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < file.size()) {
    size_t end = file.find("\r\n", pos);
    if (end == std::string::npos) end = file.size();
    out.push_back(file.substr(pos, end - pos));
    // Steps past the CR LF; after an unterminated last line it passes the size and ends the loop.
    // Thus "a\r\nb" and "a\r\nb\r\n" both give two lines.
    pos = end + 2;
  }
  return out;
}

namespace {

std::vector<std::string> statements(const RunResult& run, const char* which, const std::string& start) {
  std::vector<std::string> out;
  for (const auto& e : run.events("sql")) {
    std::string s = e.value(which, "");
    // Matches only at position 0, a prefix test; an empty start takes every statement.
    if (s.rfind(start, 0) == 0) out.push_back(s);
  }
  return out;
}

}  // namespace

std::vector<std::string> written_statements(const RunResult& run, const std::string& start) {
  return statements(run, "text", start);
}

std::vector<std::string> translated_statements(const RunResult& run, const std::string& start) {
  return statements(run, "sent", start);
}

void ProcedureTest::SetUp() {
  data::testing::EngineTest::SetUp();
  // A skipped test gets no folder, so folder_ stays empty and TearDown has nothing to remove.
  if (IsSkipped()) return;
  std::string templ = (fs::temp_directory_path() / "dara4-e2e.XXXXXX").string();
  // mkdtemp overwrites the X's in place, hence the writable string.
  folder_ = mkdtemp(templ.data());
  remove_at_exit(folder_);
  // The run's INI and settings files stay inside the test's folder.
  setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
  create_demo_database(database().url(), 1);
}

void ProcedureTest::TearDown() {
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
  data::testing::EngineTest::TearDown();
}

RunResult ProcedureTest::run(const std::string& procedure, const std::string& script, RunOptions options) {
  // These four fields replace whatever the caller set in options.
  options.procedure = procedure;
  options.db = database().url();
  options.script_text = script;
  options.out = folder_.string();
  trace::keep_in_memory(true);
  trace::clear();
  std::ostringstream err;
  RunResult result;
  result.status = host::run(options, err);
  result.error = err.str();
  // Taken before the clear below, which would otherwise lose the run's events.
  result.trace = trace::events();
  trace::keep_in_memory(false);
  trace::clear();
  data::set_database(database().url());
  return result;
}

std::string ProcedureTest::read(const std::string& relative) const {
  // Binary mode keeps the CR LF pairs that lines() splits on.
  std::ifstream in(folder_ / relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool ProcedureTest::exists(const std::string& relative) const { return fs::exists(folder_ / relative); }

std::string ProcedureTest::cp1252(std::string_view utf8) { return rt::utf8_to_cp1252(utf8); }

}  // namespace dara::host::testing
