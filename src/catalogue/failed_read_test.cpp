// A price catalogue whose rows the database fails part-way fails the run.
#include "host/failed_read_testing.h"

namespace dara::catalogue {
namespace {

// Runs the RptLIPART report once per output kind on each engine, with filter and order preset, and
// checks that a failing read ends in a failed run.
class CatalogueFailedRead : public host::testing::FailedReadTest {};

// One run asks for a single output, yet both names go to the check each time; SCOPED_TRACE tells
// which pass broke.
TEST_P(CatalogueFailedRead, PriceRowsLostPartWayFailTheReport) {
  host::RunOptions options;
  options.sets = {{"GLO:FILTRADO", "RLP.COMPANIA = '01'"}, {"GLO:ORDEN", "ART.ARTICULO"}};
  for (const char* output : {"Archivo OUT/a", "Email OUT/e"}) {
    SCOPED_TRACE(output);
    auto run = run_failing("RptLIPART", std::string("output ") + output + "\npreview close\n", options, "RLP", "band",
                           "band", "RPT:DETAIL", 5);
    expect_failed(run, "RptLIPART", {"OUT/a", "OUT/e"});
  }
}

// TEST_P bodies run only through an instantiation like this one.
INSTANTIATE_TEST_SUITE_P(Engines, CatalogueFailedRead, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::catalogue
