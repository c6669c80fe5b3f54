// The shelves listing from its launch window to its files, on each engine.
#include <fmt/format.h>

#include "platform/data/database.h"
#include "host/host_testing.h"
#include "platform/runtime/text.h"

namespace dara::listings {
namespace {

class ShelvesListing : public host::testing::ListingTest {};

TEST_P(ShelvesListing, ARangeOfCodesInNameOrderWritesTheDelimitedFileByteForByte) {
  auto run = this->run("WinRptETN", range_report("Archivo OUT/etn", "Descripcion"),
                       {.sets = {{"GLO:DESDE", "01"}, {"GLO:HASTA", "03"}}});
  ASSERT_EQ(run.status, 0) << run.error;
  // The plant's three stores name their shelves alike, the two depots otherwise.
  EXPECT_EQ(read("OUT/etn.syt"),
            "ESTANTE|DESCRIPCION|\r\n" + repeated(cp1252("01|Estantería A - Rones|\r\n"), 3) +
                repeated(cp1252("02|Estantería B - Aguardientes|\r\n"), 3) +
                repeated(cp1252("03|Estantería C - Vinos|\r\n"), 3) + repeated("03|Jaula de Licores Finos|\r\n", 2) +
                repeated("02|Rack Despacho|\r\n", 2) + repeated(cp1252("01|Rack Recepción|\r\n"), 2));
}

TEST_P(ShelvesListing, EachPageHeadingNamesTheWarehouseOfTheShelfThatOpensThePage) {
  auto run = this->run("WinRptETN", report("MetaFile OUT/etn"));
  ASSERT_EQ(run.status, 0) << run.error;
  expect_page_images("OUT/etn", "#REPORT,AT(115,1250,8125,8479),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,240)", 2,
                     "Estantes");
  // Every shelf of every company and warehouse by code: the 35 shelves 01 to 07 fill page 1, which
  // a shelf of the plant opens; page 2 opens with the one shelf of a warehouse BDG does not hold.
  EXPECT_EQ(heading_stores(run), (std::vector<std::string>{"01/01", "01/99"}));
  EXPECT_EQ(last_values(run, "page header"), (std::vector<std::string>{"Bodega Central Destilería", ""}))
      << "the warehouse's name";
  EXPECT_EQ(prints(run, "detail")[35], (std::vector<std::string>{"08", "Estantería sin Bodega"}));
  EXPECT_EQ(last_values(run, "page footer"), (std::vector<std::string>{"35", "42"}));
  EXPECT_EQ(run.events("preview.open").size(), 1u);
}

// The footer's field is two characters wide; cut to it, a count of 102 would read "10".
TEST_P(ShelvesListing, TheFooterCountShowsEveryDigit) {
  // Sixty more shelves, ten in each of six more depots of the second company.
  std::vector<std::vector<sql::Param>> rows;
  auto text = [](std::string s) { return sql::Param{Value(std::move(s)), sql::Type::Text}; };
  for (int i = 0; i < 60; ++i)
    rows.push_back({text("02"), text(fmt::format("{}", 10 + i / 10)), text(fmt::format("Z{}", i % 10)), text("Estiba")});
  const std::vector<std::string> columns{"COMPANIA", "BODEGA", "ESTANTE", "DESCRIPCION"};
  data::connection().insert_rows("ETN", columns, rows);
  auto run = this->run("WinRptETN", report("Pantalla OUT/etn"));
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(last_values(run, "page footer"), (std::vector<std::string>{"35", "70", "102"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, ShelvesListing, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::listings
