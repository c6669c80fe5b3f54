// The commercial units listing from its launch window to its files, on each engine.
#include "host/host_testing.h"

namespace dara::listings {
namespace {

class CommercialUnitsListing : public host::testing::ListingTest {};

TEST_P(CommercialUnitsListing, EachLineNamesItsWarehouseUnitOrLeavesItBlank) {
  struct Case {
    const char* from;
    const char* to;
    std::string lines;
  };
  // The roll of a thousand is sold in every store, but only the plant and the finished goods
  // warehouse count in rolls; the pound has no warehouse unit at all.
  const Case cases[] = {
      {"LIBR", "LIBR", "LB||LIBR|Libra|\r\n"},
      {"MEDI", "SIX",
       repeated("BOT|Botella|MEDI|Media caja x 6|\r\n", 5) +
           "ROLL|Rollo|RL1K|Rollo x 1000|\r\nROLL||RL1K|Rollo x 1000|\r\nROLL|Rollo|RL1K|Rollo x 1000|\r\n"
           "ROLL||RL1K|Rollo x 1000|\r\nROLL||RL1K|Rollo x 1000|\r\n" +
           repeated("BOT|Botella|SIX|Six pack|\r\n", 5)},
  };
  for (const Case& c : cases) {
    auto run = this->run("WinRptUNC", range_report("Archivo OUT/unc"), {.sets = {{"GLO:DESDE", c.from}, {"GLO:HASTA", c.to}}});
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(read("OUT/unc.syt"), "UNIDAD|NOMBRE UNIDAD|UNIDAD COMERCIAL|DESCRIPCION UNICOMERCIAL|\r\n" + c.lines) << c.from;
  }
}

TEST_P(CommercialUnitsListing, PagesAreStampedImagesWhoseHeadingsShowTheRecordThatOpensThem) {
  auto run = this->run("WinRptUNC", report("MetaFile OUT/unc"));
  ASSERT_EQ(run.status, 0) << run.error;
  expect_page_images("OUT/unc", "#REPORT,AT(271,1240,7958,8604),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,240)", 2,
                     "Unidades Comerciales");
  // By commercial unit code alone, so the units of the stores interleave: the 36th, which opens
  // page 2, is the half case of the coast depot.
  EXPECT_EQ(heading_stores(run), (std::vector<std::string>{"01/01", "02/03"}));
  EXPECT_EQ(prints(run, "detail")[35], (std::vector<std::string>{"BOT", "Botella", "MEDI", "Media caja x 6"}));
  EXPECT_EQ(last_values(run, "page footer"), (std::vector<std::string>{"35", "51"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, CommercialUnitsListing, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::listings
