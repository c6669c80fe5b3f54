// The stock controls from their classification window to the reports' files, on each engine: the
// filters the window builds for the articles and for their processes, the statements the reports
// send, the lines of the reorder-point report and of the report without movement on a small
// warehouse of edge cases, the four nested breaks as printed, and GLO:BODEGA given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/database.h"
#include "host/host_testing.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variable.h"

namespace dara::stock_control {
namespace {

using host::testing::lines;
using host::testing::translated_statements;

class StockControl : public host::testing::ListingTest {
 protected:
  // The window: start date, warehouses and articles typed (no lookups), the kind of control, the
  // page break, `extra` (classification edits), then "Continuar con Informe" with `output`.
  static std::string window_script(const std::string& kind, const std::string& extra, const std::string& output,
                                   const std::string& bodega = "T7", const std::string& desde = "A",
                                   const std::string& hasta = "B", const std::string& salto = "0") {
    return "set ?GLO:SALTO " + salto + "\nset ?GLO:F_D 15.03.2025\nset ?GLO:BDGD " + bodega + "\nset ?GLO:BDGH " +
           bodega + "\nset ?GLO:ARTD " + desde + "\nset ?GLO:ARTH " + hasta + "\nchoose ?GLO:TIP_INF " + kind +
           "\n" + extra + "accept ?Button3\n" + (output.empty() ? "" : "output " + output + "\npreview close\n") + "close\n";
  }
  static std::string priority(const std::string& label, int cns, const std::string& from = "",
                              const std::string& to = "") {
    std::string s = "choose ?LIST1 " + label + "\naccept ?Button2\nset ?QCL:CNS " + std::to_string(cns) + "\n";
    if (!from.empty()) s += "set ?QCL:DESDE " + from + "\n";
    if (!to.empty()) s += "set ?QCL:HASTA " + to + "\n";
    return s + "accept ?Button2\n";
  }

  // A warehouse of its own with one article per edge case, its balances and its processes.
  static void fixture() {
    auto& c = data::connection();
    c.execute_script(
        "INSERT INTO BDG (COMPANIA, BODEGA, DESCRIPCION) VALUES ('01', 'T7', 'Bodega de Pruebas');"
        "INSERT INTO ART (COMPANIA, BODEGA, ARTICULO, DESCRIPCION, PRESENTACION, MARCA, Q_MAXIMO, Q_MINIMO, Q_ROP, "
        "TIPO_CTL) VALUES "
        "('01', 'T7', 'A1', 'Maximo cero', 'Caja', 'Norte', 0, 5, 0, 'M'),"
        "('01', 'T7', 'A2', 'Punto bajo cero', 'Caja', 'Norte', 0, 0, -3, 'R'),"
        "('01', 'T7', 'A3', 'En el punto', 'Caja', 'Sur', 100, 0, 40, 'R'),"
        "('01', 'T7', 'A4', 'Punto en el maximo', 'Caja', 'Sur', 100, 0, 100, 'R'),"
        "('01', 'T7', 'A5', 'Control en minuscula', 'Caja', 'Sur', 100, 5, 80, 'r'),"
        "('01', 'T7', 'A6', 'Bajo el punto', 'Caja', 'Sur', 200, 0, 80, 'R'),"
        "('01', 'T7', 'A7', 'Sin saldos', 'Caja', 'Sur', 50, 10, 0, 'M');"
        "INSERT INTO SAI (CNSSAI, COMPANIA, BODEGA, ANO, MES, ARTICULO, Q_INICIAL, EXIST, COSTO_I, COSTO, UBICACION) "
        "VALUES "
        "(900001, '01', 'T7', '2025', '02', 'A1', 30, -5, 1.5, 2.25, 'N1'),"
        "(900002, '01', 'T7', '2024', '11', 'A2', -10, 0, 0, 0, 'N1'),"
        "(900003, '01', 'T7', '2024', '11', 'A2', 2, -1, 3, 4, 'N2'),"
        "(900004, '01', 'T7', '2025', '03', 'A3', 40, 0, 5, 5, 'N1'),"
        "(900005, '01', 'T7', '2024', '06', 'A4', 10, 0, 1, 1, 'N1'),"
        "(900006, '01', 'T7', '2025', '04', 'A4', 10, 5, 1, 1, 'N1'),"
        "(900007, '01', 'T7', '2025', '02', 'A5', 50, 0, 2, 2, 'N1'),"
        "(900008, '01', 'T7', '2025', '03', 'A6', 30, 0, 7, 7, 'N1'),"
        "(900009, '01', 'T7', '2025', '03', 'A6', 20, 0, 7, 7, 'N2');"
        // A6 in three processes of two location rows each; A1 in none.
        "INSERT INTO PORA (COMPANIA, BODEGA, ARTICULO, PROCESO) VALUES "
        "('01', 'T7', 'A6', 'X1'), ('01', 'T7', 'A6', 'X2'), ('01', 'T7', 'A6', 'X3');"
        "INSERT INTO PORE (COMPANIA, BODEGA, PROCESO, DESCRIPCION, UBICACION, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, "
        "SECCION, SUC_CIA, OFICIO, NIVEL, LOTENROINTERNO) VALUES "
        "('01', 'T7', 'X1', 'Uno', 'N1', '', '', '', '', '', '', '', '', '', 'L1'),"
        "('01', 'T7', 'X1', 'Uno', 'N2', '', '', '', '', '', '', '', '', '', 'L2'),"
        "('01', 'T7', 'X2', 'Dos', 'N1', '', '', '', '', '', '', '', '', '', 'L3'),"
        "('01', 'T7', 'X2', 'Dos', 'N2', '', '', '', '', '', '', '', '', '', 'L4'),"
        "('01', 'T7', 'X3', 'Tres', 'N1', '', '', '', '', '', '', '', '', '', 'L5'),"
        "('01', 'T7', 'X3', 'Tres', 'N2', 'C9', '', '', '', '', '', '', '', '', 'L6');");
  }

