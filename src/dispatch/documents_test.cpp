// The dispatch documents from their launch windows to their files and bands, on each engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/data/database.h"
#include "host/host_testing.h"

namespace dara::dispatch {
namespace {

using host::testing::translated_statements;
using host::testing::written_statements;

class DispatchDocuments : public host::testing::ListingTest {
 protected:
  // A guide-number range typed into the window; the typed numbers are no request consecutives,
  // so each opens the request list, which the script leaves unanswered.
  static std::string by_number(const std::string& from, const std::string& to, const std::string& output) {
    return "set ?GLO:DESDE " + from + "\nset ?GLO:HASTA " + to + "\naccept ?BUTTON2\noutput " + output +
           "\npreview close\nclose\n";
  }
};

TEST_P(DispatchDocuments, GuidesByNumberWriteTheDelimitedFileByteForByte) {
  auto run = this->run("WinRptGuias", by_number("G1000", "G1003", "Archivo out/g"));
  ASSERT_EQ(run.status, 0) << run.error;
  // G1002 is cancelled; of the lines only states 1, 3 and 5 print.
  EXPECT_EQ(read("out/g.syt"),
            cp1252("DESTINATARIO|FACTURA NRO|NRO DE GUIA|NIT|VALE|AÑO|MES|DIA|TRANSPORTADOR|PLACA VEHICULO|"
                   "FLETES PAGADEROS EN|REFERENCIA|CAJAS|UNIDADES|PESO|ALMACENISTA|RECIBE|CEDULA|OBSERVACIONES|\r\n"
                   "Distribuidora Licores del Pacífico|FV-03000|G1000|800123456|VALE-G1000|02024|0003|0001|"
                   "Transportes Cordillera|VCK-321|Destino - Valle del Cauca|\r\n"
                   "Ron Añejo Norvadex 3 Años Botella 750 ml|Botella de vidrio 750 ml, caja x 12|     1.00|        12|\r\n"
                   "Comercializadora Andina Ltda.|FV-03001|G1001|830555111|VALE-G1001|02024|0003|0002|"
                   "Transportes Cordillera|TSM-908|Destino - Antioquia|\r\n"
                   "Ron Blanco Norvadex Botella 750 ml|Botella de vidrio 750 ml, caja x 12|     9.00|       108|\r\n"
                   "Depósito El Llano|FV-03003|G1003|900777222|VALE-G1003|02024|0003|0004|Transportes Cordillera|"
                   "WHT-442|Destino - Antioquia|\r\n"
                   "Aguardiente Norvadex Tradicional Botella 750 ml|Botella de vidrio 750 ml, caja x 12|    15.00|       180|\r\n"
                   "Aguardiente Norvadex Sin Azúcar Botella 750 ml|Botella de vidrio 750 ml, caja x 12|    20.00|       240|\r\n"
                   "Whisky Escocés Importado 12 Años Botella 750 ml|Caja x 12, estiba de 48|    10.00|       120|\r\n"));
  EXPECT_EQ(written_statements(run, "SELECT * FROM PAF "),
            (std::vector<std::string>{"SELECT * FROM PAF WHERE PAF.IDNAVEGACION BETWEEN 'G1000' AND 'G1003' AND "
                                      "PAF.COMPANIA = '01' AND PAF.BODEGA = '01'"}));
  EXPECT_EQ(written_statements(run, "SELECT * FROM PAFD ").front(),
            "SELECT * FROM PAFD WHERE PAFD.CNSPAF = 'S-000101' AND (PAFD.ESTADO = '1' OR PAFD.ESTADO = '3' OR "
            "PAFD.ESTADO = '5')");
  // Each footer has its own request's totals and observations (one, three, and one line).
  auto footers = prints(run, "request footer");
  ASSERT_EQ(footers.size(), 3u);
  EXPECT_EQ(footers[2][0], "         14.500");
  EXPECT_EQ(footers[2][1], "     45.00");
  EXPECT_EQ(footers[2][2], "       540");
  EXPECT_EQ(footers[1][1], "      9.00");
  EXPECT_EQ(std::vector<std::string>(footers[1].begin() + 3, footers[1].begin() + 8),
            (std::vector<std::string>{"Entregar en horario de la mañana", "Llamar al recibir en portería",
                                      "Mercancía frágil, no apilar más de cinco cajas", "", ""}));
  // The dispatching company heads every guide.
  EXPECT_EQ(band_column(run, "heading", 0), std::vector<std::string>(3, "Licores del Valle Norvadex S.A."));
}

// Lines in a row that ask for the unit conversion the line before found are not sent again when
// nothing can have changed it (a run traced with its values); the files are the same either way.
TEST_P(DispatchDocuments, ARepeatedUnitConversionIsFetchedOnceAndGivesTheSameFile) {
  for (const char* window : {"WinRptGuias", "WinRptTornaGuia"}) {
    SCOPED_TRACE(window);
    const std::string script = by_number("G0900", "G1003", "Archivo out/d");
    auto sent = this->run(window, script);
    ASSERT_EQ(sent.status, 0) << sent.error;
    std::string every = read("out/d.syt");
    host::RunOptions values;
    values.trace_values = true;
    auto kept = this->run(window, script, values);
    ASSERT_EQ(kept.status, 0) << kept.error;
    EXPECT_EQ(read("out/d.syt"), every);
    const char* unc = "SELECT COMPANIA, BODEGA, UND, UNDCIAL, DESCRIPCION, FACTOR FROM UNC ";
    size_t all = translated_statements(sent, unc).size(), fewer = translated_statements(kept, unc).size();
    EXPECT_GT(fewer, 0u);
    EXPECT_LT(fewer, all);
  }
}

// A stored text holding the file's separator or a line end cannot add a column or a record: each
// is written as a blank.
TEST_P(DispatchDocuments, AStoredTextCannotForgeLinesOfTheDelimitedFile) {
  const char* crlf = GetParam() == data::testing::kSQLite ? "char(13) || char(10)" : "chr(13) || chr(10)";
  data::connection().execute(std::string("UPDATE ART SET DESCRIPCION = 'Ron|INJECTED|LINE' || ") + crlf +
                             " || 'X|Y' WHERE ARTICULO = 'RON-001'");
  auto run = this->run("WinRptGuias", by_number("G1000", "G1000", "Archivo out/g"));
  ASSERT_EQ(run.status, 0) << run.error;
  auto file = host::testing::lines(read("out/g.syt"));
  ASSERT_EQ(file.size(), 3u) << read("out/g.syt");
  EXPECT_EQ(file[2].substr(0, file[2].find('|')), "Ron INJECTED LINE  X Y") << file[2];
  EXPECT_EQ(std::count(file[2].begin(), file[2].end(), '|'), 4);
}

// G0100 to G0200 hold two requests to print: the first with two lines of the printed states beside
// one in state 2, the second without additional data, its one line to print without conversion;
// the cancelled guide and those of another company and warehouse in the range are left out.
TEST_P(DispatchDocuments, TheGuideRangeG0100ToG0200GivesItsTwoRequests) {
  auto run = this->run("WinRptGuias", "set ?GLO:DESDE G0100\nset ?GLO:HASTA G0200\naccept ?BUTTON2\n"
                                      "output Archivo out/g\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(read("out/g.syt"),
            cp1252("DESTINATARIO|FACTURA NRO|NRO DE GUIA|NIT|VALE|AÑO|MES|DIA|TRANSPORTADOR|PLACA VEHICULO|"
                   "FLETES PAGADEROS EN|REFERENCIA|CAJAS|UNIDADES|PESO|ALMACENISTA|RECIBE|CEDULA|OBSERVACIONES|\r\n"
                   "Distribuidora Licores del Pacífico|FV-90030|G0150|800123456|VALE-G0150|02024|0003|0020|"
                   "Transportes Cordillera|VCK-321|Destino - Antioquia|\r\n"
                   "Aguardiente Norvadex Sin Azúcar Botella 750 ml|Botella de vidrio 750 ml, caja x 12|     8.00|        96|\r\n"
                   "Ron Añejo Norvadex 3 Años Botella 750 ml|Botella de vidrio 750 ml, caja x 12|     4.00|        48|\r\n"
                   "|FV-90031|G0160|800123456||02024|0003|0021|||Destino - Valle del Cauca|\r\n"
                   "Ron Añejo Norvadex 5 Años Botella 750 ml|Botella de vidrio 750 ml, caja x 12|    10.00|         0|\r\n"));
  run = this->run("WinRptGuias", "set ?GLO:DESDE G0100\nset ?GLO:HASTA G0200\naccept ?BUTTON2\n"
                                 "output MetaFile out/g\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  expect_page_images("out/g", "#REPORT,AT(10,42,8271,11677),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,177)", 2,
                     "COORDINACION DE DESPACHOS");
}

// A request without lines, a line without conversion, a missing article, guides without additional
// data; nothing of another company (G0903) or warehouse (G0904).
TEST_P(DispatchDocuments, GuidesOfTheEdgeCasesPrintBlankAndZeroWhereDataAreMissing) {
  auto run = this->run("WinRptGuias", by_number("G0900", "G0904", "Archivo out/g"));
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(read("out/g.syt"),
            cp1252("DESTINATARIO|FACTURA NRO|NRO DE GUIA|NIT|VALE|AÑO|MES|DIA|TRANSPORTADOR|PLACA VEHICULO|"
                   "FLETES PAGADEROS EN|REFERENCIA|CAJAS|UNIDADES|PESO|ALMACENISTA|RECIBE|CEDULA|OBSERVACIONES|\r\n"
                   "|FV-90001|G0900|800123456||02024|0003|0005|||Destino - Valle del Cauca|\r\n"
                   "Whisky Escocés Importado 12 Años Botella 750 ml|Caja x 12, estiba de 48|    20.50|       246|\r\n"
                   "|FV-90002|G0901|800123456||02024|0003|0006|||Destino - Antioquia|\r\n"
                   "|FV-90003|G0902|800123456||02024|0003|0006|||Destino - Antioquia|\r\n"
                   "Ron Añejo Norvadex 3 Años Botella 750 ml|Botella de vidrio 750 ml, caja x 12|    10.00|         0|\r\n"
                   "Ron Añejo Norvadex 5 Años Botella 750 ml|Botella de vidrio 750 ml, caja x 12|    10.00|       120|\r\n"
                   "||     2.50|         0|\r\n"));
  // The request without lines still ends its page with zero totals.
  auto footers = prints(run, "request footer");
  ASSERT_EQ(footers.size(), 3u);
  EXPECT_EQ(footers[1][1], "      0.00");
  EXPECT_EQ(footers[1][2], "         0");
  EXPECT_EQ(footers[2][1], "     22.50");
  EXPECT_EQ(footers[2][2], "       120");
}

TEST_P(DispatchDocuments, GuidesAsPageImagesGiveOnePagePerRequest) {
  auto run = this->run("WinRptGuias", by_number("G0900", "G0904", "MetaFile out/g"));
  ASSERT_EQ(run.status, 0) << run.error;
  expect_page_images("out/g", "#REPORT,AT(10,42,8271,11677),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,177)", 3,
                     "COORDINACION DE DESPACHOS");
}

// The guide and the dispatch report hand the export an empty row per heading and line band; the
// waybill and the blank form none.
TEST_P(DispatchDocuments, TheExportGetsARowPerHeadingAndLineOfTheGuidesOnly) {
  struct Case {
    const char* procedure;
    std::string script;
    int rows;
  };
  const std::string exported = "output Pantalla x\npreview export ASCII\npreview close\n";
  for (const Case& c : {Case{"WinRptGuias", "set ?GLO:DESDE G0900\nset ?GLO:HASTA G0904\naccept ?BUTTON2\n" + exported + "close\n", 3 + 4},
                        Case{"WinRptTornaGuia", "set ?GLO:DESDE G0900\nset ?GLO:HASTA G0904\naccept ?BUTTON2\n" + exported + "close\n", 0},
                        Case{"RptGuiaBlanco", exported, 0}}) {
    SCOPED_TRACE(c.procedure);
    auto run = this->run(c.procedure, c.script);
    ASSERT_EQ(run.status, 0) << run.error;
    int calls = 0;
    for (const auto& call : run.events("call"))
      if (call.value("name", "") == "WINEXPEXCEL") {
        ++calls;
        EXPECT_EQ(call["args"][1], c.rows);
        EXPECT_EQ(call["args"][4], "Report the BDG");
      }
    EXPECT_EQ(calls, 1);
  }
}

TEST_P(DispatchDocuments, GuidesByDateTakeThatDayOnly) {
  auto run = this->run("WinRptGuias",
                       "choose ?GLO:CLASIFICA Fecha\naccept ?BUTTON4\ncalendar 2024-03-05\naccept ?BUTTON2\n"
                       "output Pantalla x\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  // Every request of the warehouse is read and tested by its date; G0904 is of another warehouse.
  EXPECT_EQ(written_statements(run, "SELECT * FROM PAF "),
            (std::vector<std::string>{"SELECT * FROM PAF WHERE PAF.COMPANIA = '01' AND PAF.BODEGA = '01'"}));
  std::vector<std::string> guides = band_column(run, "heading", 3);
  std::sort(guides.begin(), guides.end());
  EXPECT_EQ(guides, (std::vector<std::string>{"G0900", "G1004", "G1033"}));
  EXPECT_EQ(band_column(run, "heading", 9), std::vector<std::string>(3, "   5"));
  // The date entries shown, the guide entries hidden, in the date mode.
  bool shown_dates = false;
  for (const auto& c : run.events("control"))
    shown_dates |= c.value("change", "") == "unhide" && c.value("control", "") == "?GLO:F_D";
  EXPECT_TRUE(shown_dates);
}

// A start date typed fills an empty end; back in the guide mode the guide entries show again with
// their values, and the report runs by guide number.
TEST_P(DispatchDocuments, ATypedStartDateFillsTheEndAndTheModesKeepTheirValues) {
  auto run = this->run("WinRptGuias",
                       "set ?GLO:DESDE G1004\nset ?GLO:HASTA G1004\nchoose ?GLO:CLASIFICA Fecha\n"
                       "set ?GLO:F_D 05.03.24\naccept ?BUTTON2\noutput Pantalla x\npreview close\n"
                       "choose ?GLO:CLASIFICA Nro de Guia\naccept ?BUTTON2\noutput Pantalla x\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  std::vector<std::string> days = band_column(run, "heading", 9);
  std::vector<std::string> guides = band_column(run, "heading", 3);
  ASSERT_EQ(guides.size(), 4u) << "three guides of the 5th, then G1004 by number";
  EXPECT_EQ(std::vector<std::string>(days.begin(), days.begin() + 3), std::vector<std::string>(3, "   5"));
  EXPECT_EQ(guides.back(), "G1004");
  EXPECT_EQ(written_statements(run, "SELECT * FROM PAF ").back(),
            "SELECT * FROM PAF WHERE PAF.IDNAVEGACION BETWEEN 'G1004' AND 'G1004' AND PAF.COMPANIA = '01' AND "
            "PAF.BODEGA = '01'");
}

TEST_P(DispatchDocuments, ReporteWithoutItsValuesShowsTheMessage) {
  for (const char* script : {"accept ?BUTTON2\nclose\n", "choose ?GLO:CLASIFICA Fecha\naccept ?BUTTON2\nclose\n"}) {
    SCOPED_TRACE(script);
    auto run = this->run("WinRptGuias", script);
    ASSERT_EQ(run.status, 0) << run.error;
    auto messages = run.events("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].value("text", ""), "Debe Indicar Campos de Pantalla ");
    EXPECT_EQ(messages[0].value("caption", ""), "");
    EXPECT_EQ(messages[0].value("icon", ""), "exclamation");
    EXPECT_TRUE(focused(run, "?BUTTON2"));
    EXPECT_TRUE(run.events("preview.open").empty());
  }
}

TEST_P(DispatchDocuments, AGuideNumberNotFoundOpensTheListWhosePickFillsBothEnds) {
  // The first request of the list fills both ends; a later list left without a pick keeps what was
  // typed and puts the focus back on the entry.
  auto run = this->run("WinRptGuias",
                       "set ?GLO:DESDE NOPE\npick 1\nset ?GLO:HASTA NADA\ncancel\naccept ?BUTTON2\n"
                       "output Pantalla x\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(lists_opened(run, "Dara4:SlcPAF"), 2);
  EXPECT_TRUE(focused(run, "?GLO:HASTA"));
  EXPECT_EQ(written_statements(run, "SELECT * FROM PAF "),
            (std::vector<std::string>{"SELECT * FROM PAF WHERE PAF.IDNAVEGACION BETWEEN 'G1000' AND 'NADA' AND "
                                      "PAF.COMPANIA = '01' AND PAF.BODEGA = '01'"}));
}

TEST_P(DispatchDocuments, TheRequestListHidesCancelledRequestsAndOtherStoresInEveryOrder) {
  // 76 requests of the plant's company and warehouse, 20 of them cancelled.
  for (const char* script : {"pick 57\n", "choose ?CurrentTab Por Fecha\npick 57\n"}) {
    SCOPED_TRACE(script);
    auto run = this->run("SlcPAF", script);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.error.find("has 56 rows"), std::string::npos) << run.error;
  }
  auto run = this->run("SlcPAF", "choose ?CurrentTab Por Fecha\npick 2\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto opened = run.events("selection");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].value("order", ""), "PAF:PAFLLAVE");
  auto sorted = run.events("selection.sort");
  ASSERT_EQ(sorted.size(), 1u);
  EXPECT_EQ(sorted[0].value("order", ""), "PAF:PAFLLAVE1");
  // By date: the first of March's requests first, in consecutive order.
  auto rows = sorted[0]["rows"].get<std::vector<std::string>>();
  EXPECT_EQ(rows.at(0).substr(0, 34), "01 | G1000 | P-0500 | 01.03.2024 |");
  EXPECT_EQ(rows.at(1).substr(0, 34), "01 | G1029 | P-0529 | 01.03.2024 |");
  for (const std::string& row : rows) EXPECT_NE(row.substr(row.size() - 4), " | 3") << row;
  // Opened by the host without a selection request, the select button is hidden.
  bool hidden = false;
  for (const auto& c : run.events("control"))
    hidden |= c.value("change", "") == "hide" && c.value("control", "") == "?Select:2";
  EXPECT_TRUE(hidden);
  EXPECT_EQ(run.events("selection.close").at(0).value("picked", 0), 2);

  // "Salir" leaves without a pick.
  run = this->run("WinRptGuias", "accept ?BUTTON4\naccept ?Close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.events("selection.close").at(0).value("response", 0), 2);
  EXPECT_EQ(run.events("selection.close").at(0).value("picked", -1), 0);

  // Opened for a selection from the window's "..." button: "&Seleccionar" shows and picks the row
  // chosen, the first when no other was.
  // Typing into the list is its locator, on the company: "C" lies after every row's "01", so the
  // selection stays on the first row.
  run = this->run("WinRptGuias", "accept ?BUTTON4\nset ?Browse:1 01\nset ?Browse:1 C\naccept ?Select:2\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.events("selection.close").at(0).value("response", 0), 1);
  EXPECT_EQ(run.events("selection.close").at(0).value("picked", 0), 1);
  auto located = run.events("selection.locate");
  ASSERT_EQ(located.size(), 2u);
  EXPECT_EQ(located[0].value("row", -1), 1);
  EXPECT_EQ(located[1].value("row", -1), 0);
  for (const auto& c : run.events("control"))
    EXPECT_FALSE(c.value("change", "") == "hide" && c.value("control", "") == "?Select:2");
}

// The list's window grows with every control in it and is never made smaller than its design
// (780 by 335 pixels, the list 6, 46, 768, 244 in it); the size it was left at is its next size.
TEST_P(DispatchDocuments, TheRequestListGrowsWithItsWindowAndNeverBelowItsDesign) {
  auto run = this->run("SlcPAF", "resize 1170 670\nresize 400 300\nresize 1170 400\npick 1\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto layouts = run.events("window.layout");
  ASSERT_EQ(layouts.size(), 3u);
  struct Expected {
    int width, height;
    std::vector<int> list, close;  // x, y, width, height
  } expected[] = {
      {1170, 670, {9, 92, 1152, 488}, {828, 598, 162, 52}},
      {780, 335, {6, 46, 768, 244}, {552, 299, 108, 26}},
      {1170, 400, {9, 55, 1152, 291}, {828, 357, 162, 31}},
  };
  for (size_t i = 0; i < layouts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(layouts[i].value("width", 0), expected[i].width);
    EXPECT_EQ(layouts[i].value("height", 0), expected[i].height);
    std::map<std::string, std::vector<int>> places;
    for (const auto& c : layouts[i]["controls"])
      places[c.value("control", "")] = {c.value("x", 0), c.value("y", 0), c.value("width", 0), c.value("height", 0)};
    EXPECT_EQ(places["?Browse:1"], expected[i].list);
    EXPECT_EQ(places["?Close"], expected[i].close);
    EXPECT_EQ(places.size(), 5u) << "the list, the sheet and three buttons; the tabs are the sheet's";
  }
  EXPECT_EQ(run.events("selection.close").at(0).value("picked", 0), 1);
  run = this->run("SlcPAF", "pick 1\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto position = run.events("window.position").at(0);
  EXPECT_EQ(position.value("width", 0), 1170);
  EXPECT_EQ(position.value("height", 0), 400);
}

TEST_P(DispatchDocuments, TheDispatchReportSharesOneFooterPerOrderAndCarriesRunningTotals) {
  // 04.03 and 05.03: two requests of order P-0503; 07.03, the day after the range, is not read.
  auto run = this->run("WinRptDespacho",
                       "accept ?BUTTON7\npick 3\naccept ?BUTTON5\ncalendar 2024-03-04\naccept ?BUTTON6\n"
                       "calendar 2024-03-06\naccept ?BUTTON2\noutput Archivo out/d\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(written_statements(run, "SELECT * FROM PAF "),
            (std::vector<std::string>{"SELECT * FROM PAF WHERE PAF.IDCONTRATANTE = '900777222' AND PAF.COMPANIA = "
                                      "'01' AND PAF.BODEGA = '01' AND (PAF.F_PEDIDO BETWEEN CAST('2024-04-03' AS "
                                      "DATETIME) AND CAST('2024-06-03' AS DATETIME)) ORDER BY PAF.F_PEDIDO"}));
  EXPECT_EQ(read("out/d.syt"),
            cp1252("DISTRIBUIDOR|NIT|AÑO|MES|DIA|NRO DE GUIA|FACTURA NRO|TRANSPORTADOR|VALE|PLACA|VEHICULO|FLETES|"
                   "DESCRIPCION|PRESENTACION|CAJAS|UNIDADES|PESO|TOTALES|ALMACENISTA|OBSERVACIONES|\r\n"
                   "Depósito El Llano|900777222|02024|00003|0004|G1003|FV-03003|Transportes Cordillera|VALE-G1003|"
                   "WHT-442|Destino - Antioquia|\r\n"
                   "Aguardiente Norvadex Tradicional Botella 750 ml|Botella de vidrio 750 ml, caja x 12|    15.00|"
                   "       180|          0.000|15|Martha Lucía Ocampo|\r\n"
                   "Aguardiente Norvadex Sin Azúcar Botella 750 ml|Botella de vidrio 750 ml, caja x 12|    20.00|"
                   "       240|          0.000|35|Martha Lucía Ocampo|\r\n"
                   "Whisky Escocés Importado 12 Años Botella 750 ml|Caja x 12, estiba de 48|    10.00|       120|"
                   "         14.500|45|Martha Lucía Ocampo|\r\n"
                   "Depósito El Llano|900777222|02024|00003|0005|G1004|FV-03004|Transportes Cordillera|VALE-G1004|"
                   "WHT-442|Destino - Valle del Cauca|\r\n"
                   "Aguardiente Norvadex Tradicional Botella 750 ml|Botella de vidrio 750 ml, caja x 12|    13.00|"
                   "       156|         14.500|58|Martha Lucía Ocampo|\r\n"
                   "Aguardiente Norvadex Sin Azúcar Botella 750 ml|Botella de vidrio 750 ml, caja x 12|    18.00|"
                   "       216|         14.500|76|Martha Lucía Ocampo|\r\n"));
  // Two headings, one footer with the order's totals and the second request's observations.
  EXPECT_EQ(prints(run, "heading").size(), 2u);
  auto footers = prints(run, "request footer");
  ASSERT_EQ(footers.size(), 1u);
  EXPECT_EQ(std::vector<std::string>(footers[0].begin(), footers[0].begin() + 4),
            (std::vector<std::string>{"         14.500", "     76.00", "       912", "Entregar en horario de la mañana"}));
  EXPECT_EQ(footers[0][4], "Llamar al recibir en portería");
}

TEST_P(DispatchDocuments, TheDistributorListShowsNamesUnderGuideNumbersAndGivesTheTaxId) {
  auto run = this->run("SlcDistribuidor", "pick 1\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto rows = run.events("selection").at(0)["rows"].get<std::vector<std::string>>();
  EXPECT_EQ(rows.at(0).rfind("01 | G1000 | 800123456 | Distribuidora Licores del Pacífico | P-0500 |", 0), 0u) << rows.at(0);
  // Every seventh guide has no name under "Vehic": G1006 shows an empty column.
  auto g0106 = std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return r.find("G1006") != std::string::npos; });
  ASSERT_NE(g0106, rows.end());
  EXPECT_NE(g0106->find("| 860987654 |  | P-0506"), std::string::npos) << *g0106;
}

TEST_P(DispatchDocuments, TheWaybillComparesGuidesAsTextAndMarksOnlyExactClasses) {
  auto run = this->run("WinRptTornaGuia", by_number("100", "200", "Archivo out/w"));
  ASSERT_EQ(run.status, 0) << run.error;
  // 1500 lies between "100" and "200", 30 does not; 10 boxes at 12 a box are 120 units; the article
  // has no capacity.
  EXPECT_EQ(read("out/w.syt"),
            cp1252("Consecutivo Nro,Factura Nro,Vale,Departamento,Nit Empresa,Razon Social,Transportadora,"
                   "Nombre Conductor,Vehiculo Placas,Identificación,Codigo,Capacidad Unidad,Marca del Producto,"
                   "Cajas,Unidades\r\n"
                   "1500|FV-90004||Destino - Valle del Cauca|800123456|||Conductor de VCK-321||16789432|\r\n"
                   "RON-005|000000|Ron Blanco Norvadex Botella 750 ml  Botella de vidrio 750 ml|    10.00|00000120\r\n"));

  // The classes of G1000 to G1004: "M", "R", (G1002 cancelled), "", "r".
  run = this->run("WinRptTornaGuia", by_number("G1000", "G1004", "MetaFile out/w"));
  ASSERT_EQ(run.status, 0) << run.error;
  std::vector<std::vector<std::string>> marks;
  for (const auto& values : prints(run, "heading")) marks.push_back({values.at(6), values.at(7), values.at(8)});
  EXPECT_EQ(marks, (std::vector<std::vector<std::string>>{{"X", "", ""}, {"", "X", ""}, {"", "", ""}, {"", "", ""}}));
  expect_page_images("out/w", "#REPORT,AT(94,156,8188,11563),PAPER(PAPER:USER,8500,11500)#DETAIL,AT(,,,229)", 4,
                     "RELACION DE PRODUCTOS");
  // The origin block: the dispatching company's settings and the fixed municipality.
  EXPECT_EQ(band_column(run, "heading", 9), std::vector<std::string>(4, "890.301.234-7"));
  EXPECT_EQ(band_column(run, "heading", 10), std::vector<std::string>(4, "Licores del Valle Norvadex S.A."));
  // The address printed as the setting holds it, its last word too.
  EXPECT_EQ(band_column(run, "heading", 11), std::vector<std::string>(4, "Calle 15 # 32-80, Zona Industrial Acopi, Yumbo"));
  EXPECT_NE(svg_of("out/w001.wmf").find("SANTORVE"), std::string::npos);
  EXPECT_NE(svg_of("out/w001.wmf").find("Acopi, Yumbo"), std::string::npos);
}

TEST_P(DispatchDocuments, TheWaybillWritesAMissingArticleAsEmptyWithZeroCapacity) {
  auto run = this->run("WinRptTornaGuia", by_number("G0902", "G0902", "Archivo out/w"));
  ASSERT_EQ(run.status, 0) << run.error;
  std::string file = read("out/w.syt");
  EXPECT_NE(file.find("\r\n|000000||     2.50|00000000\r\n"), std::string::npos) << file;
}

TEST_P(DispatchDocuments, TheBlankFormIsOnePageEverywhereAndAnEmptyFile) {
  auto run = this->run("RptGuiaBlanco", "output Archivo out/b\npreview close\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_TRUE(exists("out/b.syt"));
  EXPECT_EQ(read("out/b.syt"), "");
  run = this->run("RptGuiaBlanco", "output MetaFile out/b\npreview close\n");
  ASSERT_EQ(run.status, 0) << run.error;
  expect_page_images("out/b", "#REPORT,AT(94,156,8188,11563),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,2802)", 1,
                     "RELACION DE PRODUCTOS");
  std::vector<std::string> bands;
  for (const auto& b : run.events("band")) bands.push_back(b.value("band", ""));
  EXPECT_EQ(bands, (std::vector<std::string>{"page header", "heading", "grid", "closing"}));
}

// A statement the database refuses shows the stop prompt with the driver's text, and the run fails
// whatever the answer: "Ignore" goes on without the lines, "Abort" ends the report as cancelled.
TEST_P(DispatchDocuments, ARefusedStatementShowsTheStopPrompt) {
  data::connection().execute("DROP TABLE PAFD");
  auto run = this->run("WinRptGuias", "set ?GLO:DESDE G1000\nset ?GLO:HASTA G1001\naccept ?BUTTON2\n"
                                      "output Archivo out/g\nanswer Ignore\nanswer Ignore\npreview close\nclose\n");
  EXPECT_NE(run.status, 0);
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].value("icon", ""), "hand");
  EXPECT_EQ(prints(run, "heading").size(), 2u);
  EXPECT_TRUE(prints(run, "line").empty());

  run = this->run("WinRptGuias", "set ?GLO:DESDE G1000\nset ?GLO:HASTA G1001\naccept ?BUTTON2\n"
                                 "output Archivo out/g\nanswer Abort\npreview close\nclose\n");
  EXPECT_NE(run.status, 0);
  EXPECT_EQ(run.events("message").size(), 1u);
  EXPECT_EQ(prints(run, "heading").size(), 1u) << "no request after the abort";
}

// A refused statement fails the run whatever the stop prompt's answer, and its outputs look like
// nothing complete: no page images, index, mail or delimited file; the preview of what was read
// says it is incomplete; standard error has one line however many statements were refused.
TEST_P(DispatchDocuments, ARefusedStatementLeavesNothingThatLooksComplete) {
  data::connection().execute("ALTER TABLE PAFD RENAME COLUMN ESTADO TO ESTADO_IDO");
  std::filesystem::path outbox = folder() / "outbox";
  host::testing::ScopedEnv box("DARA4_OUTBOX", outbox.string());
  host::testing::ScopedEnv smtp("DARA4_SMTP_URL", std::nullopt);
  for (const std::string& answer : {std::string(""), std::string("answer Abort\n")})
    for (const std::string output : {"MetaFile out/w", "Email out/e", "Archivo out/a"}) {
      SCOPED_TRACE(output + " " + answer);
      auto run = this->run("WinRptTornaGuia", "set ?GLO:DESDE G1000\nset ?GLO:HASTA G1004\naccept ?BUTTON2\noutput " +
                                                  output + "\n" + answer + "preview close\nclose\n");
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(std::count(run.error.begin(), run.error.end(), '\n'), 1) << run.error;
      std::string said = run.error;
      std::transform(said.begin(), said.end(), said.begin(), [](unsigned char c) { return std::tolower(c); });
      EXPECT_NE(said.find("estado"), std::string::npos) << run.error;
      EXPECT_EQ(run.events("message").size(), answer.empty() ? 4u : 1u) << "each refusal is still shown";
      auto previews = run.events("preview.open");
      ASSERT_EQ(previews.size(), 1u);
      EXPECT_EQ(previews[0].value("title", ""), "Vista Previa - Dara4:RptTornaGuia - Informe incompleto");
      EXPECT_TRUE(run.events("stamp").empty());
      for (const char* file : {"out/w.wsy", "out/w001.wmf", "out/e.wsy", "out/e001.wmf", "out/a.syt"})
        EXPECT_FALSE(exists(file)) << file;
      EXPECT_FALSE(std::filesystem::exists(outbox) && !std::filesystem::is_empty(outbox)) << "nothing mailed";
    }
}

// The progress window's "Cancel" stops a long run of guides: the request and line loops look at it
// after each row, as the view's loop does after each record, and the report ends as cancelled with
// the pages printed so far.
TEST_P(DispatchDocuments, CancelStopsTheGuidesBetweenRows) {
  auto whole = this->run("WinRptGuias", by_number("G1000", "G1004", "Archivo out/all"));
  ASSERT_EQ(whole.status, 0) << whole.error;
  ASSERT_EQ(prints(whole, "heading").size(), 4u);
  auto run = this->run("WinRptGuias", "set ?GLO:DESDE G1000\nset ?GLO:HASTA G1004\naccept ?BUTTON2\noutput Archivo out/c\n"
                                      "progress cancel after 2\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto cancels = run.events("progress.cancel");
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_EQ(cancels[0].value("records", 0), 2);
  // The first request and its line were read; nothing after the press.
  EXPECT_EQ(prints(run, "heading").size(), 1u);
  EXPECT_EQ(written_statements(run, "SELECT * FROM PAFD ").size(), 1u);
  EXPECT_EQ(run.events("preview.open").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engines, DispatchDocuments, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::dispatch
