// The consumption of articles from its classification window to the report's files, on each
// engine, over a warehouse the demo leaves without articles (01/09): three articles, a grouping of transaction
// types, and movement lines in and around the period.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/database.h"
#include "host/host_testing.h"

namespace dara::stock_control {
namespace {

using host::testing::lines;

// Drives the consumption window through scripts and checks the events, bands and files that come
// out. SetUp loads a small, known stock into warehouse 09; script and entry write the user's
// steps, here gives the company and the warehouse, and calls picks traced procedure calls out of a
// run. The figures the tests expect follow from the movement rows of SetUp, so a change there has
// to be carried through them.
class Consumption : public host::testing::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    // A skip in the base does not end this method, so without the return the inserts would still
    // be tried on an engine that was skipped.
    if (IsSkipped()) return;
    // Shelf E2 gets no row in ETN, so its description stays empty in the break headers. In TCX
    // type 06 adds and type 05 subtracts. The A-001 rows of 2024-12 and 2025-03 carry 1000, so
    // that a period taken one month too wide shows at once.
    for (const char* statement : {
        "INSERT INTO ART (COMPANIA, BODEGA, ARTICULO, DESCRIPCION, PRESENTACION, MARCA, ESTANTE) VALUES "
        "('01', '09', 'A-001', 'Ron de Prueba', 'Botella 750 ml', 'D''Oro', 'E1'),"
        "('01', '09', 'A-002', 'Ron sin Salidas', 'Botella 375 ml', 'D''Oro', 'E1'),"
        "('01', '09', 'A-003', 'Aguardiente de Prueba', 'Garrafa 2000 ml', 'Sol', 'E2')",
        "INSERT INTO ETN (COMPANIA, BODEGA, ESTANTE, DESCRIPCION) VALUES ('01', '09', 'E1', 'Estante Uno')",
        "INSERT INTO AAT (COMPANIA, BODEGA, AGRUPACION, DESCRIPCION, TIPO) VALUES "
        "('01', '09', 'TCX', 'Consumo de Prueba', 'T')",
        "INSERT INTO AAI (COMPANIA, BODEGA, AGRUPACION, REFERENCIA, SIGNO) VALUES "
        "('01', '09', 'TCX', '06', '+'), ('01', '09', 'TCX', '05', '-')",
        // A-001: 10 + 20 - 4 in the period, one line before and one after it; A-003: one line.
        "INSERT INTO MVM (CNS, COMPANIA, BODEGA, ANO, MES, CNSMVI, TRANS, ARTICULO, Q_MVMES, COSTO_TOTAL) VALUES "
        "(9001, '01', '09', '2024', '12', 1, '06', 'A-001', 1000, 1000),"
        "(9002, '01', '09', '2025', '01', 2, '06', 'A-001', 10, 65.5),"
        "(9003, '01', '09', '2025', '02', 3, '06', 'A-001', 20, 130),"
        "(9004, '01', '09', '2025', '02', 4, '05', 'A-001', 4, 26),"
        "(9005, '01', '09', '2025', '03', 5, '06', 'A-001', 1000, 1000),"
        "(9006, '01', '09', '2025', '02', 6, '06', 'A-003', 2.5, 1234.5)",
        // March: A-002 returns more than it takes.
        "INSERT INTO MVM (CNS, COMPANIA, BODEGA, ANO, MES, CNSMVI, TRANS, ARTICULO, Q_MVMES, COSTO_TOTAL) VALUES "
        "(9007, '01', '09', '2025', '03', 7, '05', 'A-002', 4, 26.25),"
        "(9008, '01', '09', '2025', '03', 8, '06', 'A-002', 1, 6.5)"})
      data::connection().execute(statement);
  }

  host::RunOptions here() const {
    host::RunOptions o;
    o.company = "01";
    o.warehouse = "09";
    return o;
  }

