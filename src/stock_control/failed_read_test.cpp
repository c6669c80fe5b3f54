// The reorder-point report whose articles the database fails part-way fails the run.
#include "host/failed_read_testing.h"
#include "platform/runtime/datetime.h"

namespace dara::stock_control {
namespace {

class StockControlFailedRead : public host::testing::FailedReadTest {};

TEST_P(StockControlFailedRead, ArticlesLostPartWayFailTheReport) {
  host::RunOptions options;
  // The report runs without its window, so the filter and the order are set here. The empty
  // GLO:ORDENPORE keeps the articles at article level, with no PORA or PORE statement.
  options.sets = {{"GLO:FILTRADO", "ART.COMPANIA = '01'"},
                  {"GLO:ORDEN", "ART.COMPANIA,ART.BODEGA,ART.ARTICULO"},
                  {"GLO:ORDENPORE", ""},
                  {"GLO:FILTRADOPORE", ""},
                  {"GLO:F_D", std::to_string(rt::day_number(2025, 3, 15))}};
  // The failure is checked once per kind of output; the trace names the one that broke.
  for (const char* output : {"Archivo OUT/a", "Email OUT/e"}) {
    SCOPED_TRACE(output);
    auto run = run_failing("RptARTctlpp", std::string("output ") + output + "\npreview close\n", options, "ART",
                           "call", "name", "VEREXIST", 6);
    // Both output names are handed over in either pass.
    expect_failed(run, "RptARTctlpp", {"OUT/a", "OUT/e"});
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, StockControlFailedRead, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::stock_control