  static std::string glo(const char* name) {
    const Var* v = find_variable(name);
    return v ? std::string(v->text()) : "<missing>";
  }
};

constexpr const char* kCabeceraPP =
    "BODEGA |DESCRIPCION |CAMPO ROMPIMIENTO |ROMPIMIENTO |DESCRIPCION ROMPIMIENTO |ARTICULO |DESCRIPCION "
    "|PRESENTACION |CAMPO ROMPIMIENTO 2 |ROMPIMIENTO 2 |DESCRIPCION ROMPIMIENTO 2 |A\xD1O |MES |INICIAL |MOVIMIENTO "
    "|REALES |PUNTO DE PEDIDO |EXISTENCIA |MAXIMO |CTL |CANTIDAD";

// The window's filters for the documented example on the demo: articles A to B of 01, "Lote" a
// process classification, so the article order stays the default and the processes are read.
TEST_P(StockControl, WindowBuildsArticleAndProcessStatements) {
  data::connection().execute("INSERT INTO PORA (COMPANIA, BODEGA, ARTICULO, PROCESO) VALUES ('01', '01', 'AGU-001', 'P1')");
  auto run = this->run("winclaARTctl",
                       window_script("En Punto de Pedido", priority("Lote", 1), "Archivo OUT/lote", "01", "A", "B"));
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_TRUE(run.events("message").empty()) << "a classification was given";
  EXPECT_EQ(translated_statements(run, "SELECT * FROM ART"),
            (std::vector<std::string>{
                "SELECT * FROM ART  WHERE ART.COMPANIA   = '01' AND ART.BODEGA    >= '01' AND ART.BODEGA   <= '01' AND "
                "ART.ARTICULO  >= 'A' AND ART.ARTICULO <= 'B' ORDER BY ART.COMPANIA,ART.BODEGA,ART.ARTICULO"}));
  EXPECT_EQ(glo("GLO:ORDENPORE"), "PORE.LOTENROINTERNO");
  EXPECT_EQ(glo("GLO:FILTRADOPORE"), "");
  EXPECT_EQ(glo("GLO:ANO_INCIAL") + glo("GLO:MES_INICIAL"), "202503");
  auto pora = translated_statements(run, "SELECT * FROM PORA");
  ASSERT_FALSE(pora.empty());
  EXPECT_EQ(pora[0],
            "SELECT * FROM PORA  WHERE  PORA.COMPANIA   = '01' AND PORA.BODEGA = '01' AND PORA.ARTICULO = 'AGU-001' "
            "ORDER BY PORA.PROCESO");
  auto pore = translated_statements(run, "SELECT * FROM PORE");
  ASSERT_FALSE(pore.empty());
  EXPECT_EQ(pore[0],
            "SELECT * FROM PORE  WHERE  PORE.COMPANIA  = '01' AND  PORE.BODEGA    = '01' AND  PORE.PROCESO   = 'P1' "
            "ORDER BY PORE.LOTENROINTERNO");
}

// Ranges and priorities to the blank: equal bounds an equality, article classifications into the
// order between warehouse and article, process ones apart.
TEST_P(StockControl, ClassificationRangesToTheBlank) {
  struct Case {
    std::string extra;
    std::string filtrado_tail, orden, filtrado_pore, orden_pore;
  };
  const std::string base =
      "ART.COMPANIA   = '01' AND ART.BODEGA    >= 'T7' AND ART.BODEGA   <= 'T7' AND ART.ARTICULO  >= 'A' AND "
      "ART.ARTICULO <= 'B'";
  const Case cases[] = {
      {priority("Estantes", 1, "E1", "E1") + priority("Marca", 2),
       " AND ART.ESTANTE='E1' ", "ART.COMPANIA,ART.BODEGA,ART.ESTANTE,ART.MARCA,ART.ARTICULO", "", ""},
      {priority("Estantes", 1, "E1", "E9"), " AND ART.ESTANTE  >= 'E1' AND ART.ESTANTE <= 'E9'",
       "ART.COMPANIA,ART.BODEGA,ART.ESTANTE,ART.ARTICULO", "", ""},
      {priority("Ubicacion", 1, "N1", "N2") + priority("Lote", 2, "L'1", "L'1"), "",
       "ART.COMPANIA,ART.BODEGA,ART.ARTICULO",
       "PORE.UBICACION >= 'N1' AND PORE.UBICACION <= 'N2' AND PORE.LOTENROINTERNO='L''1' ",
       "PORE.UBICACION,PORE.LOTENROINTERNO"},
      {priority("Lote", 1, "L1", "L1") +
           "choose ?LIST1 Ubicacion\naccept ?Button2\nset ?QCL:CNS 2\nset ?QCL:DESDE N1\nset ?QCL:HASTA \n"
           "accept ?Button2\n",
       "", "ART.COMPANIA,ART.BODEGA,ART.ARTICULO",
       "PORE.LOTENROINTERNO='L1' AND PORE.UBICACION >= 'N1' AND PORE.UBICACION <= ''",
       "PORE.LOTENROINTERNO,PORE.UBICACION"},
  };
  for (const Case& c : cases) {
    auto run = this->run("winclaARTctl", window_script("Sin Existencia", c.extra, ""));
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(glo("GLO:FILTRADO"), base + c.filtrado_tail) << c.extra;
    EXPECT_EQ(glo("GLO:ORDEN"), c.orden) << c.extra;
    EXPECT_EQ(glo("GLO:FILTRADOPORE"), c.filtrado_pore) << c.extra;
    EXPECT_EQ(glo("GLO:ORDENPORE"), c.orden_pore) << c.extra;
    // "Sin Existencia" runs nothing.
    EXPECT_TRUE(translated_statements(run, "SELECT * FROM ART").empty()) << c.extra;
  }
}

// The query form: the article's own entries take no range; the others look their codes up by
// label, a start found fills an empty end, a cancelled list leaves the typed start and no end.
TEST_P(StockControl, QueryFormRangesAndLookups) {
  struct Case {
    std::string label;
    bool disabled;
  };
  for (const Case& c : {Case{"Descripcion", true}, Case{"presentacion", true}, Case{"Marca", true},
                        Case{"Estantes", false}, Case{"Ubicacion", false}}) {
    auto run = this->run("winclaARTctl", "choose ?LIST1 " + c.label + "\naccept ?Button2\naccept ?Cancel\nclose\n");
    ASSERT_EQ(run.status, 0) << run.error;
    std::vector<std::string> disabled;
    for (const auto& e : run.events("control"))
      if (e.value("procedure", "") == "Dara4:FrmQCLARTctl" && e.value("change", "") == "disable")
        disabled.push_back(e.value("control", ""));
    const std::vector<std::string> range{"?QCL:DESDE", "?Button3", "?QCL:HASTA", "?Button4"};
    EXPECT_EQ(disabled, c.disabled ? range : std::vector<std::string>{}) << c.label;
  }
  auto estantes = [](const std::string& typed) {
    return "choose ?LIST1 Estantes\naccept ?Button2\nset ?QCL:CNS 1\nset ?QCL:DESDE " + typed + "\n";
  };
  // A shelf of the plant found by its key: no list, the end takes it.
  auto found = this->run("winclaARTctl", window_script("Sin Existencia", estantes("01") + "accept ?Button2\n", "", "01"));
  ASSERT_EQ(found.status, 0) << found.error;
  EXPECT_EQ(lists_opened(found, "TOSK1:BRWETN"), 0);
  EXPECT_NE(glo("GLO:FILTRADO").find(" AND ART.ESTANTE='01' "), std::string::npos) << glo("GLO:FILTRADO");
  // Not found, the list cancelled: the focus back on the start, the typed value kept, no end.
  auto cancelled =
      this->run("winclaARTctl", window_script("Sin Existencia", estantes("QQ") + "cancel\naccept ?Button2\n", "", "01"));
  ASSERT_EQ(cancelled.status, 0) << cancelled.error;
  EXPECT_EQ(lists_opened(cancelled, "TOSK1:BRWETN"), 1);
  EXPECT_TRUE(focused(cancelled, "?QCL:DESDE"));
  EXPECT_NE(glo("GLO:FILTRADO").find(" AND ART.ESTANTE  >= 'QQ' AND ART.ESTANTE <= ''"), std::string::npos)
      << glo("GLO:FILTRADO");
  // "Cancelar" after typing a priority writes nothing back: no classification, the default order.
  auto kept = this->run("winclaARTctl", window_script("Sin Existencia",
                                                      "choose ?LIST1 Marca\naccept ?Button2\nset ?QCL:CNS 4\n"
                                                      "accept ?Cancel\n",
                                                      ""));
  ASSERT_EQ(kept.status, 0) << kept.error;
  EXPECT_EQ(glo("GLO:ORDEN"), "ART.COMPANIA,ART.BODEGA,ART.ARTICULO");
}

TEST_P(StockControl, NoClassificationWarnsAndRunsAtArticleLevel) {
  fixture();
  auto run = this->run("winclaARTctl", window_script("En Punto de Pedido", "", "Archivo OUT/pp", "T7", "A", "B"));
  ASSERT_EQ(run.status, 0) << run.error;
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value("text", ""), "No Indico Clasificacion");
  EXPECT_EQ(messages[0].value("caption", ""), "Atencion");
  EXPECT_EQ(messages[0].value("icon", ""), "exclamation");
  EXPECT_TRUE(translated_statements(run, "SELECT * FROM PORA").empty());
  // Maximum 0: "Maximo en Cero" and minus the stock to request. A reorder point below zero above
  // the stock: code 1. On the point, at the maximum, and "r": nothing. The printed "Real" is the
  // balance row's opening and movement; the stock is every row of its period.
  EXPECT_EQ(lines(read("OUT/pp.syt")),
            (std::vector<std::string>{
                kCabeceraPP,
                "T7|Bodega de Pruebas||||A1|Maximo cero|Caja||||2025|02|       30.00|       -5.00|       25.00|"
                "        5.00|       25.00|        0.00|M|      -25.00|Maximo en Cero|",
                "T7|Bodega de Pruebas||||A2|Punto bajo cero|Caja||||2024|11|      -10.00|        0.00|      -10.00|"
                "       -3.00|       -9.00|        0.00|R|        9.00||",
                "T7|Bodega de Pruebas||||A6|Bajo el punto|Caja||||2025|03|       30.00|        0.00|       30.00|"
                "       80.00|       50.00|      200.00|R|      150.00||",
                "T7|Bodega de Pruebas||||A7|Sin saldos|Caja||||||        0.00|        0.00|        0.00|"
                "       10.00|        0.00|       50.00|M|       50.00||",
            }));
}

TEST_P(StockControl, WithoutMovementPrintsBalancesBeforeTheStartMonth) {
  fixture();
  auto run = this->run("winclaARTctl", window_script("Sin Movimiento", "", "Archivo OUT/sm", "T7", "A", "B"));
  ASSERT_EQ(run.status, 0) << run.error;
  // A3 and A6 have their balance in March itself; A4's latest up to March is June of the year
  // before (its April does not count); A7 has none and counts as earlier. "Real" is the stock
  // returned, every row of the period: A2's two rows make -9.
  EXPECT_EQ(lines(read("OUT/sm.syt")),
            (std::vector<std::string>{
                "A\xD1O |MES |INICIAL |PERIODO |REALES |INICIAL CCO |PERIODO CCO |",
                "2025|02|       30.00|       -5.00|       25.00|          1.50|          2.25|",
                "2024|11|      -10.00|        0.00|       -9.00|          0.00|          0.00|",
                "2024|06|       10.00|        0.00|       10.00|          1.00|          1.00|",
                "2025|02|       50.00|        0.00|       50.00|          2.00|          2.00|",
                "||        0.00|        0.00|        0.00|          0.00|          0.00|",
            }));
  // Printed, a zero shows blank ("b" pictures): A7's line has nothing but its empty period.
  auto images = this->run("winclaARTctl", window_script("Sin Movimiento", "", "MetaFile OUT/sm", "T7", "A", "B"));
  ASSERT_EQ(images.status, 0) << images.error;
  std::string index = read("OUT/sm.wsy");
  EXPECT_EQ(index.substr(0, index.find("\r\n")),
            "#REPORT,AT(250,1333,7948,9188),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,135)");
  auto details = prints(images, "RPT:DETAIL");
  ASSERT_EQ(details.size(), 5u);
  for (const std::string& value : details.back()) EXPECT_EQ(rt::clip(value), "") << value;
  EXPECT_NE(rt::clip(details.front().at(3)), "") << "A1's movement of -5 is not blank";
}

// At the process level each location row of each process is evaluated: A6's three processes of
// two rows each print six lines, every process row with its own stock; A1, without processes, is
// evaluated as a whole.
TEST_P(StockControl, ProcessLevelEvaluatesEveryLocationRow) {
  fixture();
  auto run = this->run("winclaARTctl",
                       window_script("En Punto de Pedido", priority("Ubicacion", 1), "Archivo OUT/proc", "T7", "A", "B"));
  ASSERT_EQ(run.status, 0) << run.error;
  auto file = lines(read("OUT/proc.syt"));
  std::vector<std::string> a6;
  for (const std::string& l : file)
    if (l.find("|A6|") != std::string::npos) a6.push_back(l);
  ASSERT_EQ(a6.size(), 6u);
  EXPECT_EQ(a6[0],
            "T7|Bodega de Pruebas||||A6|Bajo el punto|Caja|PORE:UBICACION|N1|,Nave 1 - Barricas|2025|03|       30.00|"
            "        0.00|       30.00|       80.00|       30.00|      200.00|R|      170.00||");
  EXPECT_EQ(a6[1],
            "T7|Bodega de Pruebas||||A6|Bajo el punto|Caja|PORE:UBICACION|N2|,Nave 2 - Envasado|2025|03|       20.00|"
            "        0.00|       20.00|       80.00|       20.00|      200.00|R|      180.00||");
  // The last process row also names a cost centre no balance has: no stock there, no balance row.
  EXPECT_NE(a6[5].find("|PORE:UBICACION|N2|,Nave 2 - Envasado|||        0.00|"), std::string::npos) << a6[5];
  EXPECT_EQ(translated_statements(run, "SELECT * FROM PORE").size(), 3u) << "one process statement per link of A6";
  // A1 without processes: once, at article level, with empty process breaks.
  std::vector<std::string> a1;
  for (const std::string& l : file)
    if (l.find("|A1|") != std::string::npos) a1.push_back(l);
  ASSERT_EQ(a1.size(), 1u);
  EXPECT_NE(a1[0].find("|Caja||||2025|02|"), std::string::npos) << a1[0];
  // The process break header prints whenever its value changes.
  auto process_headers = prints(run, "LOC:RPMTOPORA header");
  EXPECT_GE(process_headers.size(), 6u);
}

// Printed to a file: the four headers nested (warehouse, article classification, article,
// process classification) and, with GLO:SALTO, every article on a page of its own.
TEST_P(StockControl, PrintedBreaksNestAndBreakPages) {
  fixture();
  auto printed = [](std::string script) { return script.replace(script.find("preview close"), 13, "preview print"); };
  auto run = this->run("winclaARTctl",
                       printed(window_script("En Punto de Pedido", priority("Marca", 1) + priority("Ubicacion", 2),
                                             "Disco OUT/pp 1 Oficina", "T7", "A", "B", "1")));
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_TRUE(exists("OUT/pp.pdf"));
  std::string text = host::testing::output_of("pdftotext -layout '" + (folder() / "OUT/pp.pdf").string() + "' -");
  EXPECT_NE(text.find("Control de Articulos por Bodega en Punto de Pedido"), std::string::npos) << text;
  // The first page: warehouse, then brand, then article; A6's page: its brand, the article, then
  // its process classification.
  size_t bodega = text.find("Bodega :");
  size_t marca = text.find("ART:MARCA", bodega);
  size_t articulo = text.find("ARTICULO :", marca);
  ASSERT_NE(bodega, std::string::npos) << text;
  ASSERT_NE(marca, std::string::npos) << text;
  ASSERT_NE(articulo, std::string::npos) << text;
  size_t sur = text.find("Sur");
  size_t a6 = text.find("Bajo el punto", sur);
  size_t proceso = text.find("PORE:UBICACION", a6);
  ASSERT_NE(sur, std::string::npos) << text;
  ASSERT_NE(a6, std::string::npos) << text;
  ASSERT_NE(proceso, std::string::npos) << text;
  EXPECT_EQ(text.find("PORE:UBICACION"), proceso) << "no process header before A6's";
  EXPECT_NE(text.find("Maximo en Cero"), std::string::npos);
  // Four articles print (A1, A2, A6, A7): four pages with the page break after each article.
  auto headers = prints(run, "ART:ARTICULO header");
  EXPECT_EQ(headers.size(), 4u);
  std::vector<int> pages;
  for (const auto& band : run.events("band"))
    if (band.value("band", "") == "ART:ARTICULO header") pages.push_back(band.value("page", 0));
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 4}));
  // Without GLO:SALTO the four articles share the first page.
  auto together = this->run("winclaARTctl", window_script("En Punto de Pedido", priority("Marca", 1),
                                                          "MetaFile OUT/one", "T7", "A", "B", "0"));
  ASSERT_EQ(together.status, 0) << together.error;
  pages.clear();
  for (const auto& band : together.events("band"))
    if (band.value("band", "") == "ART:ARTICULO header") pages.push_back(band.value("page", 0));
  EXPECT_EQ(pages, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(read("OUT/one.wsy"),
            "#REPORT,AT(250,1333,7948,9188),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,188)\r\nOUT/one001.wmf\r\n");
}