  // The grouping typed (found by its key, so no list opens), the period,
  // the check box, the entries' priorities and ranges, then "Continuar con Informe" to `output`.
  static std::string script(const std::string& entries, const std::string& output, const std::string& from = "01.01.2025",
                            const std::string& to = "28.02.2025", bool salto = false) {
    // The start is set before the end: accepting a start fills an empty end, and the end given
    // here then replaces it. The check box is set either way, so no script depends on its earlier
    // state.
    return std::string("set ?GLO:SALTO ") + (salto ? "1" : "0") + "\n" +
           "set ?GLO:AGRUPACION TCX\n" + "set ?GLO:F_INICIAL " + from +
           "\nset ?GLO:F_FINAL " + to + "\n" + entries +
           "accept ?Button3\noutput " + output + "\npreview close\nclose\n";
  }
  static std::string entry(const std::string& label, int priority, const std::string& from, const std::string& to) {
    // The first ?Button2 is the window's and opens the form on the chosen label; the second is the
    // form's own and accepts it. A priority above zero is what makes the entry count in the
    // filter.
    return "choose ?LIST1 " + label + "\naccept ?Button2\nset ?QCL:CNS " + std::to_string(priority) +
           "\nset ?QCL:DESDE " + from + "\nset ?QCL:HASTA " + to + "\naccept ?Button2\n";
  }
  // The statement's filter the view sent: the SELECT on ART.
  static std::vector<trace::Event> calls(const host::testing::RunResult& run, const std::string& name) {
    // Keeps the order of the trace: with two calls per article, entries 0 and 1 belong to the
    // first article.
    std::vector<trace::Event> out;
    for (const auto& e : run.events("call"))
      if (e.value("name", "") == name) out.push_back(e);
    return out;
  }
};

constexpr const char* kHeader =
    "BODEGA |DESCRIPCION |CAMPO ROMPIMIENTO |ROMPIMIENTO |DESCRIPCION RMPIMIENTO |ARTICULO |DESCRIPCION |"
    "PRESENTACION |CANTIDAD |VALOR";

// Runs January and February 2025 over both brands. A-001 gives 10 + 20 - 4 = 26.00 and 65.50 + 130
// - 26 = 169.50. A-002 has no movement in the period and is still listed, with zeros. The quote in
// D'Oro has to come through the filter and both line formats unchanged.
TEST_P(Consumption, ThreeArticlesGiveNineLinesWithAQuoteInTheRange) {
  auto run = this->run("WinclaArtConsumos", script(entry("Marca", 1, "D'Oro", "Sol"), "Archivo out/c"), here());
  ASSERT_EQ(run.status, 0) << run.error;
  std::string h = kHeader;
  EXPECT_EQ(lines(read("out/c.syt")),
            (std::vector<std::string>{
                h,
                "09|Repuestos de Planta|art:marca|D'Oro|,D'Oro|A-001|Ron de Prueba|Botella 750 ml|          26.00|"
                "         169.50|",
                "Botella 750 ml,A-001,Ron de Prueba,000000000026.00,000000000169.50,",
                h,
                "09|Repuestos de Planta|art:marca|D'Oro|,D'Oro|A-002|Ron sin Salidas|Botella 375 ml|           0.00|"
                "           0.00|",
                "Botella 375 ml,A-002,Ron sin Salidas,000000000000.00,000000000000.00,",
                h,
                "09|Repuestos de Planta|art:marca|Sol|,Sol|A-003|Aguardiente de Prueba|Garrafa 2000 ml|           2.50|"
                "        1234.50|",
                "Garrafa 2000 ml,A-003,Aguardiente de Prueba,000000000002.50,000000001234.50,",
            }));
  // Each article asks twice, for the quantity and for the value, with months without a zero.
  auto oconsumo = calls(run, "OCONSUMO");
  ASSERT_EQ(oconsumo.size(), 6u);
  EXPECT_EQ(oconsumo[0]["args"].dump(), R"(["09","A-001","TCX","2025","1","2025","2","UNICO","C"])");
  EXPECT_EQ(oconsumo[1]["args"].dump(), R"(["09","A-001","TCX","2025","1","2025","2","UNICO","V"])");
  // The quote stays doubled in the view's filter, which selects the three articles.
  EXPECT_EQ(prints(run, "RPT:DETAIL").size(), 3u);
  // With a classification chosen the window gives no warning.
  EXPECT_TRUE(run.events("message").empty());
}

