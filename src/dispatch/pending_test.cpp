// The pending requests from their launch window and list to their file and bands, on each engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/data/database.h"
#include "host/host_testing.h"

namespace dara::dispatch {
namespace {

using host::testing::written_statements;

class PendingRequests : public host::testing::ListingTest {
 protected:
  // The dispatch desk of the finished goods warehouse.
  static host::RunOptions desk() {
    host::RunOptions options;
    options.warehouse = "05";
    return options;
  }
  static std::string report(const std::string& output = "Pantalla x") {
    return "accept ?BUTTON2\noutput " + output + "\npreview close\nclose\n";
  }
  // A text range in `mode`, typed as values that are no request consecutives: each opens the
  // list, which the script leaves unanswered.
  static std::string range(const std::string& mode, const std::string& from, const std::string& to,
                           const std::string& output = "Pantalla x") {
    return "choose ?GLO:CLASIFICA " + mode + "\nset ?GLO:DESDE " + from + "\nset ?GLO:HASTA " + to + "\n" + report(output);
  }
  static std::string requests(const host::testing::RunResult& run) {
    std::vector<std::string> s = written_statements(run, "SELECT * FROM PAF ");
    return s.empty() ? "" : s.front();
  }
  static std::vector<std::string> column(const host::testing::RunResult& run, const std::string& band, size_t index) {
    std::vector<std::string> out = band_column(run, band, index);
    for (std::string& v : out) v = rt_clip(v);
    return out;
  }
  static std::string rt_clip(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

// By invoice: the requests of the user's store in distributor order, each request's pending lines;
// a request whose lines are none pending, a dispatched one, and those of another company or
// warehouse print nothing.
TEST_P(PendingRequests, ByInvoiceWritesThePendingLinesByteForByte) {
  auto run = this->run("WinRptPendient", range("Factura", "FP-0710", "FP-0717", "Archivo out/s"), desk());
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(requests(run),
            "SELECT * FROM PAF  WHERE (PAF.IDMEDICO BETWEEN 'FP-0710' AND 'FP-0717') AND PAF.COMPANIA = '01' AND "
            "PAF.BODEGA = '05' AND (PAF.TRAMITE = '5' OR PAF.TRAMITE = '4') ORDER BY PAF.IDCONTRATANTE, PAF.CNSPAF");
  EXPECT_EQ(written_statements(run, "SELECT * FROM PAFD "),
            (std::vector<std::string>{"SELECT * FROM PAFD WHERE PAFD.CNSPAF = 'D-000060' AND PAFD.ESTADO = '2'",
                                      "SELECT * FROM PAFD WHERE PAFD.CNSPAF = 'D-000067' AND PAFD.ESTADO = '2'",
                                      "SELECT * FROM PAFD WHERE PAFD.CNSPAF = 'D-000061' AND PAFD.ESTADO = '2'",
                                      "SELECT * FROM PAFD WHERE PAFD.CNSPAF = 'D-000062' AND PAFD.ESTADO = '2'",
                                      "SELECT * FROM PAFD WHERE PAFD.CNSPAF = 'D-000063' AND PAFD.ESTADO = '2'"}));
  std::vector<std::string> file = host::testing::lines(read("out/s.syt"));
  ASSERT_EQ(file.size(), 1u + 44 + 3 + 2 + 2);
  EXPECT_EQ(file[0], "ARTICULO|DESCRIPCION|PRESENTACION|CANTIDAD SOLICITADA|");
  EXPECT_EQ(file[1], cp1252("AGU-001|Aguardiente Norvadex Tradicional Botella 750 ml (Despacho)|Botella de vidrio 750 ml, caja x 12|     1.00|"));
  EXPECT_EQ(file[2], cp1252("AGU-002|Aguardiente Norvadex Sin Azúcar Botella 750 ml (Despacho)|Botella de vidrio 750 ml, caja x 12|     2.50|"));
  // AGU-004 is not pending; a code the warehouse does not keep prints blank.
  EXPECT_EQ(file[4], cp1252("AGU-005|Aguardiente Norvadex Sin Azúcar Tetra 1000 ml (Despacho)|Tetra Pak 1000 ml, caja x 12|     5.00|"));
  EXPECT_EQ(file[44], "ZZ15|||     4.50|");
  std::string tail;
  for (size_t i = 45; i < file.size(); ++i) tail += file[i] + "\n";
  EXPECT_EQ(tail, cp1252("RON-005|Ron Blanco Norvadex Botella 750 ml (Despacho)|Botella de vidrio 750 ml, caja x 12|    12.00|\n"
                         "RON-008|Ron Dorado Norvadex Botella 750 ml (Despacho)|Botella de vidrio 750 ml, caja x 12|     1.00|\n"
                         "AGU-001|Aguardiente Norvadex Tradicional Botella 750 ml (Despacho)|Botella de vidrio 750 ml, caja x 12|"
                         "     4.00|\n"
                         "RON-001|Ron Añejo Norvadex 3 Años Botella 750 ml (Despacho)|Botella de vidrio 750 ml, caja x 12|     2.50|\n"
                         "ZZ99|||     1.00|\n"
                         "RON-010|Ron Añejo Norvadex 3 Años Tetra 1000 ml (Despacho)|Tetra Pak 1000 ml, caja x 12|     3.00|\n"
                         "RON-011|Ron Añejo Norvadex 5 Años Estuche Regalo (Despacho)|Estuche regalo con dos copas|     5.00|\n"));
}

// A heading on each new guide number only: the two requests of G0711 share one, each request
// gets its spacer, and the long request's second page starts without a heading.
TEST_P(PendingRequests, TheHeadingPrintsWhereTheGuideNumberChangesAndNotOnAContinuedPage) {
  auto run = this->run("WinRptPendient", range("Nro de Guia", "G0710", "G0717"), desk());
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(requests(run),
            "SELECT * FROM PAF  WHERE (PAF.IDNAVEGACION BETWEEN 'G0710' AND 'G0717') AND PAF.COMPANIA = '01' AND "
            "PAF.BODEGA = '05' AND (PAF.TRAMITE = '5' OR PAF.TRAMITE = '4') ORDER BY PAF.IDCONTRATANTE, PAF.CNSPAF");
  auto headings = prints(run, "guide header");
  ASSERT_EQ(headings.size(), 3u);
  std::vector<int> pages;
  for (const auto& e : run.events("band"))
    if (e.value("band", "") == "guide header") pages.push_back(e.value("page", 0));
  EXPECT_EQ(pages[0], 1);
  EXPECT_GT(pages[1], 1) << "the long request runs past its first page";
  EXPECT_EQ(prints(run, "spacer").size(), 4u);
  // Warehouse, its name, the page, the date, the user, the time, then the request's data.
  EXPECT_EQ(rt_clip(headings[0][0]), "05");
  EXPECT_NE(rt_clip(headings[0][1]), "") << "the warehouse's name, fetched with the user's company";
  EXPECT_EQ(headings[0][2], "Pagina    1");
  EXPECT_EQ(column(run, "guide header", 6), (std::vector<std::string>{"G0710", "G0717", "G0711"}));
  EXPECT_EQ(column(run, "guide header", 7), (std::vector<std::string>{"P-0560", "P-0567", "P-0561"}));
  EXPECT_EQ(column(run, "guide header", 12), (std::vector<std::string>{"Distribuidora Licores del Pacífico", "",
                                                                      "Comercializadora Andina Ltda."}));
  EXPECT_EQ(column(run, "guide header", 10), (std::vector<std::string>{"VALE-G0710", "", "VALE-G0711"}));
}

TEST_P(PendingRequests, ByDistributorTheRequestsComeInDistributorOrder) {
  auto run = this->run("WinRptPendient", range("Distribuidor", "800", "900"), desk());
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(requests(run),
            "SELECT * FROM PAF  WHERE (PAF.IDCONTRATANTE BETWEEN '800' AND '900') AND PAF.COMPANIA = '01' AND "
            "PAF.BODEGA = '05' AND (PAF.TRAMITE = '5' OR PAF.TRAMITE = '4') ORDER BY PAF.IDCONTRATANTE, PAF.CNSPAF");
  // Not in guide-number order: G0717's distributor sorts between the other two.
  EXPECT_EQ(column(run, "guide header", 11), (std::vector<std::string>{"800123456", "800555000", "830555111"}));
  EXPECT_EQ(column(run, "guide header", 6), (std::vector<std::string>{"G0710", "G0717", "G0711"}));
}

TEST_P(PendingRequests, ByDateTheBoundsReachTheDatabaseYearDayMonthAndAStartFillsAnEmptyEnd) {
  struct Case {
    std::string dates;
    std::string between;
  } cases[] = {
      {"set ?GLO:F_D 2024-03-31\n", "CAST('2024-31-03' AS DATETIME) AND CAST('2024-31-03' AS DATETIME)"},
      {"set ?GLO:F_H 2024-03-31\nset ?GLO:F_D 2024-03-01\n",
       "CAST('2024-01-03' AS DATETIME) AND CAST('2024-31-03' AS DATETIME)"},
      {"accept ?BUTTON4\ncalendar 2024-03-31\n", "CAST('2024-31-03' AS DATETIME) AND CAST('2024-31-03' AS DATETIME)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dates);
    auto run = this->run("WinRptPendient", "choose ?GLO:CLASIFICA Fecha\n" + c.dates + report(), desk());
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(requests(run), "SELECT * FROM PAF  WHERE (PAF.F_PEDIDO BETWEEN " + c.between +
                                 ") AND PAF.COMPANIA = '01' AND PAF.BODEGA = '05' AND (PAF.TRAMITE = '5' OR "
                                 "PAF.TRAMITE = '4') ORDER BY PAF.IDCONTRATANTE, PAF.CNSPAF");
  }
  // The last day alone: the three requests with pending lines.
  auto run = this->run("WinRptPendient", "choose ?GLO:CLASIFICA Fecha\nset ?GLO:F_D 2024-03-31\n" + report(), desk());
  EXPECT_EQ(column(run, "guide header", 6), (std::vector<std::string>{"G0710", "G0717", "G0711"}));
}

// The lookups of the text modes: each takes its mode's field of the picked request.
TEST_P(PendingRequests, EachLookupTakesItsModesFieldOfThePickedRequest) {
  struct Case {
    std::string script;
    std::string between;
  } cases[] = {
      // A distributor code that is no consecutive opens the list; the pick fills both ends.
      {"choose ?GLO:CLASIFICA Distribuidor\nset ?GLO:DESDE 8\npick 1\n", "'800123456' AND '800123456'"},
      // An invoice typed as the end opens the list; the start keeps its value.
      {"choose ?GLO:CLASIFICA Factura\nset ?GLO:DESDE FP-0700\ncancel\nset ?GLO:HASTA x\npick 2\n",
       "'FP-0700' AND 'FP-0711'"},
      // The start's button fills an empty end whether or not a request was picked.
      {"set ?GLO:DESDE G0710\ncancel\naccept ?BUTTON4\ncancel\n", "'G0710' AND 'G0710'"},
      {"accept ?BUTTON4\npick 5\n", "'G0717' AND 'G0717'"},
      // The end's button takes the picked guide into the end alone.
      {"set ?GLO:DESDE D-000060\naccept ?BUTTON5\npick 2\n", "'D-000060' AND 'G0711'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    auto run = this->run("WinRptPendient", c.script + report(), desk());
    ASSERT_EQ(run.status, 0) << run.error;
    std::string statement = requests(run);
    EXPECT_NE(statement.find(" BETWEEN " + c.between + ")"), std::string::npos) << statement;
  }
}

TEST_P(PendingRequests, MissingRangeValuesShowTheMessageAndRunNothing) {
  for (const std::string& script : {std::string("accept ?BUTTON2\nclose\n"),
                                    std::string("choose ?GLO:CLASIFICA Fecha\nset ?GLO:F_H 2024-03-31\naccept ?BUTTON2\nclose\n"),
                                    std::string("choose ?GLO:CLASIFICA Fecha\nset ?GLO:F_D 2024-03-31\nset ?GLO:F_H \n"
                                                "accept ?BUTTON2\nclose\n"),
                                    std::string("choose ?GLO:CLASIFICA Factura\nset ?GLO:DESDE D-000060\nset ?GLO:HASTA \n"
                                                "accept ?BUTTON2\nclose\n")}) {
    SCOPED_TRACE(script);
    auto run = this->run("WinRptPendient", script, desk());
    ASSERT_EQ(run.status, 0) << run.error;
    auto messages = run.events("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].value("text", ""), "Debe Indicar Campos de Pantalla ");
    EXPECT_EQ(messages[0].value("caption", ""), "");
    EXPECT_TRUE(run.events("preview.open").empty());
  }
}

// The list: pending requests (states 4 and 5) of the user's company and warehouse only, with the
// distributor's name of the guide and the state's text, none for state 5.
TEST_P(PendingRequests, TheListShowsPendingRequestsOfTheUsersStoreWithNameAndState) {
  auto run = this->run("WinRptPendient", "accept ?BUTTON4\ncancel\nclose\n", desk());
  ASSERT_EQ(run.status, 0) << run.error;
  auto lists = run.events("selection");
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].value("procedure", ""), "Dara4:SlcPAFPendient");
  std::vector<std::string> rows;
  for (const auto& row : lists[0]["rows"]) rows.push_back(row.get<std::string>());
  ASSERT_GE(rows.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 5),
            (std::vector<std::string>{
                "05 | G0710 | P-0560 | FP-0710 | 800123456 | Distribuidora Licores del Pacífico | 31.03.2024 | VEN-07 | 4 | Pendiente",
                "05 | G0711 | P-0561 | FP-0711 | 830555111 | Comercializadora Andina Ltda. | 31.03.2024 | VEN-07 | 5 | ",
                "05 | G0711 | P-0562 | FP-0712 | 830555111 | Comercializadora Andina Ltda. | 31.03.2024 | VEN-07 | 4 | Pendiente",
                "05 | G0713 | P-0563 | FP-0713 | 860987654 | Licores y Vinos de la Sabana S.A. | 31.03.2024 | VEN-07 | 4 | Pendiente",
                "05 | G0717 | P-0567 | FP-0717 | 800555000 |  | 31.03.2024 | VEN-07 | 5 | "}));
  for (const std::string& row : rows) {
    EXPECT_EQ(row.rfind("05 | ", 0), 0u) << row;
    // G0715 is a request of another company, G0716 one of another warehouse.
    EXPECT_EQ(row.find("G0715"), std::string::npos) << row;
    EXPECT_EQ(row.find("G0716"), std::string::npos) << row;
    EXPECT_TRUE(row.find(" | 4 | Pendiente") != std::string::npos || (row.size() > 4 && row.substr(row.size() - 4) == "5 | "))
        << row;
  }
}

TEST_P(PendingRequests, TheListHoldsEveryPendingRequestOfTheUsersStoreAndNoOther) {
  // Eleven requests in states 4 and 5 in the desk's warehouse.
  auto run = this->run("WinRptPendient", "accept ?BUTTON4\npick 12\nclose\n", desk());
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.error.find("has 11 rows"), std::string::npos) << run.error;
}

// Started with a mode the window never gives, the report sends no statement and prints nothing.
TEST_P(PendingRequests, AnotherModeSendsNothing) {
  host::RunOptions options;
  options.sets = {{"GLO:CLASIFICA", "Otro"}, {"GLO:FILTRADO", "SELECT * FROM PAF"}};
  auto run = this->run("RptPAFPendient", "output Archivo out/s\npreview close\n", options);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_TRUE(written_statements(run, "SELECT * FROM PAF").empty());
  EXPECT_TRUE(prints(run, "line").empty());
  EXPECT_EQ(read("out/s.syt"), "ARTICULO|DESCRIPCION|PRESENTACION|CANTIDAD SOLICITADA|\r\n");
}

TEST_P(PendingRequests, TheExportGetsABlankRowPerPrintedLine) {
  auto run = this->run("WinRptPendient", "choose ?GLO:CLASIFICA Factura\nset ?GLO:DESDE FP-0710\nset ?GLO:HASTA FP-0717\n"
                                         "accept ?BUTTON2\noutput Pantalla x\npreview export ASCII\npreview close\nclose\n", desk());
  ASSERT_EQ(run.status, 0) << run.error;
  int calls = 0;
  for (const auto& call : run.events("call"))
    if (call.value("name", "") == "WINEXPEXCEL") {
      ++calls;
      EXPECT_EQ(call["args"][1], 44 + 3 + 2 + 2);
      EXPECT_EQ(call["args"][4], "Report the BDG");
    }
  EXPECT_EQ(calls, 1);
}

// A refused line statement shows the stop prompt, and the run fails whatever the answer: "Ignore"
// goes on with the next request, "Abort" ends the report as cancelled.
TEST_P(PendingRequests, ARefusedStatementShowsTheStopPrompt) {
  data::connection().execute("DROP TABLE PAFD");
  auto run = this->run("WinRptPendient", "set ?GLO:DESDE G0710\nset ?GLO:HASTA G0713\naccept ?BUTTON2\noutput Pantalla x\n"
                                         "answer Ignore\nanswer Ignore\nanswer Ignore\nanswer Ignore\npreview close\nclose\n",
                       desk());
  EXPECT_NE(run.status, 0);
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].value("icon", ""), "hand");
  EXPECT_TRUE(prints(run, "guide header").empty());

