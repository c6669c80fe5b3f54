// The dispatch guides of a day whose requests the database fails part-way fail the run.
#include "host/failed_read_testing.h"

namespace dara::dispatch {
namespace {

class DispatchFailedRead : public host::testing::FailedReadTest {};

TEST_P(DispatchFailedRead, RequestsLostPartWayFailTheGuides) {
  for (const char* output : {"Archivo OUT/a", "Email OUT/e"}) {
    SCOPED_TRACE(output);
    auto run = run_failing("WinRptGuias",
                           std::string("choose ?GLO:CLASIFICA Fecha\naccept ?BUTTON4\ncalendar 2024-03-05\n"
                                       "accept ?BUTTON2\noutput ") +
                               output + "\npreview close\nclose\n",
                           {}, "PAF", "band", "band", "heading", 1);
    expect_failed(run, "RptGuias", {"OUT/a", "OUT/e"});
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, DispatchFailedRead, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::dispatch
