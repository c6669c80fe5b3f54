// A report whose rows cannot be read fails; it never takes the failure for the end of its data.
// The warehouse listing over a dropped table, over a corrupt SQLite page, with its PostgreSQL
// connection ended and with its server stopped while it reads, and the shelves listing whose
// lookup table is gone: each run exits non-zero with one line saying what the engine said, and
// leaves nothing that looks complete (no delimited file, no stamped page images, no index, no
// preview, no mail).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/data/database.h"
#include "platform/data/file.h"
#include "host/demo.h"
#include "host/failed_read_testing.h"
#include "listings/output_test_support.h"
#include "platform/runtime/trace.h"
#include "platform/sql/sql.h"

namespace dara::listings {
namespace {

namespace fs = std::filesystem;
using host::testing::RunResult;
using testing::ScopedEnv;

// The report run alone, over every warehouse, to `output`.
std::string report_to(const std::string& output) { return "output " + output + "\npreview close\n"; }

// `n` more warehouses, of companies F0001 on, listed after the demo's own: enough rows for the
// read to span several fetches and pages.
void add_warehouses(int n) {
  data::BulkInsert rows("BDG");
  data::Record& r = data::file("BDG").record();
  for (int i = 1; i <= n; ++i) {
    r.clear();
    std::string company = std::to_string(i);
    company = "F" + std::string(4 - std::min<size_t>(4, company.size()), '0') + company;
    r.set("COMPANIA", company);
    r.set("BODEGA", "01");
    r.set("DESCRIPCION", "Bodega de carga " + company + " con nombre largo");
    r.set("UBICACION", "Zona franca");
    r.set("RESPONSABLE", "Responsable de la bodega de carga");
    rows.add();
  }
  rows.flush();
}

// Acts once, at the `n`th band of the warehouses, on the thread of the run.
class AtBand : public host::testing::AtEvent {
 public:
  AtBand(int n, std::function<void()> act) : AtEvent("band", "band", "warehouse", n, std::move(act)) {}
};

int count_of(const RunResult& run, std::string_view kind, std::string_view field = {}, std::string_view value = {}) {
  int n = 0;
  for (const auto& e : run.events(kind)) n += field.empty() || e.value(std::string(field), "") == value;
  return n;
}

class FailedRead : public testing::OutputTest {
 protected:
  // Failed with one line naming the procedure, what was read and what the engine said; the pages
  // are neither stamped nor copied, shown or sent, and the delimited file is gone.
  void expect_failed(const RunResult& run, const std::string& reading, std::initializer_list<const char*> engine_says,
                     const std::string& procedure = "Dara4:RptBDG") {
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.error.rfind("dara4: " + procedure + ": cannot read " + reading + ": ", 0), 0u) << run.error;
    EXPECT_EQ(std::count(run.error.begin(), run.error.end(), '\n'), 1) << run.error;
    bool said = false;
    for (const char* words : engine_says) said = said || run.error.find(words) != std::string::npos;
    EXPECT_TRUE(said) << run.error;
    EXPECT_EQ(count_of(run, "report.failed"), 1);
    EXPECT_EQ(count_of(run, "call", "name", "CONTEOPAGINAS"), 0) << "no page stamped with a cut total";
    EXPECT_EQ(count_of(run, "call", "name", "O_ENVIARMAIL"), 0);
    EXPECT_EQ(count_of(run, "preview.open"), 0);
    auto messages = run.events("message");
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().value("text", "").rfind("cannot read " + reading + ": ", 0), 0u) << messages.back().dump();
    EXPECT_EQ(messages.back().value("caption", ""), procedure);
    for (const char* file : {"OUT/r.syt", "OUT/r.wsy", "OUT/r001.wmf"}) EXPECT_FALSE(exists(file)) << file;
    std::error_code ec;
    EXPECT_TRUE(!fs::exists(folder() / "outbox", ec) || fs::is_empty(folder() / "outbox", ec)) << "no mail in the outbox";
  }

  void SetUp() override {
    OutputTest::SetUp();
    if (IsSkipped()) return;
    outbox_here_.emplace("DARA4_OUTBOX", (folder() / "outbox").string());
  }
  void TearDown() override {
    outbox_here_.reset();
    OutputTest::TearDown();
  }

  std::optional<ScopedEnv> outbox_here_;  // mail that would be sent lands here
};

TEST_P(FailedRead, DroppedTableFailsTheReportWhateverItsOutput) {
  data::connection().execute("DROP TABLE BDG");
  for (const char* destination : {"Archivo", "MetaFile", "Email", "Pantalla"}) {
    SCOPED_TRACE(destination);
    auto run = this->run("RptBDG", report_to(std::string(destination) + " OUT/r"));
    expect_failed(run, "BDG", {"no such table", "does not exist"});
  }
  // From the launch window, with a script written for a run that succeeds: the line the host
  // writes is still the failed read, not the preview line that no longer finds its preview.
  auto run = this->run("WinRptBDG", testing::every_warehouse("MetaFile OUT/r"));
  expect_failed(run, "BDG", {"no such table", "does not exist"});
}

// A delimited file the failed run had begun is removed, not left with the rows read so far.
TEST_P(FailedRead, ConnectionEndedWhileReadingLeavesNoPartOfTheFile) {
  if (engine() != sql::Engine::PostgreSQL) GTEST_SKIP() << "a connection of the PostgreSQL server";
  add_warehouses(600);
  for (const char* destination : {"Archivo", "Email"}) {
    SCOPED_TRACE(destination);
    AtBand at(10, [] { host::testing::end_this_connection(); });
    auto run = this->run("RptBDG", report_to(std::string(destination) + " OUT/r"));
    expect_failed(run, "BDG", {"terminat", "server closed the connection", "connection"});
    EXPECT_GE(at.seen(), 10);
    EXPECT_LT(at.seen(), 600) << "the report stopped at the failed read";
  }
}

