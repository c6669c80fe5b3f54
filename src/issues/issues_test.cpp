// The issues and stock analysis from its classification window to the four reports' files, on
// each engine: the classifiers offered, the filter the window builds, the statements the reports
// send, the figures of every line and what a rejected statement does.
#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>
#include <vector>

#include "platform/data/database.h"
#include "host/host_testing.h"
#include "platform/runtime/variable.h"

namespace dara::issues {
namespace {

using host::testing::lines;
using host::testing::translated_statements;

class IssuesReports : public host::testing::ListingTest {
 protected:
  // The window's period, warehouses 01 to 05 and articles A to Z, the two kinds, then `extra`
  // (classification edits) and "Continuar con Informe" with the output `output`.
  static std::string window_script(const std::string& datos, const std::string& informe, const std::string& extra,
                                   const std::string& output, const std::string& from = "15.01.2024",
                                   const std::string& to = "02.03.2024") {
    return "set ?GLO:F_D " + from + "\nset ?GLO:F_H " + to +
           "\nset ?GLO:BDGH 05\nset ?GLO:ARTD A\nset ?GLO:ARTH Z\nchoose ?LOC:TIPODATOS " + datos +
           "\nchoose ?GLO:TIP_INF " + informe + "\n" + extra + "accept ?Button3\noutput " + output +
           "\npreview close\nclose\n";
  }
  // "Grupo Articulo" priority 1, "Ubicacion" priority 2 with the range N1.
  static std::string group_and_location() {
    return "choose ?LIST1 Grupo Articulo\naccept ?Button2\nset ?QCL:CNS 1\naccept ?Button2\n"
           "choose ?LIST1 ubicacion\naccept ?Button2\nset ?QCL:CNS 2\nset ?QCL:DESDE N1\naccept ?Button2\n";
  }
  // The lines of `file` whose fields `column` equals `value`.
  static std::vector<std::string> with(const std::vector<std::string>& all, size_t column, const std::string& value) {
    std::vector<std::string> out;
    for (const std::string& l : all) {
      std::vector<std::string> f;
      size_t pos = 0;
      while (true) {
        size_t bar = l.find('|', pos);
        f.push_back(l.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos));
        if (bar == std::string::npos) break;
        pos = bar + 1;
      }
      if (column < f.size() && f[column] == value) out.push_back(l);
    }
    return out;
  }
};

constexpr const char* kFilter =
    "ART.COMPANIA   = '01' AND ART.BODEGA    >= '01' AND ART.BODEGA   <= '05' AND ART.ARTICULO  >= 'A' AND "
    "ART.ARTICULO <= 'Z' AND SAI.ANO || SAI.MES  >= '202401' AND SAI.ANO || SAI.MES <= '202403' AND "
    "SAI.UBICACION='N1'";

TEST_P(IssuesReports, WindowFilterReachesTheBalanceStatementAndTheDetailedLines) {
  auto run = this->run("winclaSAI", window_script("Por Articulo", "Detallado", group_and_location(), "Archivo OUT/art"));
  ASSERT_EQ(run.status, 0) << run.error;
  // The order the window leaves: by article, the classifiers by priority after the article and
  // warehouse, then the period.
  const Var* orden = find_variable("GLO:ORDEN");
  ASSERT_NE(orden, nullptr);
  EXPECT_EQ(orden->text(), "ART.COMPANIA,ART.ARTICULO,ART.BODEGA,ART.GRUPOART,SAI.UBICACION,SAI.ANO,SAI.MES");
  EXPECT_EQ(translated_statements(run, "SELECT * FROM SAI,ART"),
            (std::vector<std::string>{
                std::string("SELECT * FROM SAI,ART  WHERE  SAI.COMPANIA = ART.COMPANIA AND  SAI.BODEGA   = ART.BODEGA   "
                            "AND  SAI.ARTICULO = ART.ARTICULO AND ") +
                kFilter + " ORDER BY SAI.COMPANIA,SAI.BODEGA,SAI.ANO,SAI.MES,ART.DESCRIPCION,SAI.ARTICULO,SAI.CNSSAI"}));
  // The summing statement of the first balance row, every condition present.
  auto sums = translated_statements(run, "SELECT SUM(Q_MVMES)");
  ASSERT_FALSE(sums.empty());
  EXPECT_NE(std::find(sums.begin(), sums.end(),
                      "SELECT SUM(Q_MVMES),DB_CR,ARTICULO FROM MVM WHERE MVM.COMPANIA = '01' AND MVM.BODEGA = '01' AND "
                      "MVM.ANO = '2024' AND MVM.MES = '01' AND MVM.ARTICULO = 'RON-001' AND MVM.UBICACION = 'N1' AND "
                      "MVM.CCOSTO = '100' AND MVM.AREA = 'PRO' AND MVM.DEPTO = '' AND MVM.GRUPO = '' AND "
                      "MVM.SUBGRUPO = '' AND MVM.SECCION = '' AND MVM.SUCURSAL = 'CALI' AND "
                      "MVM.LOTENROINTERNO = 'L-RON-001' GROUP BY DB_CR,ARTICULO"),
            sums.end());
  auto file = lines(read("OUT/art.syt"));
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file[0], "ANO|MES|INICIAL|ENTRADA|SALIDA|REAL|INICIAL|PERIODO|REAL|");
  // Entries 30 "DB" and 10 "db", exits 65, costs 8.50 and 9.25.
  EXPECT_NE(std::find(file.begin(), file.end(),
                      "2024|01|         250.00|       40.00|       65.00|         225.00|           8.50|          9.25|"
                      "        2081.25|"),
            file.end());
  EXPECT_TRUE(run.events("message").empty()) << "a classification was given";
  // The break of each line: group code and location joined, each described.
  auto headers = prints(run, "GLO:RPMTO header");
  ASSERT_FALSE(headers.empty());
  EXPECT_EQ(headers[0], (std::vector<std::string>{"ART:GRUPOART,SAI:UBICACION", "RONN1", ",Rones,Nave 1 - Barricas"}));
}