// Without an active entry the filter holds only company and warehouse, so all three articles come,
// ordered by code. The warning does not stop the report.
TEST_P(Consumption, NoClassificationWarnsAndListsEveryArticleUnderOneEmptyHeader) {
  auto run = this->run("WinclaArtConsumos", script("", "Archivo out/n", "15.02.2025", "03.02.2025"), here());
  ASSERT_EQ(run.status, 0) << run.error;
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value("text", ""), "No Indico Clasificacion");
  EXPECT_EQ(messages[0].value("caption", ""), "");
  EXPECT_EQ(messages[0].value("icon", ""), "exclamation");
  auto details = prints(run, "RPT:DETAIL");
  ASSERT_EQ(details.size(), 3u);
  // Column 1 of the detail is the article; column 0 is the presentation.
  EXPECT_EQ(details[0][1], "A-001");
  EXPECT_EQ(details[2][1], "A-003");
  auto headers = prints(run, "GLO:RPMTO header");
  // The empty break value does not change from one article to the next, so one header serves the
  // whole report.
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0], (std::vector<std::string>{"", "", ""}));
  // The end before the start still runs; both months are February.
  auto oconsumo = calls(run, "OCONSUMO");
  ASSERT_FALSE(oconsumo.empty());
  EXPECT_EQ(oconsumo[0]["args"].dump(), R"(["09","A-001","TCX","2025","2","2025","2","UNICO","C"])");
  auto syt = lines(read("out/n.syt"));
  ASSERT_EQ(syt.size(), 9u);
  // February alone: 20 - 4 = 16.00 and 130 - 26 = 104.00. The three break fields are empty, which
  // leaves their bars side by side.
  EXPECT_EQ(syt[1], "09|Repuestos de Planta||||A-001|Ron de Prueba|Botella 750 ml|          16.00|         104.00|");
}

// Both cases stop in PuedeContinuar: one message, the focus on the grouping whichever field is
// missing, and no consumption asked for.
TEST_P(Consumption, MissingGroupingOrDateRunsNothing) {
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"no grouping", "accept ?Button3\nclose\n"},
      {"no end date",
       "set ?GLO:AGRUPACION TCX\nset ?GLO:F_FINAL 01.01.2025\n"
       "accept ?Button3\nclose\n"},
  };
  for (const auto& c : cases) {
    host::RunOptions o = here();
    // Starts with an empty grouping, so that only the script can supply one.
    o.sets = {{"GLO:AGRUPACION", ""}};
    auto run = this->run("WinclaArtConsumos", c.script, o);
    ASSERT_EQ(run.status, 0) << run.error;
    auto messages = run.events("message");
    ASSERT_EQ(messages.size(), 1u) << c.name;
    EXPECT_EQ(messages[0].value("text", ""), "Indique Campos de Pantalla ") << c.name;
    EXPECT_EQ(messages[0].value("caption", ""), " Revise ") << c.name;
    EXPECT_EQ(messages[0].value("icon", ""), "exclamation") << c.name;
    EXPECT_TRUE(focused(run, "?GLO:AGRUPACION")) << c.name;
    EXPECT_TRUE(calls(run, "OCONSUMO").empty()) << c.name;
  }
}

