// The warehouse listing from its launch window to its files, on each engine.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "host/host_testing.h"

namespace dara::listings {
namespace {

class WarehouseListing : public host::testing::ListingTest {
 protected:
  // Reporte with the range check box set, from `from` to `to`, in the layout `kind`.
  static std::string range_script(const std::string& kind, const std::string& from, const std::string& to,
                                  const std::string& output, const std::string& classification = "Codigo") {
    return "choose ?GLO:TIP_INF " + kind + "\nchoose ?GLO:CLASIFICA " + classification +
           "\nset ?GLO:TODAS_CUE 1\naccept ?GLO:TODAS_CUE\nset ?GLO:DESDE " + from + "\nset ?GLO:HASTA " + to +
           "\naccept ?Button2\noutput " + output + "\npreview close\nclose\n";
  }

  static std::vector<std::string> footer_counts(const host::testing::RunResult& run) {
    return last_values(run, "page footer");
  }
};

TEST_P(WarehouseListing, DetailedRangeWritesTheDelimitedFileByteForByte) {
  auto run = this->run("WinRptBDG", range_script("Detallado", "01", "03", "Archivo OUT/bdg"));
  ASSERT_EQ(run.status, 0) << run.error;
  std::string expected = cp1252(
      "BODEGA |DESCRIPCION |UBICACION |COMPROBANTE |TIPO DE COSTO |MODELO |POLITICA DE VENTA |"
      "POLITICA DE REQUISICION |POLITICA DE REPOSICION |\r\n"
      "01|Bodega Central Destilería|Planta Yumbo|ENT-BODEGA|P|01|\r\n007|A|015|\r\n"
      "01|Centro de Distribución Norte|Medellín|ENT-COMPRA|P|01|\r\n007|A|010|\r\n"
      "02|Materias Primas y Mieles|Planta Yumbo|ENT-MATPRIMA|P|01|\r\n010|M|030|\r\n"
      "02|Centro de Distribución Sur|Pasto|ENT-COMPRA|P|01|\r\n007|A|010|\r\n"
      "03|Añejamiento en Barricas|Nave de Barricas|TRASLADO|S|01|\r\n000|M|090|\r\n"
      "03|Centro de Distribución Costa|Barranquilla|ENT-COMPRA|P|01|\r\n008|A|012|\r\n");
  EXPECT_EQ(read("OUT/bdg.syt"), expected);
  // The two selection lists opened by the failed lookups were left without a pick.
  int lists = 0;
  for (const auto& w : run.events("window.open")) lists += w.value("procedure", "") == "TOSK1:SLCBDG";
  EXPECT_EQ(lists, 2);
}

TEST_P(WarehouseListing, SummaryOfEveryWarehouseGivesStampedPageImagesAndTheirIndex) {
  auto run = this->run("WinRptBDG", "accept ?Button2\noutput MetaFile OUT/bdg\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(read("OUT/bdg.wsy"),
            "#REPORT,AT(271,1240,8125,8917),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(10,10,7896,427)\r\n"
            "OUT/bdg001.wmf\r\nOUT/bdg002.wmf\r\n");
  EXPECT_FALSE(exists("OUT/bdg003.wmf"));
  for (int page : {1, 2}) {
    std::string svg = svg_of("OUT/bdg00" + std::to_string(page) + ".wmf");
    EXPECT_NE(svg.find("CATALOGO DE BODEGAS"), std::string::npos) << page;
    EXPECT_NE(svg.find("Pagina " + std::to_string(page) + " de 2"), std::string::npos) << page;
  }
  // The footer count runs on across pages; the summary layout prints no policies line.
  EXPECT_EQ(footer_counts(run), (std::vector<std::string>{"20", "22"}));
  for (const auto& band : run.events("band")) EXPECT_NE(band.value("band", ""), "policies");
}

TEST_P(WarehouseListing, QuotedValueSelectsOnlyWhatItSays) {
  auto run = this->run("WinRptBDG", range_script("Resumido", "Tienda O'Higgins Licores", "Tienda O'Higgins Licores",
                                                 "Archivo OUT/q", "Descripcion"));
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(read("OUT/q.syt"),
            cp1252("BODEGA |DESCRIPCION |UBICACION |COMPROBANTE |TIPO DE COSTO |MODELO |POLITICA DE VENTA |"
                   "POLITICA DE REQUISICION |POLITICA DE REPOSICION |\r\n"
                   "07|Tienda O'Higgins Licores|Bogotá|SAL-VENTAS|P|04|\r\n"));
  // The typed value reached the database as a parameter, never as part of the statement.
  for (const auto& sql : run.events("sql")) EXPECT_EQ(sql.value("sent", "").find("Higgins"), std::string::npos);
}

TEST_P(WarehouseListing, PoliciesAreWrittenAsThreeDigits) {
  auto run = this->run("WinRptBDG", range_script("Detallado", "12", "12", "Archivo OUT/p"));
  ASSERT_EQ(run.status, 0) << run.error;
  // Warehouse 12 has the sales policy "X", which is not a number.
  EXPECT_NE(read("OUT/p.syt").find("\r\n000|M|000|\r\n"), std::string::npos) << read("OUT/p.syt");
}

TEST_P(WarehouseListing, EmptyViewLeavesAnEmptyDelimitedFile) {
  auto run = this->run("WinRptBDG", range_script("Detallado", "98", "99", "Archivo OUT/none"));
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_TRUE(exists("OUT/none.syt"));
  EXPECT_EQ(read("OUT/none.syt"), "");
  EXPECT_EQ(footer_counts(run), (std::vector<std::string>{"0"}));
}

TEST_P(WarehouseListing, ReporteWithAnEmptyRangeShowsTheMessageAndRunsNothing) {
  auto run = this->run("WinRptBDG", "set ?GLO:TODAS_CUE 1\naccept ?Button2\nclose\n", {.sets = {{"GLO:DESDE", ""}, {"GLO:HASTA", ""}}});
  ASSERT_EQ(run.status, 0) << run.error;
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value("text", ""), "Debe Indicar Campos de Pantalla ");
  EXPECT_EQ(messages[0].value("caption", ""), "");
  EXPECT_EQ(messages[0].value("icon", ""), "information");
  for (const auto& w : run.events("window.open")) EXPECT_NE(w.value("procedure", ""), "Dara4:RptBDG");
  bool focused = false;
  for (const auto& c : run.events("control"))
    focused |= c.value("change", "") == "select" && c.value("control", "") == "?Button3";
  EXPECT_TRUE(focused);
}

// The library shows nothing to a user without the right; the host says why, in one line, with
// status 3, and says it of a user it does not know too.
TEST_P(WarehouseListing, UserWithoutTheRightSeesNothingAndTheHostSaysWhy) {
  struct Case {
    const char* user;
    const char* says;
  };
  for (const Case& c : {Case{"SINACCESO", "dara4: el usuario SINACCESO no tiene derecho a WinRptBDG\n"},
                        Case{"NADIE", "dara4: el usuario NADIE no existe\n"}}) {
    auto run = this->run("WinRptBDG", "accept ?Button2\n", {.user = c.user});
    EXPECT_EQ(run.status, 3) << c.user;
    EXPECT_EQ(run.error, c.says);
    EXPECT_TRUE(run.events("window.open").empty()) << c.user;
    EXPECT_TRUE(run.events("message").empty()) << c.user;
  }
}

// A script that ends while the launch window waits for the user is no complete run: the window
// closes as a person closes it, and the host fails the run naming it.
TEST_P(WarehouseListing, ScriptThatEndsWhileTheWindowWaitsFailsNamingIt) {
  auto run = this->run("WinRptBDG", "choose ?GLO:TIP_INF Detallado\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.error,
            "dara4: the script ended while the window \"Informes de Bodegas\" (Dara4:WinRptBDG) was waiting for the "
            "user\n");
  EXPECT_EQ(run.events("window.close").size(), 1u);
  EXPECT_TRUE(run.events("preview.open").empty());
  auto closed = this->run("WinRptBDG", "choose ?GLO:TIP_INF Detallado\nclose\n");
  EXPECT_EQ(closed.status, 0) << closed.error;
}

TEST_P(WarehouseListing, ScriptLineFittingNoWindowFailsTheRun) {
  auto run = this->run("WinRptBDG", "set ?NOPE 1\n");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.error.find("line 1"), std::string::npos) << run.error;
}

TEST_P(WarehouseListing, UnknownProcedureIsOneClearLine) {
  auto run = this->run("WinRptNADA", "");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.error.find("unknown procedure WinRptNADA"), std::string::npos) << run.error;
}

INSTANTIATE_TEST_SUITE_P(Engines, WarehouseListing, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::listings
