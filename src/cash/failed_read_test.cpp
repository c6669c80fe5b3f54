// The cash payments report whose payments the database fails part-way fails the run.
#include "host/failed_read_testing.h"

namespace dara::cash {
namespace {

// The fixture adds nothing of its own; the name only groups these tests for the engine list below.
class CashFailedRead : public host::testing::FailedReadTest {};

TEST_P(CashFailedRead, PaymentsLostPartWayFailTheReport) {
  for (const char* output : {"Archivo OUT/a", "Email OUT/e"}) {
    SCOPED_TRACE(output);
    auto run = run_failing("WinRptFAF",
                           std::string("accept ?BUTTON2\ncalendar 2024-03-05\naccept ?BUTTON3\ncalendar 2024-03-07\n"
                                       "accept ?BUTTON4\noutput ") +
                               output + "\npreview close\nclose\n",
                           {}, "FAF", "sql", "text", "SELECT * FROM FAIJ", 3);
    // Both paths are passed on each turn of the loop, although a turn writes to one of them, so a
    // new output must be added to both lists.
    expect_failed(run, "RptFAF", {"OUT/a", "OUT/e"});
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, CashFailedRead, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::cash