TEST_P(IssuesReports, WarehouseLinesCarryTheirWholeContext) {
  auto run = this->run("winclaSAI", window_script("Por Bodega", "Detallado", group_and_location(), "Archivo OUT/bdg"));
  ASSERT_EQ(run.status, 0) << run.error;
  // By warehouse: the classifiers by priority inside the warehouse, then the article and the period.
  const Var* orden = find_variable("GLO:ORDEN");
  ASSERT_NE(orden, nullptr);
  EXPECT_EQ(orden->text(), "ART.COMPANIA,ART.BODEGA,ART.GRUPOART,SAI.UBICACION, ART.ARTICULO,SAI.ANO,SAI.MES");
  auto file = lines(read("OUT/bdg.syt"));
  ASSERT_GT(file.size(), 1u);
  EXPECT_EQ(file[0],
            "DEL|AL|CAMPO ROMPIMIENTO|ROMPIMIENTO|DESCRIPCION ROMPIMIENTO|BODEGA|DESCRIPCION|ARTICULO|DESCRIPCION|"
            "PRESENTACION|ANO|MES|INICIAL|ENTRADA|SALIDA|REAL|INICIAL|PERIODO|REAL|");
  EXPECT_NE(std::find(file.begin(), file.end(),
                      cp1252("15.01.2024|02.03.2024|ART:GRUPOART,SAI:UBICACION|RONN1|,Rones,Nave 1 - Barricas|01|"
                             "Bodega Central Destilería|RON-001|Ron Añejo Norvadex 3 Años Botella 750 ml|"
                             "Botella de vidrio 750 ml, caja x 12|2024|01|         250.00|       40.00|       65.00|"
                             "         225.00|           8.50|          9.25|        2081.25")),
            file.end());
  // Nineteen values and no "|" after the last.
  for (size_t i = 1; i < file.size(); ++i) EXPECT_EQ(std::count(file[i].begin(), file[i].end(), '|'), 18) << file[i];
}

