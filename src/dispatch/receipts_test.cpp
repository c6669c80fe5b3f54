// The finished-product receipts from their launch window and document list to the report's
// statements, bands and files, on each engine. The receipts of the demo are those of the
// quality-control warehouse (01/06).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/database.h"
#include "platform/host/host_testing.h"

namespace dara::dispatch {
namespace {

class Receipts : public host::testing::ListingTest {
 protected:
  host::testing::RunResult run_receipts(const std::string& procedure, const std::string& script) {
    host::RunOptions options;
    options.warehouse = "06";
    return this->run(procedure, script, options);
  }
  static std::vector<std::string> sent(const host::testing::RunResult& run, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : run.events("sql"))
      if (e.value("text", "").rfind(prefix, 0) == 0) out.push_back(e.value("text", ""));
    return out;
  }
  // Consecutives of existing documents typed into the window (no list opens).
  static std::string by_number(const std::string& from, const std::string& to, const std::string& output) {
    return "set ?GLO:DESDE " + from + "\nset ?GLO:HASTA " + to + "\naccept ?BUTTON2\noutput " + output +
           "\npreview close\nclose\n";
  }
};

// The whole file of consecutives 1001 to 1004: 1002 is of the unmarked type "03"; the others in
// date order (1003 of the 4th first); a missing article no line, a missing lot or none an empty
// location, a first location code the code table lacks a location beginning with a blank, texts
// cut at 80 and 20 characters.
std::string receipts_1001_to_1004() {
  std::string file =
      "FECHA|ARTICULO|UBICACION|CANTIDAD|CONSECUTIVO|\r\n"
      "04.03.2024|PT-WHI-18   Whisky Escocés Importado Edición Reserva Especial 18 Años   Estuche| RACK 8|        6.00|1003|\r\n"
      "04.03.2024|PT-AGU-375   Aguardiente Norvadex Tradicional Media 375 ml   Caja x 24|ZONA FRANCA DE PALMI|       24.00|1003|\r\n"
      "04.03.2024|PT-RON-750   Ron Añejo Norvadex 8 Años Botella 750 ml   Caja x 12||       12.00|1003|\r\n"
      "04.03.2024|PT-AGU-2000   Aguardiente Norvadex Sin Azúcar Garrafa 2000 ml   Caja x 6||       60.00|1003|\r\n"
      "05.03.2024|PT-RON-750   Ron Añejo Norvadex 8 Años Botella 750 ml   Caja x 12|NORTE RACK 7|      120.00|1001|\r\n"
      "05.03.2024|PT-AGU-375   Aguardiente Norvadex Tradicional Media 375 ml   Caja x 24|SUR PISO 1|       48.00|1001|\r\n"
      "05.03.2024|PT-AGU-2000   Aguardiente Norvadex Sin Azúcar Garrafa 2000 ml   Caja x 6|NORTE RACK 7|     1250.50|1001|\r\n";
  // Document 1004: forty lines over the four articles and their lots in turn, 10 more each time.
  const char* const lines[] = {
      "PT-RON-750   Ron Añejo Norvadex 8 Años Botella 750 ml   Caja x 12|NORTE RACK 7",
      "PT-AGU-375   Aguardiente Norvadex Tradicional Media 375 ml   Caja x 24|SUR PISO 1",
      "PT-WHI-18   Whisky Escocés Importado Edición Reserva Especial 18 Años   Estuche| RACK 8",
      "PT-AGU-2000   Aguardiente Norvadex Sin Azúcar Garrafa 2000 ml   Caja x 6|ZONA FRANCA DE PALMI",
  };
  for (int i = 0; i < 40; ++i) file += fmt::format("08.03.2024|{}|{:12.2f}|1004|\r\n", lines[i % 4], 10.0 + i * 5);
  return file;
}

TEST_P(Receipts, ByConsecutiveTheStatementsAndTheFileByteForByte) {
  auto run = run_receipts("WinRptBRPT", by_number("1001", "1004", "Archivo out/r"));
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(read("out/r.syt"), cp1252(receipts_1001_to_1004()));
  EXPECT_EQ(sent(run, "SELECT * FROM MVI "),
            (std::vector<std::string>{"SELECT * FROM MVI WHERE MVI.COMPANIA = '01' AND MVI.BODEGA = '06' AND "
                                      "(MVI.CNSMVI BETWEEN '1001' AND '1004')  ORDER BY MVI.F_TRANS"}));
  // The lines of the marked documents only, in the order read.
  EXPECT_EQ(sent(run, "SELECT * FROM MVM "),
            (std::vector<std::string>{
                "SELECT * FROM MVM WHERE MVM.COMPANIA = '01' AND MVM.BODEGA = '06' AND MVM.CNSMVI = '1003'",
                "SELECT * FROM MVM WHERE MVM.COMPANIA = '01' AND MVM.BODEGA = '06' AND MVM.CNSMVI = '1001'",
                "SELECT * FROM MVM WHERE MVM.COMPANIA = '01' AND MVM.BODEGA = '06' AND MVM.CNSMVI = '1004'"}));
  // The heading: the dispatching company and the warehouse's name, on each of the two pages.
  EXPECT_EQ(prints(run, "page header"),
            std::vector<std::vector<std::string>>(2, {"Licores del Valle Norvadex S.A.", "Control de Calidad"}));
}

TEST_P(Receipts, ByDateThroughTheCalendarsTheDatesAreYearDayMonth) {
  auto run = run_receipts("WinRptBRPT",
                          "choose ?GLO:CLASIFICA Fecha\naccept ?BUTTON4\ncalendar 2024-03-04\naccept ?BUTTON5\n"
                          "calendar 2024-03-08\naccept ?BUTTON2\noutput Archivo out/r\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(read("out/r.syt"), cp1252(receipts_1001_to_1004()));
  EXPECT_EQ(sent(run, "SELECT * FROM MVI "),
            (std::vector<std::string>{"SELECT * FROM MVI WHERE MVI.COMPANIA = '01' AND MVI.BODEGA = '06' AND "
                                      "(MVI.F_TRANS BETWEEN CAST('2024-04-03' AS DATETIME) AND CAST('2024-08-03' AS "
                                      "DATETIME)) ORDER BY MVI.F_TRANS"}));
}

TEST_P(Receipts, ARangeWithoutMarkedDocumentsWritesTheHeaderAlone) {
  // 1003 to 999 is empty (the consecutive 999 is no document: the list opens and is left); 1002
  // is a document of a type without the mark, which the entry accepts as it exists.
  for (const std::string& script : {std::string("set ?GLO:DESDE 1003\nset ?GLO:HASTA 999\ncancel\n"),
                                    std::string("set ?GLO:DESDE 1002\n")}) {
    SCOPED_TRACE(script);
    auto run = run_receipts("WinRptBRPT", script + "accept ?BUTTON2\noutput Archivo out/r\npreview close\nclose\n");
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(read("out/r.syt"), "FECHA|ARTICULO|UBICACION|CANTIDAD|CONSECUTIVO|\r\n");
    EXPECT_TRUE(prints(run, "line").empty());
  }
}

TEST_P(Receipts, PagesImagesAndAnExportRowPerPrintedLine) {
  auto run = run_receipts("WinRptBRPT", by_number("1001", "1004", "MetaFile out/r"));
  ASSERT_EQ(run.status, 0) << run.error;
  expect_page_images("out/r", "#REPORT,AT(115,2469,8302,7406),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(10,10,8167,208)", 2,
                     "CONTROL DE PRODUCTO TERMINADO");
  run = run_receipts("WinRptBRPT", "set ?GLO:DESDE 1001\nset ?GLO:HASTA 1004\naccept ?BUTTON2\noutput Pantalla x\n"
                                   "preview export ASCII\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  int calls = 0;
  for (const auto& call : run.events("call"))
    if (call.value("name", "") == "WINEXPEXCEL") {
      ++calls;
      EXPECT_EQ(call["args"][1], 47);
      EXPECT_EQ(call["args"][4], "Report the BDG");
    }
  EXPECT_EQ(calls, 1);
}

// The window's own date rule: a typed start never fills the end, and clearing the start clears
// it; the calendar's start fills an empty end. Each run starts in consecutive mode, bounds empty.
TEST_P(Receipts, TheStartDateRuleAndTheDefaults) {
  struct Case {
    const char* script;
    int lines;  // -1: the message, no report
  };
  const Case cases[] = {
      {"choose ?GLO:CLASIFICA Fecha\nset ?GLO:F_D 05.03.24\naccept ?BUTTON2\n", -1},
      {"choose ?GLO:CLASIFICA Fecha\nset ?GLO:F_D 05.03.24\nset ?GLO:F_H 08.03.24\nset ?GLO:F_D \nset ?GLO:F_D 04.03.24\n"
       "accept ?BUTTON2\n",
       -1},
      {"choose ?GLO:CLASIFICA Fecha\nset ?GLO:F_D 05.03.24\nset ?GLO:F_H 08.03.24\naccept ?BUTTON2\n", 3 + 40},
      {"choose ?GLO:CLASIFICA Fecha\naccept ?BUTTON4\ncalendar 2024-03-04\naccept ?BUTTON2\n", 4},
      // The values of the last run are gone; the other mode's bounds are not checked.
      {"accept ?BUTTON2\n", -1},
      {"set ?GLO:DESDE 1001\nset ?GLO:HASTA 1001\nchoose ?GLO:CLASIFICA Fecha\nchoose ?GLO:CLASIFICA Consecutivo\n"
       "accept ?BUTTON2\n",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string tail = c.lines < 0 ? "close\n" : "output Pantalla x\npreview close\nclose\n";
    auto run = run_receipts("WinRptBRPT", c.script + tail);
    ASSERT_EQ(run.status, 0) << run.error;
    if (c.lines < 0) {
      auto messages = run.events("message");
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].value("text", ""), "Debe Indicar Campos de Pantalla ");
      EXPECT_EQ(messages[0].value("icon", ""), "exclamation");
      EXPECT_TRUE(focused(run, "?BUTTON2"));
      EXPECT_TRUE(run.events("preview.open").empty());
    } else {
      EXPECT_EQ(prints(run, "line").size(), static_cast<size_t>(c.lines));
    }
  }
}

TEST_P(Receipts, TheDocumentListShowsMarkedDocumentsAndTheLinesOfTheHighlightedOne) {
  // A typed consecutive that is no document opens the list: the user's warehouse's documents of
  // marked types (not 1002, nor 1001 of warehouse 07); the lines follow the highlight; the pick
  // fills both ends.
  auto run = run_receipts("WinRptBRPT",
                          "set ?GLO:DESDE 77\nchoose ?LIST 01 | 06 | 1003 | 2024 | 03 | 05 | 04.03.2024\npick 2\n"
                          "accept ?BUTTON2\noutput Pantalla x\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto opened = run.events("selection");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].value("procedure", ""), "Dara4:SlcMVM");
  EXPECT_EQ(opened[0]["rows"].get<std::vector<std::string>>(),
            (std::vector<std::string>{"01 | 06 | 1001 | 2024 | 03 | 04 | 05.03.2024", "01 | 06 | 1003 | 2024 | 03 | 05 | 04.03.2024",
                                      "01 | 06 | 1004 | 2024 | 03 | 04 | 08.03.2024"}));
  auto lines = run.events("selection.lines");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["rows"].get<std::vector<std::string>>(),
            (std::vector<std::string>{"01 | 06 | 1001 | 04 | 05.03.24 | PT-RON-750", "01 | 06 | 1001 | 04 | 05.03.24 | PT-AGU-375",
                                      "01 | 06 | 1001 | 04 | 05.03.24 | PT-AGU-2000"}));
  EXPECT_EQ(lines[1].value("row", 0), 2);
  auto second = lines[1]["rows"].get<std::vector<std::string>>();
  ASSERT_EQ(second.size(), 5u) << "the line of a missing article is listed";
  EXPECT_EQ(second[1], "01 | 06 | 1003 | 05 | 04.03.24 | PT-NOEXISTE");
  EXPECT_EQ(run.events("selection.close").at(0).value("picked", 0), 2);
  EXPECT_TRUE(focused(run, "?LIST"));
  EXPECT_EQ(sent(run, "SELECT * FROM MVI ").back(),
            "SELECT * FROM MVI WHERE MVI.COMPANIA = '01' AND MVI.BODEGA = '06' AND (MVI.CNSMVI BETWEEN '1003' AND '1003')  "
            "ORDER BY MVI.F_TRANS");

  // A user of warehouse 07 sees its own document only; "Salir" leaves the typed text and the focus
  // on the entry.
  host::RunOptions other;
  other.warehouse = "07";
  run = this->run("WinRptBRPT", "set ?GLO:DESDE 1002\naccept ?Close\naccept ?BUTTON2\nclose\n", other);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.events("selection").at(0)["rows"].get<std::vector<std::string>>(),
            (std::vector<std::string>{"01 | 07 | 1001 | 2024 | 03 | 04 | 05.03.2024"}));
  EXPECT_TRUE(focused(run, "?GLO:DESDE"));
  EXPECT_EQ(run.events("message").size(), 1u) << "the end is still empty";
}

INSTANTIATE_TEST_SUITE_P(Engines, Receipts, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::dispatch
