#pragma once
// End-to-end tests of a read the database fails while a report reads its rows: on SQLite the
// table's pages after its first are made unreadable before the run, on PostgreSQL the run's connection is
// ended from a second one while it reads. Either way the run must fail with one line, and leave
// nothing that looks complete: no delimited file, no stamped page images, no index, no preview,
// no mail.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "host/host_testing.h"
#include "platform/data/database.h"
#include "platform/runtime/trace.h"
#include "platform/sql/sql.h"

namespace dara::host::testing {

// Acts once, at the `n`th trace event of `kind` whose `field` begins with `value`, on the thread
// of the run.
class AtEvent {
 public:
  AtEvent(std::string kind, std::string field, std::string value, int n, std::function<void()> act) {
    trace::set_observer([this, kind = std::move(kind), field = std::move(field), value = std::move(value), n,
                         act = std::move(act)](const trace::Event& e) {
      if (e.value("kind", "") != kind || e.value(field, "").rfind(value, 0) != 0 || ++seen_ != n) return;
      act();
    });
  }
  ~AtEvent() { trace::set_observer(nullptr); }
  AtEvent(const AtEvent&) = delete;
  AtEvent& operator=(const AtEvent&) = delete;
  int seen() const { return seen_; }

 private:
  int seen_ = 0;
};

// The run's own PostgreSQL connection ended from a second one, as an administrator would.
inline void end_this_connection() {
  std::vector<Value> row;
  auto pid = data::connection().query("SELECT pg_backend_pid()");
  ASSERT_TRUE(pid->next(row));
  auto other = sql::connect(data::database());
  auto ended = other->query("SELECT pg_terminate_backend(" + row[0].to_text() + ")");
  ASSERT_TRUE(ended->next(row));
}

// The SQLite file's leaf pages of `table` after its first, overwritten with garbage: a read gets
// the rows of the first leaf (the first in rowid order) and then meets a page it cannot read.
inline void spoil_after_first_leaf(const std::string& url, const std::string& table) {
  std::vector<Value> row;
  int64_t page_size = 0, root_page = 0;
  {
    auto size = data::connection().query("PRAGMA page_size");
    ASSERT_TRUE(size->next(row));
    page_size = row[0].to_int();
    auto root = data::connection().query("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND lower(name) = lower('" +
                                         table + "')");
    ASSERT_TRUE(root->next(row)) << table;
    root_page = row[0].to_int();
  }
  data::disconnect();
  const std::string path = url.substr(std::string("sqlite:").size());
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(file) << path;
  // The table's leaves in key order: interior pages (0x05) are walked child by child, the
  // right-most child last.
  std::vector<int64_t> leaves;
  std::function<void(int64_t)> walk = [&](int64_t number) {
    std::vector<unsigned char> page(static_cast<size_t>(page_size));
    file.seekg((number - 1) * page_size);
    file.read(reinterpret_cast<char*>(page.data()), page_size);
    const size_t header = number == 1 ? 100 : 0;  // page 1 begins with the file's header
    if (page[header] != 0x05) {
      leaves.push_back(number);
      return;
    }
    auto u32 = [&](size_t at) {
      return int64_t{page[at]} << 24 | int64_t{page[at + 1]} << 16 | int64_t{page[at + 2]} << 8 | page[at + 3];
    };
    const size_t cells = size_t{page[header + 3]} << 8 | page[header + 4];
    for (size_t i = 0; i < cells; ++i) walk(u32(size_t{page[header + 12 + 2 * i]} << 8 | page[header + 13 + 2 * i]));
    walk(u32(header + 8));
  };
  walk(root_page);
  ASSERT_GT(leaves.size(), 1u) << table << " fits one page";
  std::string garbage(static_cast<size_t>(page_size), '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(0xA5 ^ (i * 7));
  for (size_t i = 1; i < leaves.size(); ++i) {
    file.seekp((leaves[i] - 1) * page_size);
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
}

// A report run while its reads fail, with the mail it would send kept in a folder of the test's.
class FailedReadTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    if (IsSkipped()) return;
    outbox_.emplace("DARA4_OUTBOX", (folder() / "outbox").string());
  }
  void TearDown() override {
    outbox_.reset();
    ProcedureTest::TearDown();
  }

  // Runs `procedure` with `script` while its reads fail: on SQLite the leaves of `table` after its
  // first are spoiled first; on PostgreSQL the connection ends at the `n`th event `kind` whose
  // `field` begins with `value`.
  RunResult run_failing(const std::string& procedure, const std::string& script, RunOptions options,
                        const std::string& table, const std::string& kind, const std::string& field,
                        const std::string& value, int n) {
    if (engine() == sql::Engine::SQLite) {
      spoil_after_first_leaf(database().url(), table);
      if (HasFatalFailure()) return {};
      return run(procedure, script, std::move(options));
    }
    AtEvent at(kind, field, value, n, [] { end_this_connection(); });
    RunResult result = run(procedure, script, std::move(options));
    EXPECT_GE(at.seen(), n) << "the connection ended while the report read";
    return result;
  }

  // Failed with one line naming the procedure and what could not be read; the files `bases`
  // names (".syt", ".wsy", "001.wmf" added) are not there, and nothing was stamped or mailed.
  void expect_failed(const RunResult& run, const std::string& procedure, std::initializer_list<const char*> bases) {
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.error.rfind("dara4: Dara4:" + procedure + ": cannot read ", 0), 0u) << run.error;
    EXPECT_EQ(std::count(run.error.begin(), run.error.end(), '\n'), 1) << run.error;
    int reported = 0;
    for (const auto& e : run.trace) {
      EXPECT_NE(e.value("name", ""), "CONTEOPAGINAS") << "no page stamped with a cut total";
      EXPECT_NE(e.value("name", ""), "O_ENVIARMAIL");
      EXPECT_NE(e.value("kind", ""), "preview.open");
      reported += e.value("kind", "") == "report.failed";
    }
    EXPECT_EQ(reported, 1);
    for (const char* base : bases)
      for (const char* end : {".syt", ".wsy", "001.wmf"}) EXPECT_FALSE(exists(std::string(base) + end)) << base << end;
    std::error_code ec;
    EXPECT_TRUE(!std::filesystem::exists(folder() / "outbox", ec) || std::filesystem::is_empty(folder() / "outbox", ec))
        << "no mail in the outbox";
  }

 private:
  std::optional<ScopedEnv> outbox_;
};

}  // namespace dara::host::testing
