// A balance report whose rows the database fails part-way fails the run.
#include "host/failed_read_testing.h"

namespace dara::issues {
namespace {

class IssuesFailedRead : public host::testing::FailedReadTest {};

TEST_P(IssuesFailedRead, BalanceRowsLostPartWayFailTheReport) {
  host::RunOptions options;
  options.sets = {{"GLO:FILTRADO", "ART.COMPANIA = '01'"}};
  for (const char* output : {"Archivo OUT/a", "Email OUT/e"}) {
    SCOPED_TRACE(output);
    auto run = run_failing("RptSaiBDG", std::string("output ") + output + "\npreview close\n", options, "SAI", "band",
                           "band", "RPT:DETAIL", 10);
    expect_failed(run, "RptSaiBDG", {"OUT/a", "OUT/e"});
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, IssuesFailedRead, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::issues