TEST_P(IssuesReports, SummaryAddsTheOpeningsAndTakesTheRestFromTheFirstRow) {
  auto run = this->run("winclaSAI", window_script("Por Articulo", "Resumido", group_and_location(), "Archivo OUT/r"));
  ASSERT_EQ(run.status, 0) << run.error;
  auto file = lines(read("OUT/r.syt"));
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file[0], "INICIAL|ENTRADA|SALIDA|REAL|INICIAL|PERIODO|REAL|");
  // RON-001 of warehouse 01 over three periods: 250 + 225 + 221 opening; January's movements and
  // costs; then the same article of warehouse 05 (its second lot stands in another nave).
  auto ron = std::find(file.begin(), file.end(),
                       "         696.00|       40.00|       65.00|         671.00|           8.50|          9.25|"
                       "        6206.75|");
  ASSERT_NE(ron, file.end()) << read("OUT/r.syt");
  // Its total block repeats the line's figures.
  auto totals = prints(run, "RPT:FOOTER");
  EXPECT_NE(std::find(totals.begin(), totals.end(),
                      std::vector<std::string>{"RON-001", "          40.00", "         65.00", "        671.00",
                                               "           6206.75"}),
            totals.end());
  // Each warehouse group ends with its empty footer, before the article's total block.
  std::vector<std::string> closing;
  for (const auto& band : run.events("band")) {
    std::string name = band.value("band", "");
    if (name == "ART:BODEGA header" || name == "ART:BODEGA footer" || name == "RPT:FOOTER") closing.push_back(name);
  }
  ASSERT_GE(closing.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(closing.begin(), closing.begin() + 3),
            (std::vector<std::string>{"ART:BODEGA header", "ART:BODEGA footer", "RPT:FOOTER"}));
  EXPECT_EQ(std::count(closing.begin(), closing.end(), "ART:BODEGA footer"),
            std::count(closing.begin(), closing.end(), "ART:BODEGA header"));
  EXPECT_TRUE(prints(run, "ART:BODEGA footer").front().empty());
}

TEST_P(IssuesReports, OnlyTheCompanysUsedClassifiersWithTheirTablesAreOffered) {
  struct Case {
    const char* label;
    bool offered;
  };
  // Ubicacion, Ccosto, Area and the lot are used; Proyecto is no balance column, the directory
  // lacks Sucursal, and no balance holds a level.
  for (const Case& c : {Case{"Ubicacion", true}, Case{"Ccosto", true}, Case{"Area", true}, Case{"LOTENROINTERNO", true},
                        Case{"Proyecto", false}, Case{"Sucursal", false}, Case{"Nivel", false}}) {
    auto run = this->run("winclaSAI", std::string("choose ?LIST1 ") + c.label + "\nclose\n");
    EXPECT_EQ(run.status == 0, c.offered) << c.label << ": " << run.error;
  }
}

