// The finished-product receipts from their launch window and document list to the report's
// statements, bands and files, on each engine. The receipts of the demo are those of the
// finished goods warehouse (01/05) in March 2027.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/database.h"
#include "platform/sql/sql.h"
#include "host/host_testing.h"

namespace dara::dispatch {
namespace {

using host::testing::written_statements;

class Receipts : public host::testing::ListingTest {
 protected:
  host::testing::RunResult run_receipts(const std::string& procedure, const std::string& script) {
    host::RunOptions options;
    options.warehouse = "05";
    return this->run(procedure, script, options);
  }
  // Consecutives of existing documents typed into the window (no list opens).
  static std::string by_number(const std::string& from, const std::string& to, const std::string& output) {
    return "set ?GLO:DESDE " + from + "\nset ?GLO:HASTA " + to + "\naccept ?BUTTON2\noutput " + output +
           "\npreview close\nclose\n";
  }
};

// The whole file of consecutives 1001 to 1004: 1002 is of the unmarked type "03"; the others in
// date order (1003 of the 4th first); the lot without its LIV row an empty location; article texts
// cut at 80 characters.
std::string receipts_1001_to_1004() {
  const char* const texts[] = {
      "AGU-001   Aguardiente Norvadex Tradicional Botella 750 ml (Despacho)   Botella d|NORTE RACK 7",
      "AGU-003   Aguardiente Norvadex Tradicional Media 375 ml (Despacho)   Media 375 m|NORTE PISO 1",
      "RON-001   Ron Añejo Norvadex 3 Años Botella 750 ml (Despacho)   Botella de vidri|",
      "AGU-002   Aguardiente Norvadex Sin Azúcar Botella 750 ml (Despacho)   Botella de|NORTE RACK 8",
  };
  std::string file = "FECHA|ARTICULO|UBICACION|CANTIDAD|CONSECUTIVO|\r\n";
  auto line = [&](int day, int text, double quantity, int document) {
    file += fmt::format("{:02}.03.2027|{}|{:12.2f}|{}|\r\n", day, texts[text], quantity, document);
  };
  line(4, 3, 6, 1003);
  line(4, 2, 12, 1003);
  line(5, 0, 120, 1001);
  line(5, 1, 48, 1001);
  line(5, 2, 1250.5, 1001);
  for (int i = 0; i < 40; ++i) line(8, i % 4, 10 + i * 5, 1004);
  return file;
}

TEST_P(Receipts, ByConsecutiveTheStatementsAndTheFileByteForByte) {
  auto run = run_receipts("WinRptBRPT", by_number("1001", "1004", "Archivo out/r"));
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(read("out/r.syt"), cp1252(receipts_1001_to_1004()));
  EXPECT_EQ(written_statements(run, "SELECT * FROM MVI "),
            (std::vector<std::string>{"SELECT * FROM MVI WHERE MVI.COMPANIA = '01' AND MVI.BODEGA = '05' AND "
                                      "(MVI.CNSMVI BETWEEN '1001' AND '1004')  ORDER BY MVI.F_TRANS"}));
  // The lines of the marked documents only, in date order.
  EXPECT_EQ(written_statements(run, "SELECT * FROM MVM "),
            (std::vector<std::string>{
                "SELECT * FROM MVM WHERE MVM.COMPANIA = '01' AND MVM.BODEGA = '05' AND MVM.CNSMVI = '1003'",
                "SELECT * FROM MVM WHERE MVM.COMPANIA = '01' AND MVM.BODEGA = '05' AND MVM.CNSMVI = '1001'",
                "SELECT * FROM MVM WHERE MVM.COMPANIA = '01' AND MVM.BODEGA = '05' AND MVM.CNSMVI = '1004'"}));
  // The heading: the dispatching company and the warehouse's name, on each of the two pages.
  EXPECT_EQ(prints(run, "page header"),
            std::vector<std::vector<std::string>>(2, {"Licores del Valle Norvadex S.A.", "Producto Terminado"}));
}

TEST_P(Receipts, ByDateThroughTheCalendarsTheDatesAreYearDayMonth) {
  auto run = run_receipts("WinRptBRPT",
                          "choose ?GLO:CLASIFICA Fecha\naccept ?BUTTON4\ncalendar 2027-03-04\naccept ?BUTTON5\n"
                          "calendar 2027-03-08\naccept ?BUTTON2\noutput Archivo out/r\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(read("out/r.syt"), cp1252(receipts_1001_to_1004()));
  EXPECT_EQ(written_statements(run, "SELECT * FROM MVI "),
            (std::vector<std::string>{"SELECT * FROM MVI WHERE MVI.COMPANIA = '01' AND MVI.BODEGA = '05' AND "
                                      "(MVI.F_TRANS BETWEEN CAST('2027-04-03' AS DATETIME) AND CAST('2027-08-03' AS "
                                      "DATETIME)) ORDER BY MVI.F_TRANS"}));
}

// A line of an article the warehouse lacks is skipped; a location whose first code the code table
// lacks begins with a blank; a longer one is cut at 20 characters, on the page and in the file.
TEST_P(Receipts, MissingArticlesAndLocationTexts) {
  sql::Connection& c = data::connection();
  c.execute("INSERT INTO MVM (CNS, COMPANIA, BODEGA, ANO, MES, CNSMVI, TRANS, F_TRANS, ARTICULO, Q_MVMES, LOTENROINTERNO) "
            "VALUES (990001, '01', '05', '2027', '03', 1003, '05', '2027-03-04', 'ZZ99', 5, 'L-AGU-001')");
  c.execute("INSERT INTO LIV (COMPANIA, BODEGA, LOTENROINTERNO, INDICE_UBI1, CODIGO_UBI1, INDICE_UBI2, CODIGO_UBI2) "
            "VALUES ('01', '05', 'L-RON-001-B', 'Bodega', 'XX', 'Estante', 'R8')");
  c.execute("INSERT INTO DTS (INDICE, CODIGO, DESCRIPCION) VALUES ('Zona', 'ZF', 'ZONA FRANCA DE PALMIRA')");
  c.execute("UPDATE LIV SET INDICE_UBI1 = 'Zona', CODIGO_UBI1 = 'ZF' WHERE COMPANIA = '01' AND BODEGA = '05' AND "
            "LOTENROINTERNO = 'L-AGU-002'");
  auto run = run_receipts("WinRptBRPT", by_number("1003", "1003", "Archivo out/r"));
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(read("out/r.syt"),
            cp1252("FECHA|ARTICULO|UBICACION|CANTIDAD|CONSECUTIVO|\r\n"
                   "04.03.2027|AGU-002   Aguardiente Norvadex Sin Azúcar Botella 750 ml (Despacho)   Botella de|"
                   "ZONA FRANCA DE PALMI|        6.00|1003|\r\n"
                   "04.03.2027|RON-001   Ron Añejo Norvadex 3 Años Botella 750 ml (Despacho)   Botella de vidri| RACK 8|"
                   "       12.00|1003|\r\n"));
  auto printed = prints(run, "line");
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0].at(2), "ZONA FRANCA DE PALMI");
  EXPECT_EQ(printed[1].at(2), " RACK 8");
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
      EXPECT_EQ(call["args"][1], 45);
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
      {"choose ?GLO:CLASIFICA Fecha\nset ?GLO:F_D 05.03.27\naccept ?BUTTON2\n", -1},
      {"choose ?GLO:CLASIFICA Fecha\nset ?GLO:F_D 05.03.27\nset ?GLO:F_H 08.03.27\nset ?GLO:F_D \nset ?GLO:F_D 04.03.27\n"
       "accept ?BUTTON2\n",
       -1},
      {"choose ?GLO:CLASIFICA Fecha\nset ?GLO:F_D 05.03.27\nset ?GLO:F_H 08.03.27\naccept ?BUTTON2\n", 3 + 40},
      {"choose ?GLO:CLASIFICA Fecha\naccept ?BUTTON4\ncalendar 2027-03-04\naccept ?BUTTON2\n", 2},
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
  // the marked types "04" and "05", in consecutive order; the lines follow the highlight; the
  // pick fills both ends.
  auto run = run_receipts("WinRptBRPT",
                          "set ?GLO:DESDE 77\nchoose ?LIST 01 | 05 | 1003 | 2027 | 03 | 05 | 04.03.2027\nset ?Browse:1 1\n"
                          "set ?Browse:1 2\naccept ?Select\n"
                          "accept ?BUTTON2\noutput Pantalla x\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto opened = run.events("selection");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].value("procedure", ""), "Dara4:SlcMVM");
  auto rows = opened[0]["rows"].get<std::vector<std::string>>();
  ASSERT_EQ(rows.size(), 10u);
  for (const std::string& row : rows) {
    EXPECT_EQ(row.substr(0, 10), "01 | 05 | ") << row;
    std::string type = row.substr(row.size() - 17, 4);
    EXPECT_TRUE(type == "| 04" || type == "| 05") << row;
  }
  EXPECT_EQ(rows[0], "01 | 05 | 153 | 2024 | 01 | 04 | 05.01.2024");
  auto lines = run.events("selection.lines");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].value("row", 0), 1);
  for (const std::string& line : lines[0]["rows"].get<std::vector<std::string>>())
    EXPECT_EQ(line.substr(0, 27), "01 | 05 | 153 | 04 | 05.01.") << line;
  // The third document from the end: 1001, 1003, 1004 (1002 is not listed).
  EXPECT_EQ(lines[1]["rows"].get<std::vector<std::string>>(),
            (std::vector<std::string>{"01 | 05 | 1003 | 05 | 04.03.27 | AGU-002", "01 | 05 | 1003 | 05 | 04.03.27 | RON-001"}));
  // The lines' step locator is on their consecutive: "1" finds the first, "2" lies after them all.
  auto located = run.events("selection.locate");
  ASSERT_EQ(located.size(), 2u);
  EXPECT_EQ(located[0].value("row", -1), 1);
  EXPECT_EQ(located[1].value("row", -1), 0);
  int picked = run.events("selection.close").at(0).value("picked", 0);
  EXPECT_EQ(lines[1].value("row", 0), picked);
  EXPECT_TRUE(focused(run, "?LIST"));
  EXPECT_EQ(written_statements(run, "SELECT * FROM MVI ").back(),
            "SELECT * FROM MVI WHERE MVI.COMPANIA = '01' AND MVI.BODEGA = '05' AND (MVI.CNSMVI BETWEEN '1003' AND '1003')  "
            "ORDER BY MVI.F_TRANS");
  EXPECT_EQ(prints(run, "line").size(), 2u);

  // A user of warehouse 07 sees its own document only; "Salir" leaves the typed text and the focus
  // on the entry.
  host::RunOptions other;
  other.warehouse = "07";
  run = this->run("WinRptBRPT", "set ?GLO:DESDE 1002\naccept ?Close\naccept ?BUTTON2\nclose\n", other);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.events("selection").at(0)["rows"].get<std::vector<std::string>>(),
            (std::vector<std::string>{"01 | 07 | 1001 | 2027 | 03 | 04 | 05.03.2027"}));
  EXPECT_TRUE(run.events("selection.lines").at(0)["rows"].empty());
  EXPECT_TRUE(focused(run, "?GLO:DESDE"));
  EXPECT_EQ(run.events("message").size(), 1u) << "the end is still empty";
}

INSTANTIATE_TEST_SUITE_P(Engines, Receipts, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::dispatch
