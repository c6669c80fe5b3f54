// The cancelled requests from their launch window and list to the report's bands and files, on
// each engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/database.h"
#include "host/host_testing.h"

namespace dara::dispatch {
namespace {

using host::testing::written_statements;

class CancelledRequests : public host::testing::ListingTest {
 protected:
  // A guide-number range typed into the window; numbers that are no request consecutives open
  // the list, which the script leaves.
  static std::string by_number(const std::string& from, const std::string& to, const std::string& output) {
    return "set ?GLO:DESDE " + from + "\ncancel\nset ?GLO:HASTA " + to + "\ncancel\naccept ?BUTTON2\noutput " + output +
           "\npreview close\nclose\n";
  }
};

TEST_P(CancelledRequests, TheGuideRangeIsTextAndWritesEachPrintedLineByteForByte) {
  // Of the guide numbers "49", "5", "50", "5200", "5300", "55" and "5999", the text range 5 to 54
  // takes "5", "50", "5200" and "5300". Requests of another company (guide 55), another warehouse
  // (Y-000010, guide 5) or in another state (X-000016, guide 5301) and one without lines
  // (Y-000011, guide 5) print nothing; a missing article's line prints its code and quantity.
  auto run = this->run("WinRptAnulada", by_number("5", "54", "Archivo out/a"));
  ASSERT_EQ(run.status, 0) << run.error;
  const std::string agu = "Aguardiente Norvadex Tradicional Botella 750 ml,000000000003.00,Botella de vidrio 750 ml  caja x 12,AGU-001,\r\n";
  const std::string zz = ",000000000002.50,,ZZ99,\r\n";
  EXPECT_EQ(read("out/a.syt"),
            cp1252(repeated(agu + zz, 5) +
                   "Aguardiente Norvadex Tradicional Botella 750 ml,000000000011.00,Botella de vidrio 750 ml  caja x 12,AGU-001,\r\n"
                   "Ron Añejo Norvadex 5 Años Botella 750 ml,000000000008.00,Botella de vidrio 750 ml  caja x 12,RON-002,\r\n"
                   "Aguardiente Norvadex Tradicional Botella 750 ml,000000000015.00,Botella de vidrio 750 ml  caja x 12,AGU-001,\r\n"
                   "Aguardiente Norvadex Tradicional Caneca 250 ml,000000000018.00,Caneca 250 ml  caja x 48,AGU-006,\r\n"
                   "Whisky Escocés Importado 12 Años Botella 750 ml,000000000021.00,Caja x 12  estiba de 48,WHI-001,\r\n" +
                   zz +
                   "Aguardiente Norvadex Tradicional Botella 750 ml,000000000017.00,Botella de vidrio 750 ml  caja x 12,AGU-001,\r\n"
                   "Ron Añejo Norvadex 3 Años Botella 750 ml,000000000011.00,Botella de vidrio 750 ml  caja x 12,RON-001,\r\n"
                   "Ron Añejo Norvadex 5 Años Botella 750 ml,000000000014.00,Botella de vidrio 750 ml  caja x 12,RON-002,\r\n"
                   "Ron Añejo Norvadex 5 Años Botella 750 ml,000000000018.00,Botella de vidrio 750 ml  caja x 12,RON-002,\r\n"));
  // Two adjacent requests of one guide (5200; Y-000001 and Y-000002 under 5) share one header; a
  // guide that comes back after another gets a header again.
  EXPECT_EQ(band_column(run, "guide header", 0), (std::vector<std::string>{"50", "5200", "5300", "5", "50", "5"}));
  EXPECT_EQ(band_column(run, "guide header", 1),
            (std::vector<std::string>{"P-0591", "P-0593", "P-0595", "P-0601", "P-0605", "P-0606"}));
  // The voucher and distributor name come from the guide's additional data, blank without it.
  auto headers = prints(run, "guide header");
  EXPECT_EQ(std::vector<std::string>(headers[3].begin() + 3, headers[3].end()),
            (std::vector<std::string>{"FV-06001", "VALE-0005", "800123456", "Distribuidora Licores del Pacífico"}));
  EXPECT_EQ(std::vector<std::string>(headers[0].begin() + 3, headers[0].end()),
            (std::vector<std::string>{"FV-90011", "", "800123456", ""}));
  // The page heading names the warehouse of the user's company.
  auto page = prints(run, "page header").at(0);
  EXPECT_EQ(std::vector<std::string>(page.begin(), page.begin() + 3),
            (std::vector<std::string>{"01", "Bodega Central Destilería", "Pagina    1"}));
  // The view reads only the user's company's cancelled lines, in the key's order.
  auto views = written_statements(run, "SELECT PAF.CNSPAF");
  ASSERT_FALSE(views.empty());
  EXPECT_NE(views.back().find("FROM PAF INNER JOIN PAFD ON PAFD.CNSPAF = PAF.CNSPAF WHERE "), std::string::npos) << views.back();
}

TEST_P(CancelledRequests, ByDateBothEndsAreIn) {
  auto run = this->run("WinRptAnulada",
                       "choose ?GLO:CLASIFICA Fecha\naccept ?BUTTON4\ncalendar 2024-03-09\naccept ?BUTTON5\n"
                       "calendar 2024-03-11\naccept ?BUTTON2\noutput Pantalla x\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  // 09.03 (G0137) and 10.03 and 11.03 (both guide 5, one header); 08.03 and 12.03 are out.
  EXPECT_EQ(band_column(run, "guide header", 2), (std::vector<std::string>{"09.03.2024", "10.03.2024"}));
  EXPECT_EQ(prints(run, "line").size(), 3u + 2 + 4);
}

TEST_P(CancelledRequests, ALongRangeRunsOverPagesAndExportsNothing) {
  auto run = this->run("WinRptAnulada", by_number("5", "6", "MetaFile out/a"));
  ASSERT_EQ(run.status, 0) << run.error;
  expect_page_images("out/a", "#REPORT,AT(302,1677,8146,8510),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,188)", 5,
                     "Solicitudes Anuladas");
  // The sixty lines of guide 55 under one header, continued on the next page.
  EXPECT_EQ(band_column(run, "guide header", 0), (std::vector<std::string>{"50", "5999", "5200", "5300", "5", "5999", "50", "5", "55"}));
  EXPECT_EQ(prints(run, "line").size(), 14u + 3 + 2 + 1 + 1 + 3 + 60);

  // The export dialog gets no columns and no rows.
  run = this->run("WinRptAnulada", "set ?GLO:DESDE 5\ncancel\nset ?GLO:HASTA 54\ncancel\naccept ?BUTTON2\n"
                                   "output Pantalla x\npreview export ASCII\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  int calls = 0;
  for (const auto& call : run.events("call"))
    if (call.value("name", "") == "WINEXPEXCEL") {
      ++calls;
      EXPECT_TRUE(call["args"][0].empty()) << "no columns";
      EXPECT_EQ(call["args"][1], 0) << "no rows";
      EXPECT_EQ(call["args"][4], "Report the PAF");
    }
  EXPECT_EQ(calls, 1);
}

TEST_P(CancelledRequests, TheListShowsTheUsersCancelledRequestsOnlyAndItsPickFillsBothEnds) {
  auto run = this->run("SlcPAFAnula", "pick 1\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto rows = run.events("selection").at(0)["rows"].get<std::vector<std::string>>();
  ASSERT_FALSE(rows.empty());
  for (const std::string& row : rows) {
    EXPECT_EQ(row.substr(0, 5), "01 | ") << row;
    EXPECT_EQ(row.substr(row.size() - 14), " | 3 | Anulada") << row;
  }
  // Every cancelled request of 01/01: twelve of the month, X-000010 to X-000017 but X-000016, and
  // Y-000001 to Y-000007, Y-000011 and Y-000032 (guide G0170); not X-000018 (company 02) nor
  // Y-000010 (warehouse 02).
  run = this->run("SlcPAFAnula", "pick 29\n");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.error.find("has 28 rows"), std::string::npos) << run.error;

  // A typed guide number that is no request opens the list; its pick fills both ends, and the
  // report takes that guide.
  // In consecutive order the fourteenth is X-000011, guide 50, which Y-000005 has too: no printed
  // record lies between them, so they share the header.
  run = this->run("WinRptAnulada", "set ?GLO:DESDE NOPE\npick 14\naccept ?BUTTON2\noutput Pantalla x\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(lists_opened(run, "Dara4:SlcPAFAnula"), 1);
  EXPECT_EQ(band_column(run, "guide header", 0), (std::vector<std::string>{"50"}));
  EXPECT_EQ(prints(run, "line").size(), 2u + 3);

  // "Reporte" with an end of the range empty shows the message and runs nothing.
  run = this->run("WinRptAnulada", "accept ?BUTTON2\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value("text", ""), "Debe Indicar Campos de Pantalla ");
  EXPECT_EQ(messages[0].value("icon", ""), "exclamation");
  EXPECT_TRUE(run.events("preview.open").empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, CancelledRequests, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::dispatch