TEST_P(IssuesReports, StoredPriorityAboveOneIsTakenAndNoneWarns) {
  // Ubicacion keeps its stored priority 2, so the list has a first order and no warning shows.
  auto stored = this->run("winclaSAI", window_script("Por Bodega", "Resumido", "", "Archivo OUT/s"));
  ASSERT_EQ(stored.status, 0) << stored.error;
  EXPECT_TRUE(stored.events("message").empty());
  auto headers = prints(stored, "GLO:RPMTO header");
  ASSERT_FALSE(headers.empty());
  EXPECT_EQ(headers[0][0], "SAI:UBICACION");
  // Given priority 0, no entry is active: the warning, then the report still runs.
  auto none = this->run("winclaSAI", window_script("Por Bodega", "Resumido",
                                                   "choose ?LIST1 Ubicacion\naccept ?Button2\nset ?QCL:CNS 0\n"
                                                   "accept ?Button2\n",
                                                   "Archivo OUT/n"));
  ASSERT_EQ(none.status, 0) << none.error;
  auto messages = none.events("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value("text", ""), "No Indico Clasificacion");
  EXPECT_EQ(messages[0].value("caption", ""), "Atencion");
  EXPECT_EQ(messages[0].value("icon", ""), "information");
  EXPECT_EQ(lines(read("OUT/n.syt"))[0], "ARTICULO|DESCRIPCION|INICIAL|ENTRADA|SALIDA|REAL|INICIAL|PERIODO|REAL|");
  for (const auto& h : prints(none, "GLO:RPMTO header")) EXPECT_EQ(h[0], "") << "no break";
}

TEST_P(IssuesReports, SkipRuleRoundsAtTwoDecimals) {
  // Warehouse 05 in January 2024 without classification: 0.004 of MP-ANIS is left out, 0.005 of
  // MP-AZUC printed (its cost 0), and entries 10 against exits 10 on an opening of 0 printed at 0.
  std::string script = "set ?GLO:F_D 01.01.2024\nset ?GLO:F_H 31.01.2024\nset ?GLO:BDGD 05\nset ?GLO:BDGH 05\n"
                       "set ?GLO:ARTD A\nset ?GLO:ARTH Z\nchoose ?LOC:TIPODATOS Por Bodega\n"
                       "choose ?GLO:TIP_INF Detallado\nchoose ?LIST1 Ubicacion\naccept ?Button2\nset ?QCL:CNS 0\n"
                       "accept ?Button2\naccept ?Button3\noutput Archivo OUT/k\npreview close\nclose\n";
  auto run = this->run("winclaSAI", script);
  ASSERT_EQ(run.status, 0) << run.error;
  auto file = lines(read("OUT/k.syt"));
  EXPECT_TRUE(with(file, 7, "MP-ANIS").empty());
  auto azuc = with(file, 7, "MP-AZUC");
  ASSERT_EQ(azuc.size(), 1u);
  EXPECT_NE(azuc[0].find("|           0.01|"), std::string::npos) << azuc[0];
  auto bottle = with(file, 7, "EM-BOT75");
  ASSERT_EQ(bottle.size(), 1u);
  EXPECT_NE(bottle[0].find("|           0.00|       10.00|       10.00|           0.00|"), std::string::npos) << bottle[0];
}

TEST_P(IssuesReports, SignsAndLotsOfTheMovementSums) {
  std::string script = "set ?GLO:F_D 01.01.2024\nset ?GLO:F_H 29.02.2024\nset ?GLO:BDGH 05\nset ?GLO:ARTD A\n"
                       "set ?GLO:ARTH Z\nchoose ?GLO:TIP_INF Detallado\nchoose ?LIST1 Ubicacion\naccept ?Button2\n"
                       "set ?QCL:CNS 0\naccept ?Button2\naccept ?Button3\noutput Archivo OUT/g\npreview close\nclose\n";
  auto run = this->run("winclaSAI", script);
  ASSERT_EQ(run.status, 0) << run.error;
  auto file = lines(read("OUT/g.syt"));
  struct Case {
    const char* warehouse;
    const char* article;
    const char* month;
    const char* figures;  // opening to value
  };
  for (const Case& c : {
           // Exits above opening and entries: the stock and its value keep their minus.
           Case{"05", "RON-012", "02",
                "          26.00|       16.00|       67.00|         -25.00|           2.12|          2.14|         -53.50"},
           // The line of another lot (500 entries) is no movement of this balance.
           Case{"01", "RON-002", "01",
                "         180.00|       17.00|       19.00|         178.00|          11.20|         11.28|        2007.84"},
       }) {
    bool found = false;
    for (const std::string& l : with(with(file, 5, c.warehouse), 7, c.article))
      found = found || l.find(std::string("|2024|") + c.month + "|" + c.figures) != std::string::npos;
    EXPECT_TRUE(found) << c.warehouse << " " << c.article << " " << c.month;
  }
}

TEST_P(IssuesReports, QueryFormRangesAndLookups) {
  // "Descripcion" takes a priority but no range: its four range controls open disabled.
  auto description = this->run("winclaSAI", "choose ?LIST1 Descripcion\naccept ?Button2\nset ?QCL:CNS 1\n"
                                             "accept ?Button2\nclose\n");
  ASSERT_EQ(description.status, 0) << description.error;
  std::vector<std::string> disabled;
  for (const auto& c : description.events("control"))
    if (c.value("procedure", "") == "Dara4:FrmQCLSAI" && c.value("change", "") == "disable")
      disabled.push_back(c.value("control", ""));
  EXPECT_EQ(disabled, (std::vector<std::string>{"?QCL:DESDE", "?Button3", "?QCL:HASTA", "?Button4"}));

  // A code its table lacks opens the table's list; the pick is the start and, the end being
  // empty, the end too. A code found stands without a list.
  auto picked = this->run("winclaSAI",
                          window_script("Por Bodega", "Detallado",
                                        "choose ?LIST1 Ubicacion\naccept ?Button2\nset ?QCL:DESDE XX\npick 2\n"
                                        "accept ?Button2\nchoose ?LIST1 Area\naccept ?Button2\nset ?QCL:CNS 3\n"
                                        "set ?QCL:DESDE PRO\naccept ?Button2\n",
                                        "Archivo OUT/f"));
  ASSERT_EQ(picked.status, 0) << picked.error;
  EXPECT_EQ(lists_opened(picked, "TOSK0:SLCDTS"), 1);
  auto statement = translated_statements(picked, "SELECT * FROM SAI,ART");
  ASSERT_EQ(statement.size(), 1u);
  EXPECT_NE(statement[0].find(" AND SAI.UBICACION='N2' AND SAI.AREA='PRO' ORDER BY"), std::string::npos)
      << statement[0];

  // The list cancelled: the typed code stays, and the end stays empty.
  auto cancelled = this->run("winclaSAI", window_script("Por Bodega", "Detallado",
                                                        "choose ?LIST1 Ubicacion\naccept ?Button2\n"
                                                        "set ?QCL:DESDE XX\ncancel\naccept ?Button2\n",
                                                        "Archivo OUT/c"));
  ASSERT_EQ(cancelled.status, 0) << cancelled.error;
  statement = translated_statements(cancelled, "SELECT * FROM SAI,ART");
  ASSERT_EQ(statement.size(), 1u);
  EXPECT_NE(statement[0].find(" AND SAI.UBICACION >= 'XX' AND SAI.UBICACION <= '' ORDER BY"), std::string::npos)
      << statement[0];
}

TEST_P(IssuesReports, StoredSettingsOfTheListAndTheBalanceOrder) {
  // "Dara4:VerTRCP" 0: every classifier loads inactive, so nothing is classified.
  data::connection().execute("UPDATE VSV SET VALOR = '0' WHERE IDVARIABLE = 'Dara4:VerTRCP'");
  // "PAF:Ver_Exist" 3: the cost centre orders the rows of a period.
  data::connection().execute("DELETE FROM VSV WHERE IDVARIABLE = 'PAF:Ver_Exist'");
  data::connection().execute(
      "INSERT INTO VSV (IDVARIABLE, DESCRIPCION, TIPO, VALOR) VALUES ('PAF:Ver_Exist', 'Ver', 'Numerica', '3')");
  auto run = this->run("winclaSAI", window_script("Por Bodega", "Detallado", "", "Archivo OUT/v"));
  ASSERT_EQ(run.status, 0) << run.error;
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value("text", ""), "No Indico Clasificacion");
  auto statement = translated_statements(run, "SELECT * FROM SAI,ART");
  ASSERT_EQ(statement.size(), 1u);
  EXPECT_NE(statement[0].find("' ORDER BY SAI.COMPANIA,SAI.BODEGA,SAI.ANO,SAI.MES,SAI.CCOSTO,ART.DESCRIPCION,"
                              "SAI.ARTICULO,SAI.CNSSAI"),
            std::string::npos)
      << statement[0];
}

