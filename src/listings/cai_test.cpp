// The inventory calendar listing from its launch window to its files, on each engine.
#include "host/host_testing.h"
#include "platform/runtime/variable.h"

namespace dara::listings {
namespace {

class CalendarListing : public host::testing::ListingTest {
 protected:
  static std::string header() { return cp1252("AÑO|MES|DESCRIPCION|FECHA INICIAL|FECHA FINAL|\r\n"); }
};

TEST_P(CalendarListing, ARangePickedAndTypedListsItsMonthsOfEachYear) {
  // "2025" with an empty buffer finds no period: the list opens and its third period (March 2024)
  // becomes the first period and, the last being empty, the last too. The last year typed is then
  // found in the buffer's warehouse, and so is its month.
  auto run = this->run("WinRptCAI",
                       "set ?GLO:TODAS_CUE 1\nset ?GLO:ANO 2025\npick 3\nset ?glo:ano_final 2025\nset ?glo:mes_final 06\n" +
                           report("Archivo OUT/cai"),
                       {.sets = {{"GLO:ANO_FINAL", ""}}});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(lists_opened(run, "TOSK1:SLCCAIG"), 1);
  EXPECT_EQ(read("OUT/cai.syt"),
            header() +
                "2024|03|Marzo 2024|01/03/24|31/03/24|\r\n2024|04|Abril 2024|01/04/24|30/04/24|\r\n"
                "2024|05|Mayo 2024|01/05/24|31/05/24|\r\n2024|06|Junio 2024|01/06/24|30/06/24|\r\n"
                "2025|03|Marzo 2025|01/03/25|31/03/25|\r\n2025|04|Abril 2025|01/04/25|30/04/25|\r\n"
                "2025|05|Mayo 2025|01/05/25|31/05/25|\r\n2025|06|Junio 2025|01/06/25|30/06/25|\r\n");
  EXPECT_EQ(prints(run, "detail")[0], (std::vector<std::string>{"2024", "03", "Marzo 2024", "01.03.24", "31.03.24"}));
}

TEST_P(CalendarListing, YearsAndMonthsAreComparedEachOnItsOwn) {
  struct Case {
    const char *ano, *mes, *ano_final, *mes_final;
    std::string lines;
  };
  const Case cases[] = {
      // No month is both at least "11" and at most "02".
      {"2024", "11", "2025", "02", ""},
      // An empty first month lets every month pass the lower bound ...
      {"2025", "", "2025", "02", "2025|01|Enero 2025|01/01/25|31/01/25|\r\n2025|02|Febrero 2025|01/02/25|28/02/25|\r\n"},
      // ... an empty last month lets none pass the upper one.
      {"2025", "01", "2025", "", ""},
  };
  for (const Case& c : cases) {
    auto run = this->run("WinRptCAI", "set ?GLO:TODAS_CUE 1\n" + report("Archivo OUT/cai"),
                         {.sets = {{"GLO:ANO", c.ano}, {"GLO:MES", c.mes}, {"GLO:ANO_FINAL", c.ano_final},
                                   {"GLO:MES_FINAL", c.mes_final}}});
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(read("OUT/cai.syt"), c.lines.empty() ? "" : header() + c.lines) << c.ano << c.mes << "-" << c.ano_final << c.mes_final;
  }
  // The filter names the bound variables; no typed value is in it.
  const Var* filter = find_variable("GLO:FILTRADO");
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->text(),
            "UPPER(CAI:COMPANIA) = UPPER(glo:ciausr) AND UPPER(CAI:BODEGA) = UPPER(glo:bodega) AND UPPER(CAI:ANO) >= "
            "UPPER(glo:ano) and Upper(CAI:MES) >=  Upper(glo:mes) AND UPPER(CAI:ANO) <= UPPER(glo:ano_final) and "
            "Upper(CAI:MES) <=  Upper(glo:mes_final)");
  EXPECT_EQ(filter->text().size(), 243u);
}

TEST_P(CalendarListing, WithoutARangeEveryPeriodOfTheUsersWarehouseOverTwoPages) {
  auto run = this->run("WinRptCAI", report("MetaFile OUT/cai"), {.warehouse = "05"});
  ASSERT_EQ(run.status, 0) << run.error;
  expect_page_images("OUT/cai", "#REPORT,AT(271,1240,7958,8604),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,260)", 2,
                     "Calendario de Inventarios");
  auto details = prints(run, "detail");
  ASSERT_EQ(details.size(), 36u) << "three years of the finished goods warehouse, no other";
  EXPECT_EQ(details.front()[2], "Enero 2024");
  EXPECT_EQ(details.back()[2], "Diciembre 2026");
  EXPECT_EQ(heading_stores(run), (std::vector<std::string>{"01/05", "01/05"}));
  EXPECT_EQ(last_values(run, "page footer"), (std::vector<std::string>{"33", "36"}));
}

TEST_P(CalendarListing, ARangeWithoutItsLastYearShowsTheMessage) {
  auto run = this->run("WinRptCAI", "set ?GLO:TODAS_CUE 1\naccept ?Button2\nclose\n",
                       {.sets = {{"GLO:ANO", "2025"}, {"GLO:ANO_FINAL", ""}}});
  ASSERT_EQ(run.status, 0) << run.error;
  expect_refusal(run, "Debe Indicar los Periodos de Inventarios ", "Error", "?CallLookup:2");
}

INSTANTIATE_TEST_SUITE_P(Engines, CalendarListing, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::listings