// The plant's demo as the example script runs it (brand, then location N1 to N2, March 2025): the
// stoppers are below their point in the nave their process takes them from, though not as a
// whole; the boxes the plant stopped stocking, and the gift boxes between two seasons, are
// without movement with the figures of their last period.
TEST_P(StockControl, TheDemoShowsAStockBelowItsPointInANaveAndItsIdleMaterials) {
  auto lines_of = [&](const std::string& file, const std::string& article) {
    std::vector<std::string> found;
    for (const std::string& l : lines(read(file)))
      if (l.find("|" + article + "|") != std::string::npos) found.push_back(l);
    return found;
  };
  const std::string locations = priority("Marca", 1) + priority("Ubicacion", 2, "N1", "N2");
  auto process = this->run("winclaARTctl",
                           window_script("En Punto de Pedido", locations, "Archivo OUT/pp", "01", "A", "Z", "1"));
  ASSERT_EQ(process.status, 0) << process.error;
  EXPECT_EQ(lines_of("OUT/pp.syt", "EM-CORCH"),
            (std::vector<std::string>{cp1252(
                "01|Bodega Central Destilería|ART:MARCA|Tapas Pacifico|,Tapas Pacifico|EM-CORCH|Corcho Sintético para "
                "Botella|Bolsa de 1000 corchos|PORE:UBICACION|N2|,Nave 2 - Envasado|2025|03|       30.00|        0.00|"
                "       30.00|       40.00|       30.00|      300.00|R|      270.00||")}));
  auto whole = this->run("winclaARTctl", window_script("En Punto de Pedido", priority("Marca", 1), "Archivo OUT/art",
                                                       "01", "A", "Z", "1"));
  ASSERT_EQ(whole.status, 0) << whole.error;
  EXPECT_TRUE(lines_of("OUT/art.syt", "EM-CORCH").empty()) << "the store holds 100 in all";
  EXPECT_FALSE(lines_of("OUT/art.syt", "RON-006").empty());

  auto idle = this->run("winclaARTctl",
                        window_script("Sin Movimiento", locations, "Archivo OUT/sm", "01", "A", "Z", "1"));
  ASSERT_EQ(idle.status, 0) << idle.error;
  std::vector<std::string> stocked;
  for (const std::string& l : lines(read("OUT/sm.syt")))
    if (l.substr(0, 2) != "||") stocked.push_back(l);
  EXPECT_EQ(stocked, (std::vector<std::string>{
                         "A\xD1O |MES |INICIAL |PERIODO |REALES |INICIAL CCO |PERIODO CCO |",
                         "2024|09|      175.00|        0.00|      175.00|          0.85|          0.85|",
                         "2025|01|       80.00|        0.00|       80.00|          0.85|          0.85|",
                     }));
}