// A typed code is searched under the user's company and warehouse; the list opens only when that
// search fails.
TEST_P(Consumption, TypedGroupingOfTheUsersWarehouseIsTakenAsTyped) {
  // The user's grouping is found by its whole key: no list, and the report consumes through it.
  auto found = this->run("WinclaArtConsumos", script("", "Archivo out/g"), here());
  ASSERT_EQ(found.status, 0) << found.error;
  EXPECT_EQ(lists_opened(found, "TOSK1:SLCAATG"), 0);
  auto oconsumo = calls(found, "OCONSUMO");
  ASSERT_FALSE(oconsumo.empty());
  EXPECT_EQ(oconsumo[0]["args"][2], "TCX");
  // A grouping of another warehouse is not the user's: its list opens; cancelled, the typed code
  // stays and the focus returns to it.
  data::connection().execute(
      "INSERT INTO AAT (COMPANIA, BODEGA, AGRUPACION, DESCRIPCION, TIPO) VALUES ('01', '01', 'TCY', 'Otra Bodega', 'T')");
  // TCY exists, but under warehouse 01, so the key built with 09 does not find it. The script's
  // cancel answers the list that opens.
  auto other = this->run("WinclaArtConsumos", "set ?GLO:AGRUPACION TCY\ncancel\nclose\n", here());
  ASSERT_EQ(other.status, 0) << other.error;
  EXPECT_EQ(lists_opened(other, "TOSK1:SLCAATG"), 1);
  EXPECT_TRUE(focused(other, "?GLO:AGRUPACION"));
}

// Only the start is set; the window copies it to the empty end. The period then covers all of
// February, since the report passes months and not days.
TEST_P(Consumption, StartDateFillsAnEmptyEndOfTheSameMonth) {
  auto run = this->run("WinclaArtConsumos",
                       "set ?GLO:AGRUPACION TCX\nset ?GLO:F_INICIAL 10.02.2025\n"
                       "accept ?Button3\noutput Archivo out/m\npreview close\nclose\n",
                       here());
  ASSERT_EQ(run.status, 0) << run.error;
  auto oconsumo = calls(run, "OCONSUMO");
  ASSERT_EQ(oconsumo.size(), 6u);
  EXPECT_EQ(oconsumo[0]["args"].dump(), R"(["09","A-001","TCX","2025","2","2025","2","UNICO","C"])");
  // February alone: 20 - 4.
  EXPECT_EQ(lines(read("out/m.syt")).at(2), "Botella 750 ml,A-001,Ron de Prueba,000000000016.00,000000000104.00,");
}

// Choosing a label that the list does not hold makes the run fail, so the exit status tells
// whether it is offered.
TEST_P(Consumption, CodeTablesAreOfferedByTheirDirectoryNames) {
  struct Case {
    const char* label;
    bool offered;
  };
  for (const Case& c : {Case{"Grupos", true}, Case{"SubGrupos", true}, Case{"Unidades de Empaque", true},
                        Case{"Lote", false}}) {
    auto run = this->run("WinclaArtConsumos", std::string("choose ?LIST1 ") + c.label + "\nclose\n", here());
    EXPECT_EQ(run.status == 0, c.offered) << c.label << ": " << run.error;
  }
  // The code tables are offered through the directory: without its row SubGrupos is gone from the
  // list, while the fixed labels are added without asking it.
  data::connection().execute("DELETE FROM DTR WHERE INDICE = 'SubGrupos'");
  auto run = this->run("WinclaArtConsumos", "choose ?LIST1 SubGrupos\nclose\n", here());
  EXPECT_NE(run.status, 0) << "a table the directory does not name is not offered";
}