TEST_P(FailedRead, CorruptPageOfTheTableFailsTheReport) {
  if (engine() != sql::Engine::SQLite) GTEST_SKIP() << "a page of the SQLite file";
  add_warehouses(600);
  std::vector<Value> row;
  auto size = data::connection().query("PRAGMA page_size");
  ASSERT_TRUE(size->next(row));
  const int64_t page_size = row[0].to_int();
  auto root = data::connection().query("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND lower(name) = 'bdg'");
  ASSERT_TRUE(root->next(row));
  const int64_t root_page = row[0].to_int();
  root.reset();
  size.reset();
  data::disconnect();
  const std::string path = database().url().substr(std::string("sqlite:").size());

  // The table's root is an interior page over its leaves; its right-most child, the last rows
  // in key order, is overwritten with garbage.
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(file) << path;
  unsigned char header[12];
  file.seekg((root_page - 1) * page_size);
  file.read(reinterpret_cast<char*>(header), sizeof header);
  ASSERT_EQ(header[0], 0x05) << "an interior table page";
  const int64_t last_leaf = int64_t{header[8]} << 24 | int64_t{header[9]} << 16 | int64_t{header[10]} << 8 | header[11];
  ASSERT_GT(last_leaf, 1);
  std::string garbage(static_cast<size_t>(page_size), '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(0xA5 ^ (i * 7));
  file.seekp((last_leaf - 1) * page_size);
  file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  file.close();

  for (const char* destination : {"MetaFile", "Archivo"}) {
    SCOPED_TRACE(destination);
    int bands = 0;
    AtBand at(1, [] {});
    auto run = this->run("RptBDG", report_to(std::string(destination) + " OUT/r"));
    bands = at.seen();
    expect_failed(run, "BDG", {"malformed", "corrupt"});
    EXPECT_GT(bands, 0) << "the rows before the corrupt page were read";
  }
}

// The shelves listing looks each shelf's warehouse up: a lookup the database fails ends the
// report as its own rows would, not with a blank warehouse.
TEST_P(FailedRead, LookupTheDatabaseFailsEndsTheReport) {
  data::connection().execute("DROP TABLE BDG");
  auto run = this->run("RptETN", "output Archivo OUT/r\npreview close\n");
  expect_failed(run, "BDG", {"no such table", "does not exist"}, "Dara4:RptETN");
}

INSTANTIATE_TEST_SUITE_P(Engines, FailedRead, data::testing::engines(), data::testing::engine_name);

// The PostgreSQL server stopped while the report reads: a cluster of this test's own, started
// here and stopped at the tenth warehouse.
class StoppedServer : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* source = std::getenv("DARA4_SOURCE_DIR");
    if (!source || !fs::exists("/usr/lib/postgresql/15/bin/initdb"))
      GTEST_SKIP() << "no PostgreSQL server binaries to start a cluster of the test's own";
    script_ = fs::path(source) / "scripts" / "pg-cluster.sh";
    std::string templ = (fs::temp_directory_path() / "dara4-stopped.XXXXXX").string();
    folder_ = mkdtemp(templ.data());
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    std::string command = "'" + script_.string() + "' start '" + (folder_ / "pg").string() + "' 55400 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char line[512] = {0};
    if (!std::fgets(line, sizeof line, pipe.get())) line[0] = 0;
    url_ = line;
    while (!url_.empty() && (url_.back() == '\n' || url_.back() == '\r')) url_.pop_back();
    if (url_.rfind("postgresql://", 0) != 0) GTEST_SKIP() << "the test's own cluster did not start: " << url_;
    config_.emplace("XDG_CONFIG_HOME", (folder_ / "config").string());
    data_.emplace("XDG_DATA_HOME", (folder_ / "data").string());
    data::set_database(url_);
    host::create_demo_database(url_, 1);
    add_warehouses(600);
    data::disconnect();
  }
  void TearDown() override {
    if (folder_.empty()) return;
    stop_server();
    data::disconnect();
    // The settings folders go back before this folder goes, so nothing is written into it later.
    config_.reset();
    data_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  void stop_server() {
    std::string command = "'" + script_.string() + "' stop '" + (folder_ / "pg").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  fs::path script_, folder_;
  std::string url_;
  std::optional<ScopedEnv> config_, data_;
};

TEST_F(StoppedServer, ServerStoppedWhileReadingFailsTheReport) {
  ScopedEnv outbox("DARA4_OUTBOX", (folder_ / "outbox").string());
  AtBand at(10, [this] { stop_server(); });
  host::RunOptions options;
  options.procedure = "RptBDG";
  options.db = url_;
  options.script_text = report_to("Email OUT/r");
  options.out = folder_.string();
  trace::keep_in_memory(true);
  trace::clear();
  std::ostringstream err;
  int status = host::run(options, err);
  auto events = trace::events();
  trace::keep_in_memory(false);
  trace::clear();

  const std::string error = err.str();
  EXPECT_NE(status, 0);
  EXPECT_EQ(error.rfind("dara4: Dara4:RptBDG: cannot read BDG: ", 0), 0u) << error;
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  EXPECT_LT(at.seen(), 600);
  for (const auto& e : events) {
    EXPECT_NE(e.value("name", ""), "O_ENVIARMAIL");
    EXPECT_NE(e.value("name", ""), "CONTEOPAGINAS");
    EXPECT_NE(e.value("kind", ""), "preview.open");
  }
  EXPECT_FALSE(fs::exists(folder_ / "OUT" / "r.wsy"));
  EXPECT_FALSE(fs::exists(folder_ / "outbox"));
}

}  // namespace
}  // namespace dara::listings