// GLO:BODEGA follows the articles and is given back at the end, after "Cancel" and after "Abort".
TEST_P(StockControl, WarehouseRestoredOnEveryWayOut) {
  fixture();
  host::RunOptions options;
  options.warehouse = "05";
  options.sets = {{"GLO:FILTRADO", "ART.COMPANIA = '01' AND ART.BODEGA = 'T7'"},
                  {"GLO:ORDEN", "ART.COMPANIA,ART.BODEGA,ART.ARTICULO"},
                  {"GLO:ORDENPORE", ""},
                  {"GLO:FILTRADOPORE", ""},
                  {"GLO:F_D", std::to_string(rt::day_number(2025, 3, 15))}};
  auto done = this->run("RptARTctlsm", "output Archivo OUT/a\npreview close\n", options);
  ASSERT_EQ(done.status, 0) << done.error;
  EXPECT_EQ(glo("GLO:BODEGA"), "05");
  auto cancelled = this->run("RptARTctlpp", "output Archivo OUT/b\nprogress cancel after 2\n", options);
  ASSERT_EQ(cancelled.status, 0) << cancelled.error;
  EXPECT_EQ(glo("GLO:BODEGA"), "05");
  EXPECT_EQ(lines(read("OUT/b.syt")).size(), 3u) << "the header, then A1 and A2 before \"Cancel\"";
  // A process statement the database refuses: the two stop prompts; "Abort" ends the report.
  options.sets[2] = {"GLO:ORDENPORE", "PORE.NOEXISTE"};
  auto stopped = this->run("RptARTctlpp", "output Archivo OUT/c\nanswer Abort\n", options);
  EXPECT_NE(stopped.status, 0);
  EXPECT_EQ(glo("GLO:BODEGA"), "05");
  auto prompts = stopped.events("message");
  ASSERT_GE(prompts.size(), 2u);
  EXPECT_EQ(prompts[0].value("icon", ""), "hand");
  EXPECT_EQ(prompts[0].value("text", "").substr(0, 18), "SELECT * FROM PORE");
  EXPECT_NE(prompts[1].value("text", "").find(" PORE "), std::string::npos);
  // "Ignore" (the default) to each: the refused process reads nothing, the other articles still
  // print, and the run that showed the prompts fails.
  auto ignored = this->run("RptARTctlpp", "output Archivo OUT/d\npreview close\n", options);
  EXPECT_NE(ignored.status, 0);
  EXPECT_EQ(glo("GLO:BODEGA"), "05");
  auto details = prints(ignored, "RPT:DETAIL");
  ASSERT_EQ(details.size(), 3u) << "A1, A2 and A7";
  for (const auto& values : details)
    for (const std::string& v : values) EXPECT_NE(rt::clip(v), "A6");
  EXPECT_FALSE(exists("OUT/d.syt")) << "the run failed: its file is gone";
  EXPECT_EQ(ignored.events("message").size(), 6u) << "two prompts for each of A6's three processes";
}

INSTANTIATE_TEST_SUITE_P(Engines, StockControl, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::stock_control
