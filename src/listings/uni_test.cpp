// The warehouse units listing from its launch window to its files, on each engine.
#include "host/host_testing.h"

namespace dara::listings {
namespace {

class WarehouseUnitsListing : public host::testing::ListingTest {};

TEST_P(WarehouseUnitsListing, RangesOfCodesWriteTheDelimitedFileByteForByte) {
  struct Case {
    const char* from;
    const char* to;
    const char* classification;
    std::string lines;
  };
  const std::string bot = "BOT|Botella|\r\n", caja = "CAJA|Caja|\r\n", gal = cp1252("GAL|Galón|\r\n"),
                    gr = "GR|Gramo|\r\n";
  const Case cases[] = {
      {"GAL", "GR", "Codigo", repeated(gal, 5) + repeated(gr, 4)},
      // The range is on the code also when the order is by name.
      {"CAJA", "GR", "Descripcion", repeated(caja, 5) + repeated(gal, 5) + repeated(gr, 4)},
      // A quote in a bound is part of the text compared: "BOT'" comes after "BOT".
      {"BOT'", "CAJA", "Codigo", repeated(caja, 5)},
      {"BOT", "BOT", "Codigo", repeated(bot, 5)},
  };
  for (const Case& c : cases) {
    auto run = this->run("WinRptUNI", range_report("Archivo OUT/uni", c.classification),
                         {.sets = {{"GLO:DESDE", c.from}, {"GLO:HASTA", c.to}}});
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(read("OUT/uni.syt"), "UNIDAD|DESCRIPCION|\r\n" + c.lines) << c.from << ".." << c.to;
    for (const auto& sql : run.events("sql")) EXPECT_EQ(sql.value("sent", "").find("BOT'"), std::string::npos);
  }
}

TEST_P(WarehouseUnitsListing, PagesAreStampedImagesWhoseHeadingsShowTheRecordThatOpensThem) {
  auto run = this->run("WinRptUNI", report("MetaFile OUT/uni"));
  ASSERT_EQ(run.status, 0) << run.error;
  expect_page_images("OUT/uni", "#REPORT,AT(115,1240,8125,8438),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,240)", 2,
                     "Unidades");
  // Page 1 opens with the barrel of the plant; page 2 with the 36th unit in code order, the
  // millilitre of the northern depot of the second company.
  EXPECT_EQ(heading_stores(run), (std::vector<std::string>{"01/01", "02/01"}));
  auto details = prints(run, "detail");
  ASSERT_EQ(details.size(), 48u) << "every unit of both companies";
  EXPECT_EQ(details[35], (std::vector<std::string>{"ML", "Mililitro"}));
  EXPECT_EQ(last_values(run, "page footer"), (std::vector<std::string>{"35", "48"})) << "a running count";
  auto previews = run.events("preview.open");
  ASSERT_EQ(previews.size(), 1u);
  EXPECT_EQ(previews[0].value("pages", 0), 2);
}

TEST_P(WarehouseUnitsListing, LookupsPickFetchAndKeepWhatWasTyped) {
  // "ZZZ" is no unit: the list opens and its second unit (the plant's bottle) is picked; Hasta
  // takes it. "CAJAS" is then found by its first four letters, in the picked unit's warehouse,
  // without a list, and stays as typed.
  auto run = this->run("WinRptUNI",
                       "set ?GLO:TODAS_CUE 1\nset ?glo:desde ZZZ\npick 2\nset ?glo:hasta CAJAS\n" + report("Archivo OUT/u"));
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(lists_opened(run, "TOSK1:BRWUNI"), 1);
  EXPECT_EQ(read("OUT/u.syt"), "UNIDAD|DESCRIPCION|\r\n" + repeated("BOT|Botella|\r\n", 5) + repeated("CAJA|Caja|\r\n", 5));
}

TEST_P(WarehouseUnitsListing, ACancelledListKeepsTheTypedBoundAndAnEmptyBoundStopsTheReport) {
  auto run = this->run("WinRptUNI", "set ?GLO:TODAS_CUE 1\nset ?glo:desde QQ\ncancel\naccept ?Button2\nclose\n",
                       {.sets = {{"GLO:HASTA", ""}}});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_TRUE(focused(run, "?glo:desde"));
  // Hasta did not take the cancelled Desde.
  expect_refusal(run, "Debe Indicar Campos de Pantalla ", "", "?CallLookup");
}

TEST_P(WarehouseUnitsListing, AnEmptyViewLeavesAnEmptyFile) {
  auto run = this->run("WinRptUNI", range_report("Archivo OUT/none"), {.sets = {{"GLO:DESDE", "X"}, {"GLO:HASTA", "Y"}}});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_TRUE(exists("OUT/none.syt"));
  EXPECT_EQ(read("OUT/none.syt"), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, WarehouseUnitsListing, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::listings