// Follows a range field through four cases: a code not found, a code found, an empty range and a
// code table.
TEST_P(Consumption, FormLooksRangesUpByLabel) {
  // A brand is looked up as an article code: not found, the article list opens; cancelled, the
  // typed brand stays, the focus returns and "Hasta" is not filled.
  auto marca = this->run("WinclaArtConsumos",
                         "choose ?LIST1 Marca\naccept ?Button2\nset ?QCL:CNS 1\nset ?QCL:DESDE Sol\n"
                         "cancel\naccept ?Button2\nclose\n",
                         here());
  ASSERT_EQ(marca.status, 0) << marca.error;
  EXPECT_EQ(lists_opened(marca, "TOSK1:SLCART"), 1);
  EXPECT_TRUE(focused(marca, "?QCL:DESDE"));
  // An article code found by its key fills an empty "Hasta": the report takes that article.
  auto found = this->run("WinclaArtConsumos",
                         script("choose ?LIST1 Articulos\naccept ?Button2\nset ?QCL:CNS 1\nset ?QCL:DESDE A-002\n"
                                "accept ?Button2\n",
                                "Archivo out/f"),
                         here());
  ASSERT_EQ(found.status, 0) << found.error;
  EXPECT_EQ(lists_opened(found, "TOSK1:SLCART"), 0);
  auto details = prints(found, "RPT:DETAIL");
  // The lookup filled the end with A-002 as well, so the range holds one article.
  ASSERT_EQ(details.size(), 1u);
  EXPECT_EQ(details[0][1], "A-002");
  // An active entry with an empty range keeps only the articles whose field is empty.
  auto empty = this->run("WinclaArtConsumos", script(entry("Estantes", 1, "", ""), "Archivo out/e"), here());
  ASSERT_EQ(empty.status, 0) << empty.error;
  // All three articles have a shelf, so none passes the empty range.
  EXPECT_TRUE(prints(empty, "RPT:DETAIL").empty());
  // A group code not in its table opens the code-table list of "Grupos".
  auto grupo = this->run("WinclaArtConsumos",
                         "choose ?LIST1 Grupos\naccept ?Button2\nset ?QCL:DESDE G9\ncancel\n"
                         "accept ?Cancel\nclose\n",
                         here());
  ASSERT_EQ(grupo.status, 0) << grupo.error;
  // Grupos is not marked as kept per company here, so its list is the DTS one.
  EXPECT_EQ(lists_opened(grupo, "TOSK0:SLCDTS"), 1);
}

// Shelf E1 holds A-001 and A-002, and E2 holds A-003; with the check box set, each shelf takes a
// page of its own.
TEST_P(Consumption, BreaksPerValueAndAPageEachUnderSaltoWithRunningTotals) {
  std::string printed = script(entry("Estantes", 1, "E1", "E2"), "Disco out/s 1 Oficina", "01.01.2025", "28.02.2025", true);
  // 13 is the length of "preview close". The preview has to print, since the test reads the
  // finished PDF.
  printed.replace(printed.find("preview close"), 13, "preview print");
  auto run = this->run("WinclaArtConsumos", printed, here());
  ASSERT_EQ(run.status, 0) << run.error;
  auto headers = prints(run, "GLO:RPMTO header");
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(headers[0], (std::vector<std::string>{"art:estante", "E1", ",Estante Uno"}));
  // E2 has no row in ETN: the value is there, but of the description only the leading comma is
  // left.
  EXPECT_EQ(headers[1], (std::vector<std::string>{"art:estante", "E2", ","}));
  // The footer's sums are never reset: page 2 adds pages 1 and 2.
  auto footers = prints(run, "page footer");
  ASSERT_EQ(footers.size(), 2u);
  // A-002 adds nothing to page 1, so these are the figures of A-001.
  EXPECT_EQ(footers[0], (std::vector<std::string>{"          26.00", "         169.50"}));
  // A-003 is added on page 2: 26.00 + 2.50 = 28.50 and 169.50 + 1234.50 = 1404.00.
  EXPECT_EQ(footers[1], (std::vector<std::string>{"          28.50", "        1404.00"}));
  ASSERT_TRUE(exists("out/s.pdf"));
  std::string text = host::testing::output_of("pdftotext -layout '" + (folder() / "out/s.pdf").string() + "' -");
  // pdftotext ends each page with a form feed, so the first one marks where page 2 begins.
  size_t page2 = text.find('\f');
  ASSERT_NE(page2, std::string::npos) << text;
  EXPECT_NE(text.find("Consumo de Articulos"), std::string::npos) << text;
  EXPECT_NE(text.substr(0, page2).find("169.50"), std::string::npos) << text;
  EXPECT_NE(text.substr(page2).find("TOTALES"), std::string::npos) << text;
  EXPECT_NE(text.substr(page2).find("1404.00"), std::string::npos) << text;
  EXPECT_NE(text.substr(page2).find("28.50"), std::string::npos) << text;
  EXPECT_EQ(text.substr(page2).find("A-001"), std::string::npos) << "each shelf starts a page";
}

