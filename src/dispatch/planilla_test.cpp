// The load-control sheet: the split of a picking line, and the sheet from its launch window to its
// file and bands, on each engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "dispatch/planilla.h"
#include "platform/data/database.h"
#include "host/host_testing.h"

namespace dara::dispatch {
namespace {

using host::testing::written_statements;

TEST(CalculaEstibas, SplitsALineIntoPalletsBoxesAndLooseUnits) {
  struct Case {
    double quantity, per_pallet, per_box;
    double pallets, boxes, units;
  } cases[] = {
      {96, 48, 12, 2, 0, 0},   // whole pallets: no boxes, no units
      {130, 48, 12, 2, 2, 10},  // 33.999984 units left is 34, and 9.999996 loose units are 10
      {20, 48, 12, 0, 1, 8},
      {24, 48, 12, 0, 2, 0},   // whole boxes: no loose units
      {30, 0, 12, 0, 2, 6},    // no pallet size: the whole quantity goes on to the boxes
      {100, 48, 0, 2, 0, 4},   // no box size: the rest are loose units
      {7, 0, 0, 0, 0, 7},      // no packing numbers at all
      {0, 48, 12, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Estibas e;
    e.split(c.quantity, c.per_pallet, c.per_box, 12);
    EXPECT_EQ(e.estibas, c.pallets) << c.quantity << " by " << c.per_pallet << " and " << c.per_box;
    EXPECT_EQ(e.cajas, c.boxes) << c.quantity << " by " << c.per_pallet << " and " << c.per_box;
    EXPECT_EQ(e.unidades, c.units) << c.quantity << " by " << c.per_pallet << " and " << c.per_box;
  }
}

TEST(CalculaEstibas, TotalsRunOverTheLinesAndAZeroFactorAddsNoBoxes) {
  Estibas e;
  e.split(130, 48, 12, 12);
  e.split(20, 48, 12, 12);
  e.split(5, 0, 0, 0);
  EXPECT_EQ(e.total_estibas, 2);
  EXPECT_EQ(e.total_cajas_linea, 3);
  EXPECT_EQ(e.total_unidades, 10 + 8 + 5);
  EXPECT_DOUBLE_EQ(e.total_cajas, 130.0 / 12 + 20.0 / 12);
  // Each line starts from nothing, whatever the one before it left.
  EXPECT_EQ(e.unidades, 5);
  EXPECT_EQ(e.cajas, 0);
}

TEST(CalculaEstibas, APackingTextIsReadAsItsLeadingNumber) {
  struct Case {
    const char* text;
    double number;
  } cases[] = {{"48", 48}, {" 48X", 48}, {"12.5 u", 12.5}, {"", 0}, {"   ", 0}, {"CJ", 0}, {"X48", 0}, {".", 0}};
  for (const Case& c : cases) EXPECT_EQ(packing_number(c.text), c.number) << '"' << c.text << '"';
}

class LoadControlSheet : public host::testing::ListingTest {
 protected:
  // The dispatch desk of the finished goods warehouse.
  static host::RunOptions desk() {
    host::RunOptions options;
    options.warehouse = "05";
    return options;
  }
  // An order-number range typed into the window; the typed numbers are no request consecutives,
  // so each opens the request list, which the script leaves unanswered.
  static std::string by_order(const std::string& from, const std::string& to, const std::string& output) {
    return "set ?GLO:DESDE " + from + "\nset ?GLO:HASTA " + to + "\naccept ?BUTTON2\noutput " + output +
           "\npreview close\nclose\n";
  }
};

TEST_P(LoadControlSheet, SplitsEachPickingLineIntoTheDelimitedFileByteForByte) {
  auto run = this->run("WinRptPlanilla", by_order("P-0586", "P-0589", "Archivo out/p"), desk());
  ASSERT_EQ(run.status, 0) << run.error;
  // P-0588 has no picking lines; the two P-0589 are of another company and of another warehouse.
  EXPECT_EQ(read("out/p.syt"),
            cp1252("PRODUCTO|UBICACION|ESTIBAS|CAJAS|UNIDADES|\r\n"
                   "DSP-012  Ron Dorado Norvadex Botella 750 ml  Caja x 12|N2-C03|         0|         2|         6|\r\n"
                   "DSP-048  Aguardiente Norvadex Tradicional Botella 750 ml  Caja x 12, estiba de 4|N1-A01|"
                   "         2|         0|         0|\r\n"
                   "DSP-048  Aguardiente Norvadex Tradicional Botella 750 ml  Caja x 12, estiba de 4|N1-B07|"
                   "         2|         2|        10|\r\n"
                   "DSP-048  Aguardiente Norvadex Tradicional Botella 750 ml  Caja x 12, estiba de 4|N2-C03|"
                   "         0|         1|         8|\r\n"
                   "DSP-000  Ron Blanco Norvadex Garrafa 1750 ml  Unidad suelta|N1-A01|         0|         0|         7|\r\n"
                   "DSP-48X  Crema de Ron Norvadex Botella 750 ml  Caja x 12, estiba de 48|N1-B07|"
                   "         2|         0|         4|\r\n"
                   "|PT-MUELLE|         0|         0|         5|\r\n"));
  EXPECT_EQ(written_statements(run, "SELECT * FROM PAF "),
            (std::vector<std::string>{"SELECT * FROM PAF WHERE (PAF.PEDIDO BETWEEN 'P-0586' AND 'P-0589') AND "
                                      "PAF.COMPANIA = '01' AND PAF.BODEGA = '05' AND (PAF.TRAMITE = '2' OR "
                                      "PAF.TRAMITE = '5')"}));
  EXPECT_EQ(written_statements(run, "SELECT * FROM PAFM "),
            (std::vector<std::string>{"SELECT * FROM PAFM WHERE PAFM.CNSPAF = 'D-000086'",
                                      "SELECT * FROM PAFM WHERE PAFM.CNSPAF = 'D-000087'",
                                      "SELECT * FROM PAFM WHERE PAFM.CNSPAF = 'D-000088'"}));
  // On the page the product text shows what fits its box, 4396 thousandths of an inch wide.
  auto lines = prints(run, "line");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0][0], "DSP-012  Ron Dorado Norvadex Botella 750 ml  Caja x 12");
  EXPECT_EQ(lines[1][0], "DSP-048  Aguardiente Norvadex Tradicional Botella 750 ml  Caja x 12, e");
  EXPECT_EQ(lines[3][0], lines[1][0]) << "a product met again shows as it did";
  EXPECT_EQ(lines[4][0], "DSP-000  Ron Blanco Norvadex Garrafa 1750 ml  Unidad suelta");
  EXPECT_EQ(lines[6][0], "");
  // One heading and one closing per request with lines; the closing shows its own request's totals
  // (a commercial unit without conversion adds no boxes).
  auto headings = prints(run, "request header");
  ASSERT_EQ(headings.size(), 2u);
  EXPECT_EQ(headings[0][0], "30.03.2024");
  EXPECT_EQ(headings[0][1], "Distribuidora Licores del Pacífico");
  EXPECT_EQ(headings[0][2], "VCK-321");
  EXPECT_EQ(headings[0][3], "P-0586");
  EXPECT_TRUE(std::regex_match(headings[0][4], std::regex("(0[1-9]|1[0-2])-[0-5][0-9](AM|PM)"))) << headings[0][4];
  EXPECT_EQ(headings[1][3], "P-0587");
  auto closings = prints(run, "request footer");
  ASSERT_EQ(closings.size(), 2u);
  EXPECT_EQ(closings[0], (std::vector<std::string>{"      4.00", "      5.00", "     24.00", "     23.00"}));
  EXPECT_EQ(closings[1], (std::vector<std::string>{"      2.00", "      0.00", "     16.00", "      8.92"}));
}

TEST_P(LoadControlSheet, ByDateSendsTheDaysYearDayMonthInOrderNumberOrder) {
  auto run = this->run("WinRptPlanilla",
                       "choose ?GLO:CLASIFICA Fecha\naccept ?BUTTON4\ncalendar 2024-03-30\naccept ?BUTTON2\n"
                       "output Pantalla x\npreview close\nclose\n",
                       desk());
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(written_statements(run, "SELECT * FROM PAF "),
            (std::vector<std::string>{"SELECT * FROM PAF WHERE PAF.COMPANIA = '01' AND PAF.BODEGA = '05' AND "
                                      "(PAF.F_PEDIDO BETWEEN CAST('2024-30-03' AS DATETIME) AND CAST('2024-30-03' "
                                      "AS DATETIME)) AND (PAF.TRAMITE = '2' OR PAF.TRAMITE = '5') ORDER BY "
                                      "PAF.PEDIDO, PAF.CNSPAF"}));
  EXPECT_EQ(band_column(run, "request header", 3), (std::vector<std::string>{"P-0586", "P-0587"}));
  EXPECT_EQ(prints(run, "line").size(), 7u);
}

// The whole month's range: only dispatched requests of the user's company and warehouse, over
// several pages, each request following the one before it on the page.
TEST_P(LoadControlSheet, TheMonthRunsOverPagesWithoutABreakPerRequest) {
  auto run = this->run("WinRptPlanilla", by_order("P-0500", "P-0599", "MetaFile out/p"), desk());
  ASSERT_EQ(run.status, 0) << run.error;
  std::vector<std::string> orders = band_column(run, "request header", 3);
  ASSERT_GT(orders.size(), 4u);
  EXPECT_EQ(orders.front(), "P-0570");
  for (const char* never : {"P-0560", "P-0561", "P-0564", "P-0588", "P-0589"})
    EXPECT_EQ(std::count(orders.begin(), orders.end(), never), 0) << never;
  std::vector<std::string> pages = host::testing::lines(read("out/p.wsy"));
  ASSERT_GT(pages.size(), 3u);
  EXPECT_EQ(pages[0], "#REPORT,AT(94,52,8146,10938),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,292)");
  // 2125 + 292 per line + 729 a request on pages 10938 high: a page holds several requests.
  EXPECT_LT(pages.size() - 1, orders.size());
}

TEST_P(LoadControlSheet, OneEmptyEndOfTheOrderRangeShowsTheMessageAndRunsNothing) {
  for (const std::string& script : {std::string("set ?GLO:DESDE P-0586\naccept ?BUTTON2\nclose\n"),
                                    std::string("set ?GLO:HASTA P-0586\naccept ?BUTTON2\nclose\n")}) {
    auto run = this->run("WinRptPlanilla", script, desk());
    ASSERT_EQ(run.status, 0) << run.error;
    auto messages = run.events("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].value("text", ""), "Debe Indicar Campos de Pantalla ");
    EXPECT_TRUE(run.events("preview.open").empty());
    EXPECT_TRUE(written_statements(run, "SELECT * FROM PAF ").empty());
  }
}

TEST_P(LoadControlSheet, OpensInTheOrderModeWithTheDateEntriesHidden) {
  auto run = this->run("WinRptPlanilla", "close\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto opened = run.events("window.open");
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened[0].value("title", ""), "Informe Planilla Control Carge");
  bool f_d_hidden = false, desde_hidden = false;
  for (const auto& c : run.events("control")) {
    if (c.value("control", "") == "?GLO:F_D") f_d_hidden = c.value("change", "") == "hide";
    if (c.value("control", "") == "?GLO:DESDE") desde_hidden = c.value("change", "") == "hide";
  }
  EXPECT_TRUE(f_d_hidden);
  EXPECT_FALSE(desde_hidden);
}

// The list shows the dispatched requests (states 2 and 5) of the user's company and warehouse;
// a request picked there, for a typed order number that is no consecutive or from the "..."
// button, gives its order number back; an end already set keeps its value.
TEST_P(LoadControlSheet, TheListShowsDispatchedRequestsOfTheUsersStoreAndGivesTheOrderBack) {
  auto run = this->run("WinRptPlanilla",
                       "set ?GLO:HASTA zz\npick 2\naccept ?BUTTON4\npick 1\naccept ?BUTTON2\noutput Pantalla x\n"
                       "preview close\nclose\n",
                       desk());
  ASSERT_EQ(run.status, 0) << run.error;
  auto lists = run.events("selection");
  ASSERT_EQ(lists.size(), 2u);
  for (const auto& list : lists) {
    EXPECT_EQ(list.value("procedure", ""), "Dara4:SlcPlanilla");
    ASSERT_FALSE(list["rows"].empty());
    for (const auto& row : list["rows"]) {
      std::string text = row.get<std::string>();
      EXPECT_EQ(text.rfind("05 | ", 0), 0u) << text;
      EXPECT_TRUE(text.back() == '2' || text.back() == '5') << text;
      // P-0589 is a request of another company and one of another warehouse.
      EXPECT_EQ(text.find("G0704"), std::string::npos) << text;
      EXPECT_EQ(text.find("G0705"), std::string::npos) << text;
    }
    EXPECT_EQ(list["rows"][0].get<std::string>().rfind("05 | G0711 | P-0561 | ", 0), 0u) << list["rows"][0];
  }
  // Sixteen dispatched requests in the desk's warehouse, none of another company or warehouse.
  auto past = this->run("WinRptPlanilla", "accept ?BUTTON4\npick 17\nclose\n", desk());
  EXPECT_NE(past.status, 0);
  EXPECT_NE(past.error.find("has 16 rows"), std::string::npos) << past.error;
  EXPECT_EQ(written_statements(run, "SELECT * FROM PAF ").at(0).rfind(
                "SELECT * FROM PAF WHERE (PAF.PEDIDO BETWEEN 'P-0561' AND 'P-0564')", 0),
            0u);
}

// A refused picking-line statement shows the stop prompt, and the run fails whatever the answer:
// "Ignore" goes on with the next request, "Abort" ends the sheet as cancelled. Never a silently
// empty sheet.
TEST_P(LoadControlSheet, ARefusedStatementShowsTheStopPrompt) {
  data::connection().execute("DROP TABLE PAFM");
  const std::string range = "set ?GLO:DESDE P-0570\nset ?GLO:HASTA P-0572\naccept ?BUTTON2\noutput Archivo out/p\n";
  auto run = this->run("WinRptPlanilla", range + "answer Ignore\nanswer Ignore\nanswer Ignore\npreview close\nclose\n",
                       desk());
  EXPECT_NE(run.status, 0);
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].value("icon", ""), "hand");
  EXPECT_EQ(written_statements(run, "SELECT * FROM PAFM ").size(), 3u);
  EXPECT_TRUE(prints(run, "line").empty());

  run = this->run("WinRptPlanilla", range + "answer Abort\npreview close\nclose\n", desk());
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.events("message").size(), 1u);
  EXPECT_EQ(written_statements(run, "SELECT * FROM PAFM ").size(), 1u) << "no request after the abort";
}

INSTANTIATE_TEST_SUITE_P(Engines, LoadControlSheet, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::dispatch
