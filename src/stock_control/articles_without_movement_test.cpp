// The articles without movement, started by the host with its filter and periods, on each engine,
// over a warehouse the demo leaves without articles (01/09): which articles print, the balance
// each shows, and the delimited file's lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/database.h"
#include "host/host_testing.h"

namespace dara::stock_control {
namespace {

using host::testing::lines;
using host::testing::translated_statements;

class ArticlesWithoutMovement : public host::testing::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    if (IsSkipped()) return;
    for (const char* statement : {
             "INSERT INTO ART (COMPANIA, BODEGA, ARTICULO, DESCRIPCION, PRESENTACION) VALUES "
             "('01', '09', 'B-001', 'Con Existencia en el Rango', 'Caja'),"
             "('01', '09', 'B-002', 'Solo Antes y Despues', 'Botella'),"
             "('01', '09', 'B-003', 'Sin Saldos', 'Garrafa'),"
             "('01', '09', 'B-004', 'Negativo en el Rango', 'Lata')",
             // B-001 stocked in March; B-002 stocked in November, zero in December, stocked only
             // after the end; B-004 negative in the range, two rows in January (the lower
             // sequence is the first in key order).
             "INSERT INTO SAI (CNSSAI, COMPANIA, BODEGA, ANO, MES, ARTICULO, Q_INICIAL, EXIST, COSTO_I, COSTO) VALUES "
             "(9001, '01', '09', '2025', '03', 'B-001', 0, 1, 10, 10),"
             "(9002, '01', '09', '2024', '11', 'B-002', 10, 5, 100, 50),"
             "(9003, '01', '09', '2024', '12', 'B-002', 5, -5, 50, -50),"
             "(9004, '01', '09', '2025', '06', 'B-002', 8, 0, 80, 0),"
             "(9006, '01', '09', '2025', '01', 'B-004', 1, 1, 10, 10),"
             "(9005, '01', '09', '2025', '01', 'B-004', 7, -2, 70, -20),"
             "(9007, '01', '09', '2025', '03', 'B-004', 0, -3, 0, -30),"
             "(9008, '01', '05', '2025', '01', 'B-003', 99, 0, 1, 1)"})
      data::connection().execute(statement);
  }

  host::RunOptions options(const std::string& start, const std::string& end, bool salto = false) const {
    host::RunOptions o;
    o.company = "01";
    o.warehouse = "09";
    o.sets = {{"GLO:FILTRADO", "UPPER(ART:COMPANIA) = UPPER(glo:ciausr) AND ART:BODEGA = glo:bodega"},
              {"GLO:ORDEN", "ART:COMPANIA,ART:BODEGA,ART:ARTICULO"},
              {"GLO:ANO_INCIAL", start.substr(0, 4)},
              {"GLO:MES_INICIAL", start.substr(4)},
              {"GLO:ANO_FINAL", end.substr(0, 4)},
              {"GLO:MES_FINAL", end.substr(4)},
              {"GLO:SALTO", salto ? "1" : "0"}};
    return o;
  }
};

constexpr const char* kHeader = "A\xD1O |MES |INICIAL |PERIODO |REAL |INICIAL |PERIODO";

TEST_P(ArticlesWithoutMovement, OnlyArticlesWithoutAStockedPeriodInTheRangePrint) {
  auto run = this->run("RptARTm", "output Archivo out/m\npreview close\n", options("202502", "202504"));
  ASSERT_EQ(run.status, 0) << run.error;
  // A header for every article the view returns, printed or not.
  EXPECT_EQ(lines(read("out/m.syt")),
            (std::vector<std::string>{
                kHeader, kHeader,
                "2024|11|       10.00|        5.00|       15.00|        100.00|         50.00|",
                kHeader,
                "||        0.00|        0.00|        0.00|          0.00|          0.00|",
                kHeader,
                "2025|01|        7.00|       -2.00|        5.00|         70.00|        -20.00|",
            }));
  auto details = prints(run, "RPT:DETAIL");
  ASSERT_EQ(details.size(), 3u);
  // The "b" pictures leave zeros blank.
  EXPECT_EQ(details[1], (std::vector<std::string>(7, "")));
  auto articles = prints(run, "ART:BODEGA header");
  ASSERT_EQ(articles.size(), 3u);
  EXPECT_EQ(articles[0], (std::vector<std::string>{"B-002", "Solo Antes y Despues", "Botella"}));
  auto warehouses = prints(run, "ART:ARTICULO header");
  ASSERT_EQ(warehouses.size(), 3u);
  EXPECT_EQ(warehouses[0], (std::vector<std::string>{"09", "Repuestos de Planta"}));
}

