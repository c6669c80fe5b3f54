// The packing units listing from its launch window to its files, on each engine.
#include "host/host_testing.h"

namespace dara::listings {
namespace {

class PackingUnitsListing : public host::testing::ListingTest {};

TEST_P(PackingUnitsListing, TheDelimitedFileHasTwoHeaderLinesAndWholeNames) {
  // Both ends of the range are included: the file holds the records of GUAC as well as those of
  // IBC.
  auto run = this->run("WinRptUEP", range_report("Archivo OUT/uep"), {.sets = {{"GLO:DESDE", "GUAC"}, {"GLO:HASTA", "IBC"}}});
  ASSERT_EQ(run.status, 0) << run.error;
  // A name of twenty characters is written whole.
  EXPECT_EQ(read("OUT/uep.syt"), cp1252("Unidad,Descripción\r\n") + "UNIDADES|DESCRIPCION\r\n" +
                                     repeated("GUAC|Guacal de madera|\r\n", 5) +
                                     repeated("IBC|Contenedor IBC 1000L|\r\n", 5));
  // Five GUAC lines take indexes 0 to 4, so index 5 is the first IBC line. Its name fills the
  // column's "@s20" exactly.
  EXPECT_EQ(prints(run, "detail")[5], (std::vector<std::string>{"IBC", "Contenedor IBC 1000L"}));

  // No code lies between X and Y, so the report runs without records and must still succeed,
  // leaving an empty file.
  auto empty = this->run("WinRptUEP", range_report("Archivo OUT/none"), {.sets = {{"GLO:DESDE", "X"}, {"GLO:HASTA", "Y"}}});
  ASSERT_EQ(empty.status, 0) << empty.error;
  EXPECT_TRUE(exists("OUT/none.syt"));
  EXPECT_EQ(read("OUT/none.syt"), "") << "no record, no header lines";
}

TEST_P(PackingUnitsListing, PagesAreStampedImagesWhoseHeadingsShowTheRecordThatOpensThem) {
  auto run = this->run("WinRptUEP", report("MetaFile OUT/uep"));
  ASSERT_EQ(run.status, 0) << run.error;
  expect_page_images("OUT/uep", "#REPORT,AT(271,1271,7833,8885),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(10,,8115,240)", 2,
                     "Unidades  de Empaque");
  // One entry per page, company then warehouse: the second page opens with a record of warehouse
  // 05.
  EXPECT_EQ(heading_stores(run), (std::vector<std::string>{"01/01", "01/05"}));
  // The count runs on across pages. An area 8885 high holds 37 detail lines of 240 (8880), which
  // leaves 13 of the 50 for the second page.
  EXPECT_EQ(last_values(run, "page footer"), (std::vector<std::string>{"37", "50"}));
}

TEST_P(PackingUnitsListing, TheExportHandsOverItsOptionsWithoutRows) {
  auto run = this->run("WinRptUEP", "accept ?Button2\noutput Pantalla x\npreview export XML\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(prints(run, "detail").size(), 50u);
  std::vector<trace::Event> calls;
  for (const auto& c : run.events("call"))
    if (c.value("name", "") == "WINEXPEXCEL") calls.push_back(c);
  ASSERT_EQ(calls.size(), 1u);
  // All 50 lines were printed, yet the export receives none, because this listing does not capture
  // export rows.
  EXPECT_EQ(calls[0]["args"][1], 0) << "no data rows";
  EXPECT_EQ(calls[0]["args"][4], "Report the UEP");
}

INSTANTIATE_TEST_SUITE_P(Engines, PackingUnitsListing, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::listings