  run = this->run("WinRptPendient", "set ?GLO:DESDE G0710\nset ?GLO:HASTA G0713\naccept ?BUTTON2\noutput Pantalla x\n"
                                    "answer Abort\npreview close\nclose\n",
                  desk());
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.events("message").size(), 1u);
  EXPECT_EQ(written_statements(run, "SELECT * FROM PAFD ").size(), 1u) << "no request after the abort";
}

// The progress window's "Cancel" is looked at after each request and line read: the report ends
// as cancelled, nothing read after the press.
TEST_P(PendingRequests, CancelStopsTheRequestsBetweenRows) {
  auto whole = this->run("WinRptPendient", range("Factura", "FP-0710", "FP-0717"), desk());
  ASSERT_EQ(whole.status, 0) << whole.error;
  const size_t all = written_statements(whole, "SELECT * FROM PAFD ").size();
  ASSERT_GT(all, 1u);
  auto run = this->run("WinRptPendient",
                       "choose ?GLO:CLASIFICA Factura\nset ?GLO:DESDE FP-0710\nset ?GLO:HASTA FP-0717\naccept ?BUTTON2\n"
                       "output Pantalla x\nprogress cancel after 1\npreview close\nclose\n",
                       desk());
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_EQ(run.events("progress.cancel").size(), 1u);
  EXPECT_EQ(written_statements(run, "SELECT * FROM PAFD ").size(), 1u) << "the first request's lines only";
}

INSTANTIATE_TEST_SUITE_P(Engines, PendingRequests, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::dispatch