TEST_P(IssuesReports, ArticleRangeStartMovesAnEndBeforeIt) {
  // The start picked from the article list (its first row, AGU-001): the empty end of first use
  // and an end before the start take the start, an end after it stays.
  struct Case {
    const char* end;
    const char* expected;
  };
  for (const Case& c : {Case{"", "AGU-001"}, Case{"aaa", "AGU-001"}, Case{"RON-009", "RON-009"}}) {
    // The end typed; a code not found opens the list, which the script leaves unanswered.
    std::string set_end = std::string("set ?GLO:ARTH ") + c.end + "\n";
    auto run = this->run("winclaSAI", set_end + "accept ?CallLookup\npick 1\naccept ?Button3\noutput Archivo OUT/x\n"
                                                "preview close\nclose\n");
    ASSERT_EQ(run.status, 0) << run.error;
    auto statement = translated_statements(run, "SELECT * FROM SAI,ART");
    ASSERT_EQ(statement.size(), 1u);
    EXPECT_NE(statement[0].find(std::string("ART.ARTICULO  >= 'AGU-001' AND ART.ARTICULO <= '") + c.expected + "'"),
              std::string::npos)
        << c.end << ": " << statement[0];
  }
}

TEST_P(IssuesReports, TypedCodesThatExistAreTakenWithoutTheirLists) {
  // Both classification windows look a typed code up with the user's company (and warehouse, for
  // an article) before it: codes that exist are taken, one that does not opens its list.
  host::RunOptions here;
  here.company = "01";
  here.warehouse = "01";
  for (const char* window : {"winclaSAI", "winclaARTctl"}) {
    auto run = this->run(window, "set ?GLO:BDGD 01\nset ?GLO:ARTD AGU-001\nset ?GLO:BDGH 99\ncancel\nclose\n", here);
    ASSERT_EQ(run.status, 0) << window << ": " << run.error;
    EXPECT_EQ(lists_opened(run, "TOSK1:SLCBDG"), 1) << window;
    EXPECT_EQ(lists_opened(run, "TOSK1:SLCART"), 0) << window;
  }
  // The article found, the empty end takes the start.
  auto run = this->run("winclaSAI",
                       "set ?GLO:F_D 01.01.2024\nset ?GLO:F_H 31.01.2024\nset ?GLO:BDGD 01\nset ?GLO:BDGH 05\n"
                       "set ?GLO:ARTD AGU-001\naccept ?Button3\noutput Archivo OUT/t\npreview close\nclose\n",
                       here);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(lists_opened(run, "TOSK1:SLCBDG") + lists_opened(run, "TOSK1:SLCART"), 0);
  auto statement = translated_statements(run, "SELECT * FROM SAI,ART");
  ASSERT_EQ(statement.size(), 1u);
  EXPECT_NE(statement[0].find("ART.ARTICULO  >= 'AGU-001' AND ART.ARTICULO <= 'AGU-001'"), std::string::npos)
      << statement[0];
}