TEST_P(ArticlesWithoutMovement, PeriodBoundsAreInclusive) {
  const struct {
    const char* start;
    const char* end;
    std::vector<std::string> printed;
  } cases[] = {
      {"202503", "202503", {"B-002", "B-003", "B-004"}},  // a month alone; a negative month is no stock
      {"202411", "202411", {"B-001", "B-003", "B-004"}},  // the start itself is inside
      {"202412", "202412", {"B-001", "B-002", "B-003", "B-004"}},  // a zero period is no stock
      {"202506", "202506", {"B-001", "B-003", "B-004"}},
  };
  for (const auto& c : cases) {
    auto run = this->run("RptARTm", "output Archivo out/p\npreview close\n", options(c.start, c.end));
    ASSERT_EQ(run.status, 0) << run.error;
    std::vector<std::string> printed;
    for (const auto& values : prints(run, "ART:BODEGA header")) printed.push_back(values.at(0));
    EXPECT_EQ(printed, c.printed) << c.start << "-" << c.end;
  }
}

TEST_P(ArticlesWithoutMovement, PageAfterEachArticleUnderSaltoAndAnExportRowPerDetail) {
  for (bool salto : {false, true}) {
    auto run = this->run("RptARTm", "output MetaFile out/w\npreview export ASCII\npreview close\n",
                         options("202502", "202504", salto));
    ASSERT_EQ(run.status, 0) << run.error;
    auto exports = run.events("export");
    ASSERT_EQ(exports.size(), 1u);
    EXPECT_EQ(exports[0].value("rows", 0), 3);
    EXPECT_EQ(prints(run, "page header").size(), salto ? 3u : 1u);
    EXPECT_EQ(read("out/w.wsy").substr(0, read("out/w.wsy").find('\r')),
              "#REPORT,AT(250,1354,7948,9135),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,167)");
  }
}

TEST_P(ArticlesWithoutMovement, TheFilterReadsTheBoundRanges) {
  host::RunOptions ranged = options("202502", "202504");
  ranged.sets[0].second = "ART:BODEGA = glo:bodega AND ART:ARTICULO >= glo:artd AND ART:ARTICULO <= glo:arth";
  ranged.sets.push_back({"GLO:ARTD", "B-003"});
  ranged.sets.push_back({"GLO:ARTH", "B-004"});
  auto run = this->run("RptARTm", "output Archivo out/r\npreview close\n", ranged);
  ASSERT_EQ(run.status, 0) << run.error;
  std::vector<std::string> printed;
  for (const auto& values : prints(run, "ART:BODEGA header")) printed.push_back(values.at(0));
  EXPECT_EQ(printed, (std::vector<std::string>{"B-003", "B-004"}));

}

// A filter that does not parse is message 43, and then the report ends without reading: the view
// read without it would list every warehouse. The run fails with the message's text.
TEST_P(ArticlesWithoutMovement, AFilterThatDoesNotParseEndsTheReportUnread) {
  for (const char* filter : {"CLIP(ART:BODEGA = glo:bodega", "((((", "ART:NADA = 1", "; DROP TABLE ART"}) {
    host::RunOptions rejected = options("202502", "202504");
    rejected.sets[0].second = filter;
    auto bad = this->run("RptARTm", "output Archivo out/x\nanswer Ok\n", rejected);
    EXPECT_EQ(bad.status, 1) << filter;
    EXPECT_NE(bad.error.find("Error al aplicar el filtro de la vista"), std::string::npos) << bad.error;
    auto thrown = bad.events("errors.throw");
    ASSERT_EQ(thrown.size(), 1u) << filter;
    EXPECT_EQ(thrown[0].value("number", 0), 43);
    EXPECT_EQ(bad.events("message").size(), 1u) << "the message says it once";
    EXPECT_TRUE(translated_statements(bad, "SELECT ART.").empty()) << filter;
    EXPECT_TRUE(bad.events("band").empty()) << filter;
    EXPECT_TRUE(bad.events("preview.open").empty()) << filter;
    EXPECT_FALSE(exists("out/x.syt")) << filter;
  }
}