// In March A-002 takes 1 and returns 4: 1 - 4 = -3.00 and 6.50 - 26.25 = -19.75. The minus has to
// show in both text lines, the detail and the footer.
TEST_P(Consumption, ANegativeConsumptionKeepsItsMinusInEveryLineAndPage) {
  auto run = this->run("WinclaArtConsumos",
                       script(entry("Articulos", 1, "A-002", "A-002"), "Archivo out/r", "01.03.2025", "31.03.2025"),
                       here());
  ASSERT_EQ(run.status, 0) << run.error;
  auto syt = lines(read("out/r.syt"));
  ASSERT_EQ(syt.size(), 3u);
  // An entry on Articulos gives no break: the three break fields are empty although a
  // classification is active.
  EXPECT_EQ(syt[1], "09|Repuestos de Planta||||A-002|Ron sin Salidas|Botella 375 ml|          -3.00|         -19.75|");
  EXPECT_EQ(syt[2], "Botella 375 ml,A-002,Ron sin Salidas,-00000000003.00,-00000000019.75,");
  auto details = prints(run, "RPT:DETAIL");
  ASSERT_EQ(details.size(), 1u);
  // Column 3 of the detail is the quantity.
  EXPECT_EQ(details[0][3], "          -3.00");
  EXPECT_EQ(prints(run, "page footer").at(0), (std::vector<std::string>{"          -3.00", "         -19.75"}));
}

TEST_P(Consumption, PageImagesWithTheirIndexAndAnExportRowPerArticle) {
  std::string exported = script(entry("Estantes", 1, "E1", "E2"), "MetaFile out/img", "01.01.2025", "28.02.2025", true);
  // The export is asked for while the preview is still open, and only then is the preview closed.
  exported.replace(exported.find("preview close"), 13, "preview export ASCII\npreview close");
  auto run = this->run("WinclaArtConsumos", exported, here());
  ASSERT_EQ(run.status, 0) << run.error;
  auto exports = run.events("export");
  ASSERT_EQ(exports.size(), 1u);
  // One row per article; headers and page footers add none.
  EXPECT_EQ(exports[0].value("rows", 0), 3);
  bool titled = false;
  for (const auto& w : run.events("window.open")) titled |= w.value("title", "") == "Report the ART";
  EXPECT_TRUE(titled);
  // The two pages are the two shelves. The geometry text has to match the one in the report's
  // constructor, character for character.
  expect_page_images("out/img", "#REPORT,AT(250,1260,7948,8615),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,208)", 2,
                     "Consumo de Articulos");
}

// The brand is entered first but with priority 2, so a list left in the order of entry would put
// art:marca in front. The range A to Z takes in both brands.
TEST_P(Consumption, PrioritiesReorderTheListTheOrderAndTheBreak) {
  // Given 2 first and 1 second, the shelf leads the order and the break value.
  auto run = this->run("WinclaArtConsumos",
                       script(entry("Marca", 2, "A", "Z") + entry("Estantes", 1, "E1", "E2"), "Archivo out/o"), here());
  ASSERT_EQ(run.status, 0) << run.error;
  auto headers = prints(run, "GLO:RPMTO header");
  // A-001 and A-002 share shelf and brand, so three articles give two groups.
  ASSERT_EQ(headers.size(), 2u);
  // The break value is the two values run together, E1 and D'Oro, while the description puts a
  // comma before each part.
  EXPECT_EQ(headers[0], (std::vector<std::string>{"art:estante,art:marca", "E1D'Oro", ",Estante Uno,D'Oro"}));
  // The missing description of E2 leaves two commas side by side.
  EXPECT_EQ(headers[1], (std::vector<std::string>{"art:estante,art:marca", "E2Sol", ",,Sol"}));
}