TEST_P(IssuesReports, CancelCountsBalanceRows) {
  host::RunOptions options;
  options.sets = {{"GLO:FILTRADO", "ART.COMPANIA = '01'"}};
  auto run = this->run("RptSaiBDG", "output Archivo OUT/p\nprogress cancel after 5\n", options);
  ASSERT_EQ(run.status, 0) << run.error;
  // Five balance rows were done when "Cancel" was pressed: no sixth is printed.
  EXPECT_EQ(prints(run, "RPT:DETAIL").size(), 5u);
  EXPECT_EQ(lines(read("OUT/p.syt")).size(), 6u);
}

TEST_P(IssuesReports, RejectedBalanceStatement) {
  host::RunOptions options;
  options.sets = {{"GLO:FILTRADO", "SAI.NOEXISTE = 1"}};
  // Plain boxes: the statement, then why; the run fails all the same, its file gone.
  auto plain = this->run("RptSaiBDG", "output Archivo OUT/e\npreview close\n", options);
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(std::count(plain.error.begin(), plain.error.end(), '\n'), 1) << plain.error;
  EXPECT_NE(plain.error.find("Dara4:RptSaiBDG: 90 SAI "), std::string::npos) << plain.error;
  EXPECT_FALSE(exists("OUT/e.syt"));
  auto boxes = plain.events("message");
  ASSERT_EQ(boxes.size(), 2u) << plain.error;
  std::string statement = boxes[0].value("text", "");
  EXPECT_NE(statement.find(" AND SAI.NOEXISTE = 1 ORDER BY"), std::string::npos) << statement;
  EXPECT_EQ(boxes[0].value("caption", ""), "");
  std::string why = boxes[1].value("text", "");
  EXPECT_NE(why.find(" SAI "), std::string::npos);
  EXPECT_EQ(why.substr(why.size() - statement.size()), statement);
  // The stop prompt of the per-article report: "Abort" ends it and the run fails with its text.
  auto stopped = this->run("RptSaiART", "output Archivo OUT/a\nanswer Abort\n", options);
  EXPECT_NE(stopped.status, 0);
  EXPECT_NE(stopped.error.find("SAI.NOEXISTE = 1"), std::string::npos) << stopped.error;
  auto prompts = stopped.events("message");
  ASSERT_FALSE(prompts.empty());
  EXPECT_EQ(prompts[0].value("icon", ""), "hand");
}

