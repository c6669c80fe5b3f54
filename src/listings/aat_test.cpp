// The article groupings listing from its launch window to its files, on each engine.
#include <fstream>
#include <sstream>

#include "host/host_testing.h"
#include "platform/runtime/variable.h"

namespace dara::listings {
namespace {

// Runs the launch window WinRptAAT from a short script and checks what comes out: files, printed
// bands, messages and the trace of events. A script without by_grouping lists every grouping; with
// it, GLO:AGRUPACION and GLO:AGRUPACION_FIN limit the list. The expected texts and counts all rest
// on the same seeded data, so one added article line can change several tests: the totals 41, 6
// for "ENT" and 7 for "MP" recur. Each test asserts the run's status before it reads any result.
class GroupingsListing : public host::testing::ListingTest {
 protected:
  // The choice has to come first in the script, before the lines that fill the range or accept the
  // report.
  static std::string by_grouping(const std::string& rest) { return "choose ?LOC:TP_TABLA Por Agrupacion\n" + rest; }
  // Gives one code per printed header, in print order and with repeats kept, so a header printed
  // twice would show as a duplicate.
  static std::vector<std::string> grouping_codes(const host::testing::RunResult& run) {
    std::vector<std::string> codes;
    for (const auto& values : prints(run, "AAT:AGRUPACION header")) codes.push_back(values.at(0));
    return codes;
  }
};

TEST_P(GroupingsListing, ARangeOfGroupingsWritesTheDelimitedFileByteForByte) {
  auto run = this->run("WinRptAAT", by_grouping(report("Archivo OUT/aat")),
                       {.sets = {{"GLO:AGRUPACION", "ENT"}, {"GLO:AGRUPACION_FIN", "MP"}}});
  ASSERT_EQ(run.status, 0) << run.error;
  // Transaction types are looked up by the first two characters of the reference ("040" is "04")
  // and described by their first 30; a reference nobody holds is described blank; only article
  // lines carry a warehouse.
  EXPECT_EQ(read("OUT/aat.syt"),
            cp1252("AGRUPACION |DESCRIPCION |TIPO AGRUPACION |REFERENCIA |DESCRIPCION |SIGNO\r\n"
                   "ENT|Entradas al Inventario|Transacciones|01|Entrada por Compra|+|\r\n"
                   "ENT|Entradas al Inventario|Transacciones|04|Entrada por producción de plan|+|\r\n"
                   "ENT|Entradas al Inventario|Transacciones|040|Entrada por producción de plan|+|\r\n"
                   "ENT|Entradas al Inventario|Transacciones|05|Devolución de Cliente|+|\r\n"
                   "ENT|Entradas al Inventario|Transacciones|08|Ajuste de Inventario por Sobra|+|\r\n"
                   "ENT|Entradas al Inventario|Transacciones|99||+|\r\n"
                   "MP|Materias Primas e Insumos|Articulos|EM-BOT75|Botella de Vidrio 750 ml|+|01\r\n"
                   "MP|Materias Primas e Insumos|Articulos|EM-ETIQ|Etiqueta Frontal Ron Añejo|+|01\r\n"
                   "MP|Materias Primas e Insumos|Articulos|EM-TAPA|Tapa Rosca Dorada 28 mm|+|01\r\n"
                   "MP|Materias Primas e Insumos|Articulos|MP-ALC96|Alcohol Extraneutro 96 Grados|+|01\r\n"
                   "MP|Materias Primas e Insumos|Articulos|MP-ANIS|Extracto de Anís Estrellado|+|01\r\n"
                   "MP|Materias Primas e Insumos|Articulos|MP-AZUC|Azúcar Refinada|+|01\r\n"
                   "MP|Materias Primas e Insumos|Articulos|MP-MIEL|Miel de Caña Clarificada|+|01\r\n"));
  // The filter went to the database with the range; after the report the window empties it and
  // keeps the order.
  bool ranged = false;
  // One matching statement is enough; the trace also holds statements that have nothing to do with
  // the range.
  for (const auto& sql : run.events("sql")) ranged |= sql.value("text", "").find("AAT.AGRUPACION >= ?") != std::string::npos;
  EXPECT_TRUE(ranged);
  EXPECT_EQ(find_variable("GLO:FILTRADO")->text(), "");
  EXPECT_EQ(find_variable("GLO:ORDEN")->text(), "AAT:COMPANIA,AAT:BODEGA,AAT:AGRUPACION,AAT:DESCRIPCION,AAT:TIPO");
}

TEST_P(GroupingsListing, GeneralCountsTheLinesOfEachGroupingAndOfEveryPage) {
  auto run = this->run("WinRptAAT", report("MetaFile OUT/aat"));
  ASSERT_EQ(run.status, 0) << run.error;
  // The 2 is the number of pages, which the two page footers checked below agree with.
  expect_page_images("OUT/aat", "#REPORT,AT(115,1115,8125,8688),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(10,10,7896,208)", 2,
                     "AGRUPACIONES");
  // The groupings of the user's company and warehouse with lines, in code order; kinds "A", "T"
  // and any other.
  EXPECT_EQ(grouping_codes(run), (std::vector<std::string>{"AGU", "ENT", "MP", "RON", "SAL", "VAR"}));
  EXPECT_EQ(prints(run, "AAT:AGRUPACION header")[5], (std::vector<std::string>{"VAR", "No Definido", "Agrupacion sin Tipo"}));
  // One count per grouping, starting again at each: 8 + 6 + 7 + 13 + 5 + 2 = 41.
  EXPECT_EQ(last_values(run, "AAT:AGRUPACION footer"), (std::vector<std::string>{"8", "6", "7", "13", "5", "2"}));
  // Page counts run on instead of starting again. The first page ends at 33, inside "RON" (21
  // lines before it, 34 with it), yet "RON" appears once in the codes above, so its header is not
  // repeated on the second page.
  EXPECT_EQ(last_values(run, "page footer"), (std::vector<std::string>{"33", "41"}));
  EXPECT_EQ(run.events("preview.open").size(), 1u);
}

TEST_P(GroupingsListing, APageBreakAfterEachGroupingWhenAsked) {
  auto run = this->run("WinRptAAT", "set ?GLO:SALTO 1\n" + report("Pantalla x"));
  ASSERT_EQ(run.status, 0) << run.error;
  std::vector<int> pages;
  for (const auto& e : run.events("band"))
    if (e.value("band", "") == "AAT:AGRUPACION header") pages.push_back(e.value("page", 0));
  // Six groupings on pages 1 to 6: no blank page comes before the first, and none of them shares a
  // page.
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // The running totals of the grouping counts: 8, 8 + 6 = 14, 14 + 7 = 21, and so on to 41.
  EXPECT_EQ(last_values(run, "page footer"), (std::vector<std::string>{"8", "14", "21", "34", "39", "41"}));
}

TEST_P(GroupingsListing, ARangeWithOnlyItsStartListsThatGrouping) {
  // "MP" with an empty buffer finds nothing: the list opens, its third grouping is picked, and the
  // empty end of the range takes it.
  auto run = this->run("WinRptAAT", by_grouping("set ?glo:agrupacion MP\npick 3\n" + report("Pantalla x")),
                       {.sets = {{"GLO:AGRUPACION_FIN", ""}}});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(lists_opened(run, "TOSK1:SLCAATG"), 1);
  EXPECT_EQ(grouping_codes(run), (std::vector<std::string>{"MP"}));
  // The same seven "MP" lines that the delimited file of the full range holds.
  EXPECT_EQ(prints(run, "line").size(), 7u);
}

TEST_P(GroupingsListing, AnIncompleteRangeShowsTheMessage) {
  // The button is accepted without accepting the start entry first, so nothing has filled the
  // empty end.
  auto run = this->run("WinRptAAT", by_grouping("accept ?Button2\nclose\n"),
                       {.sets = {{"GLO:AGRUPACION", "ENT"}, {"GLO:AGRUPACION_FIN", ""}}});
  ASSERT_EQ(run.status, 0) << run.error;
  expect_refusal(run, "DEBE INDICAR LAS AGRUPACIONES REQUERIDAS ", "ERROR", "?CallLookup");
}

TEST_P(GroupingsListing, TheExportCarriesTheSevenColumnsOfEveryLine) {
  auto run = this->run("WinRptAAT", "accept ?Button2\noutput Pantalla x\npreview export XML\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto exports = run.events("export");
  // Stops the test here if there is no export, since the lines below index the first one.
  ASSERT_EQ(exports.size(), 1u);
  EXPECT_EQ(exports[0].value("rows", 0), 41);
  // Seven although the delimited file's heading names six: the warehouse is a value without a
  // title there.
  EXPECT_EQ(exports[0].value("columns", 0), 7);
  std::ifstream in(exports[0].value("file", ""));
  std::stringstream xml;
  xml << in.rdbuf();
  EXPECT_NE(xml.str().find("<COLUMN id=\"4\" name=\"CóDIGO DE LA REFERENCIA\""), std::string::npos);
  // Reference "040" keeps its three characters while its description is that of "04". The last
  // cell is empty because a transaction line has no warehouse.
  EXPECT_NE(xml.str().find("<ROW><C1>ENT</C1><C2>Entradas al Inventario</C2><C3>Transacciones</C3><C4>040</C4>"
                           "<C5>Entrada por producción de plan</C5><C6>+</C6><C7/></ROW>"),
            std::string::npos)
      << xml.str();
}

INSTANTIATE_TEST_SUITE_P(Engines, GroupingsListing, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::listings