// The counterpart of the Grupos case in FormLooksRangesUpByLabel: with IND_COMPANIA at 1, the same
// unknown code G9 goes to the DTX list and no longer to the DTS one.
TEST_P(Consumption, GroupTablesPerCompanyAreLookedUpInDtx) {
  // With the directory keeping the groups per company, a code not found opens the per-company list.
  data::connection().execute("UPDATE DTR SET IND_COMPANIA = 1 WHERE INDICE = 'Grupos'");
  auto run = this->run("WinclaArtConsumos",
                       "choose ?LIST1 Grupos\naccept ?Button2\nset ?QCL:DESDE G9\ncancel\naccept ?Cancel\nclose\n",
                       here());
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(lists_opened(run, "TOSK0:SLCDTX"), 1);
  EXPECT_EQ(lists_opened(run, "TOSK0:SLCDTS"), 0);
}

// Started without its window, the report takes filter and order from the globals as they are set
// here. The first parenthesis of the filter is never closed, so the filter is rejected before a
// band is printed.
TEST_P(Consumption, RunAloneARejectedFilterIsMessage43) {
  host::RunOptions o = here();
  o.sets = {{"GLO:FILTRADO", "(UPPER(CLIP(Art:Compania)) = UPPER(CLIP(glo:ciausr))"}, {"GLO:ORDEN", "art:articulo"}};
  auto run = this->run("RptArtConsumos", "output Archivo out/x\nanswer Ok\n", o);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.events("band").empty());
  auto thrown = run.events("errors.throw");
  ASSERT_EQ(thrown.size(), 1u);
  EXPECT_EQ(thrown[0].value("number", 0), 43);
}

// The button opens the list without a typed code, the pick fills the field, and the start date
// fills the empty end.
TEST_P(Consumption, TheGroupingButtonListsOnlyTransactionGroupingsAndTakesThePick) {
  host::RunOptions o = here();
  o.sets = {{"GLO:AGRUPACION", ""}};
  auto run = this->run("WinclaArtConsumos",
                       "accept ?CallLookup\npick 1\nset ?GLO:F_INICIAL 01.02.2025\naccept ?Button3\n"
                       "output Archivo out/g\npreview close\nclose\n",
                       o);
  ASSERT_EQ(run.status, 0) << run.error;
  auto lists = run.events("selection");
  ASSERT_EQ(lists.size(), 1u);
  auto rows = lists[0]["rows"].get<std::vector<std::string>>();
  ASSERT_FALSE(rows.empty());
  // Each row has to show one of these three codes; another one would mean that the filter set
  // around the selection did not reach the list.
  for (const std::string& row : rows)
    EXPECT_TRUE(row.find("ENT") != std::string::npos || row.find("SAL") != std::string::npos ||
                row.find("TCX") != std::string::npos)
        << row;
  // The picked grouping reaches the consumption computation.
  auto oconsumo = calls(run, "OCONSUMO");
  ASSERT_FALSE(oconsumo.empty());
  std::string picked = oconsumo[0]["args"][2].get<std::string>();
  // "pick 1" takes the first row, so that row has to hold the code that went to the computation.
  EXPECT_NE(rows[0].find(picked), std::string::npos) << rows[0];
}

// Repeats every test on each engine, with the engine's name in the name of the test.
INSTANTIATE_TEST_SUITE_P(Engines, Consumption, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::stock_control
