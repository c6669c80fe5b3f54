// The daily movement report whose lines the database fails part-way fails the run.
#include "host/failed_read_testing.h"

namespace dara::movements {
namespace {

class MovementsFailedRead : public host::testing::FailedReadTest {};

TEST_P(MovementsFailedRead, MovementLinesLostPartWayFailTheReport) {
  // Each output runs the same script in turn; the trace names the one whose check failed.
  for (const char* output : {"Archivo OUT/a", "Email OUT/e"}) {
    SCOPED_TRACE(output);
    auto run = run_failing("WinRptMVMdia",
                           std::string("set ?GLO:F_INICIAL 01.03.2024\nset ?GLO:F_FINAL 31.03.2024\naccept ?BUTTON1\n"
                                       "output ") +
                               output + "\npreview close\nclose\n",
                           {}, "MVM", "band", "band", "RPT:DETAIL", 5);
    // Both paths are passed whichever output ran. The name is that of the report, RptMVMdia, not
    // of the window the script opens.
    expect_failed(run, "RptMVMdia", {"OUT/a", "OUT/e"});
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, MovementsFailedRead, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::movements
