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
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/test_database.h"
#include "host/host.h"
#include "runtime/trace.h"

namespace dara::host::testing {

struct RunResult {
  int status = 0;
  std::string error;                // what the host wrote on standard error
  std::vector<trace::Event> trace;  // every event of the run
  // The events of one kind, in order.
  std::vector<trace::Event> events(std::string_view kind) const;
};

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

}  // namespace dara::host::testing