TEST_P(IssuesReports, PageBreaksAndGeometry) {
  struct Case {
    const char* datos;
    const char* informe;
    const char* geometry;
  };
  for (const Case& c : {Case{"Por Articulo", "Detallado", "#REPORT,AT(240,1344,7896,9167)"},
                        Case{"Por Articulo", "Resumido", "#REPORT,AT(240,1344,7896,9167)"},
                        Case{"Por Bodega", "Detallado", "#REPORT,AT(219,1281,7948,9250)"},
                        Case{"Por Bodega", "Resumido", "#REPORT,AT(250,1260,7948,9229)"}}) {
    auto run = this->run("winclaSAI", "set ?GLO:SALTO 1\n" + window_script(c.datos, c.informe, group_and_location(),
                                                                              "MetaFile OUT/m"));
    ASSERT_EQ(run.status, 0) << run.error;
    std::string index = read("OUT/m.wsy");
    EXPECT_EQ(index.substr(0, index.find("\r\n")),
              std::string(c.geometry) + ",PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,198)");
    // Whatever follows the footer the report breaks after stands on a later page.
    int footers = 0;
    std::optional<int> footer_page;
    for (const auto& band : run.events("band")) {
      std::string name = band.value("band", "");
      if (name == "page header" || name == "page footer") continue;
      if (footer_page) {
        EXPECT_GT(band.value("page", 0), *footer_page) << c.datos << " " << c.informe << " " << name;
      }
      footer_page.reset();
      if (name == "RPT:FOOTER") footer_page = band.value("page", 0), ++footers;
    }
    EXPECT_GT(footers, 1) << c.datos << " " << c.informe;
  }
}

TEST_P(IssuesReports, WarehouseSummaryTotals) {
  auto run = this->run("winclaSAI", window_script("Por Bodega", "Resumido", group_and_location(), "Archivo OUT/t"));
  ASSERT_EQ(run.status, 0) << run.error;
  double sum = 0;
  for (const auto& line : prints(run, "RPT:DETAIL")) sum += std::stod(line.back());
  // The page footer runs on over the whole report; the last shows the report's value.
  auto footers = last_values(run, "page footer");
  ASSERT_FALSE(footers.empty());
  EXPECT_NEAR(std::stod(footers.back()), sum, 0.005);
  // Each warehouse's total is the sum of its lines.
  double warehouses = 0;
  for (const auto& total : last_values(run, "ART:BODEGA footer")) warehouses += std::stod(total);
  EXPECT_NEAR(warehouses, sum, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Engines, IssuesReports, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::issues