// A filter of warehouses alone (as the README starts the report) lists the user's company's
// articles only, with its own warehouse joined.
TEST_P(ArticlesWithoutMovement, ListsTheUsersCompanyOnly) {
  data::connection().execute(
      "INSERT INTO ART (COMPANIA, BODEGA, ARTICULO, DESCRIPCION, PRESENTACION) VALUES "
      "('02', '09', 'B-000', 'De Otra Compania', 'Caja')");
  host::RunOptions o = options("202502", "202504");
  o.sets[0].second = "ART:BODEGA = glo:bodega";
  auto run = this->run("RptARTm", "output Archivo out/c\npreview close\n", o);
  ASSERT_EQ(run.status, 0) << run.error;
  std::vector<std::string> printed;
  for (const auto& values : prints(run, "ART:BODEGA header")) printed.push_back(values.at(0));
  EXPECT_EQ(printed, (std::vector<std::string>{"B-002", "B-003", "B-004"}));
  auto views = translated_statements(run, "SELECT ART.");
  ASSERT_EQ(views.size(), 1u);
  EXPECT_NE(views[0].find("BDG.COMPANIA = ART.COMPANIA AND BDG.BODEGA = ART.BODEGA"), std::string::npos) << views[0];
}

// The plant's demo from February to May 2025: the box it stopped stocking after September 2024
// and the gift box without balances from February to September 2025 print with their last
// period; the whiskies, without any balance, print empty.
TEST_P(ArticlesWithoutMovement, TheDemoShowsTheMaterialsThatStopOrPause) {
  host::RunOptions plant = options("202502", "202505");
  plant.warehouse = "01";
  plant.sets[1].second = "ART:ARTICULO";
  auto run = this->run("RptARTm", "output Archivo out/d\npreview close\n", plant);
  ASSERT_EQ(run.status, 0) << run.error;
  std::vector<std::string> printed;
  for (const auto& values : prints(run, "ART:BODEGA header")) printed.push_back(values.at(0));
  EXPECT_EQ(printed, (std::vector<std::string>{"EM-CAJ12", "EM-ESTNV", "WHI-001", "WHI-002", "WHI-003"}));
  std::vector<std::string> stocked;
  for (const std::string& l : lines(read("out/d.syt")))
    if (l != kHeader && l.substr(0, 2) != "||") stocked.push_back(l);
  EXPECT_EQ(stocked, (std::vector<std::string>{
                         "2024|09|      175.00|        0.00|      175.00|          0.85|          0.85|",
                         "2025|01|       80.00|        0.00|       80.00|          0.85|          0.85|",
                     }));
}

// The report classifies by what the stock-control window left in its classification list: a
// window run and then the report in one process (as a host that runs several procedures does).
// Only the article entries break ("ART." columns); the process location is ignored.
TEST_P(ArticlesWithoutMovement, BreaksOnTheArticleEntriesOfTheStockControlList) {
  data::connection().execute(
      "UPDATE ART SET MARCA = CASE ARTICULO WHEN 'B-003' THEN 'Sur' ELSE 'Norte' END WHERE COMPANIA = '01' AND "
      "BODEGA = '09'");
  auto priority = [](const std::string& label, int cns) {
    return "choose ?LIST1 " + label + "\naccept ?Button2\nset ?QCL:CNS " + std::to_string(cns) + "\naccept ?Button2\n";
  };
  auto window = this->run("winclaARTctl", "set ?GLO:BDGD 09\nset ?GLO:BDGH 09\nchoose ?GLO:TIP_INF Sin Existencia\n" +
                                              priority("Ubicacion", 1) + priority("Marca", 2) + "accept ?Button3\nclose\n");
  ASSERT_EQ(window.status, 0) << window.error;
  EXPECT_TRUE(window.events("band").empty()) << "\"Sin Existencia\" prints nothing";

  auto run = this->run("RptARTm", "output Archivo out/b\npreview close\n", options("202502", "202504"));
  ASSERT_EQ(run.status, 0) << run.error;
  // B-002, B-003 and B-004 print, by article: a header at each change of brand.
  EXPECT_EQ(prints(run, "GLO:RPMTO header"),
            (std::vector<std::vector<std::string>>{{"ART:MARCA", "Norte", ",Norte"},
                                                   {"ART:MARCA", "Sur", ",Sur"},
                                                   {"ART:MARCA", "Norte", ",Norte"}}));
  auto articles = prints(run, "ART:BODEGA header");
  ASSERT_EQ(articles.size(), 3u);
  EXPECT_EQ(articles[1].at(0), "B-003");
  // The file's lines are the same as without a classification.
  EXPECT_EQ(lines(read("out/b.syt")).size(), 7u);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArticlesWithoutMovement, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::stock_control
