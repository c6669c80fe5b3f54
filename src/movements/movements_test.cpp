// The movements per article from the launch window to the report's files, on each engine: the
// classification list offered, the filter and order the window builds, the statement the report
// sends, the signed figures of each line, its breaks and totals, and the messages of the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/database.h"
#include "host/demo_rows.h"
#include "host/host_testing.h"
#include "platform/runtime/text.h"
#include "platform/sql/sql.h"

namespace dara::movements {
namespace {

using host::testing::lines;
using host::testing::translated_statements;

using namespace host::demo;

class MovementReports : public host::testing::ListingTest {
 protected:
  // The window's dates, "Reporte", `classification` in the classification window, "Continuar con
  // Informe" and the output `output`.
  static std::string window_script(const std::string& classification, const std::string& output,
                                   const std::string& from = "15.01.2024", const std::string& to = "10.03.2024",
                                   const std::string& before = "") {
    // The check boxes keep their values from run to run within one process: each run sets them.
    return "set ?GLO:SALTO 0\nset ?GLO:INDTRANS 0\naccept ?GLO:INDTRANS\n" + before + "set ?GLO:F_INICIAL " + from + "\nset ?GLO:F_FINAL " + to + "\naccept ?BUTTON1\n" + classification +
           "accept ?Button3\noutput " + output + "\npreview close\nclose\n";
  }
  // An entry of the classification list given a priority and a range.
  static std::string entry(const std::string& label, int priority, const std::string& from = "",
                           const std::string& to = "") {
    std::string s = "choose ?LIST1 " + label + "\naccept ?Button2\nset ?QCL:CNS " + std::to_string(priority) + "\n";
    if (!from.empty()) s += "set ?QCL:DESDE " + from + "\n";
    if (!to.empty()) s += "set ?QCL:HASTA " + to + "\n";
    return s + "accept ?Button2\n";
  }
  // Store 01/01's movement lines replaced by `rows` (CNS, period, document, transaction, day,
  // article, third party, cost, quantity).
  struct Linea {
    int cns;
    const char* trans;
    int day;
    const char* articulo;
    const char* tercero;
    double costo;
    double cantidad;
  };
  static void fixture(const std::vector<Linea>& rows, int document = 0) {
    sql::Connection& c = data::connection();
    c.execute("DELETE FROM MVM WHERE COMPANIA = '01' AND BODEGA = '01'");
    Rows out;
    for (const Linea& l : rows)
      out.push_back({n(l.cns), t("01"), t("01"), t("2024"), t("03"), n(document ? document : l.cns), t(l.trans), d(2024, 3, l.day),
                     t(l.articulo), t(l.tercero), r(l.costo), r(l.cantidad), t("BOT"), t("CAJ")});
    c.insert_rows("MVM",
                  std::vector<std::string>{"CNS", "COMPANIA", "BODEGA", "ANO", "MES", "CNSMVI", "TRANS", "F_TRANS",
                                           "ARTICULO", "IDTERCERO", "COSTO", "Q_MVMES", "UND", "UNDCIAL"},
                  out);
  }

  // The documents of store 01/01 replaced by `docs` (consecutive, text).
  static void documents(const std::vector<std::pair<int, std::string>>& docs) {
    sql::Connection& c = data::connection();
    c.execute("DELETE FROM MVI WHERE COMPANIA = '01' AND BODEGA = '01'");
    Rows out;
    for (const auto& [cns, text] : docs)
      out.push_back({n(cns), t("01"), t("01"), t("2024"), t("03"), n(cns), t("01"), d(2024, 3, 1), t(text)});
    c.insert_rows("MVI",
                  std::vector<std::string>{"CNSMVI", "COMPANIA", "BODEGA", "ANO", "MES", "CNSTRANS", "TRANS", "F_TRANS",
                                           "DOCTO"},
                  out);
  }
  static std::string por_transaccion(const std::string& mode) {
    return "set ?GLO:INDTRANS 1\naccept ?GLO:INDTRANS\nchoose ?LOC:TP_TRANS " + mode + "\naccept ?LOC:TP_TRANS\n";
  }
};

TEST_P(MovementReports, ClassificationListOfferedOnceAndKeptAcrossOpenings) {
  // Opened twice from the same launch window: the second opening shows the list as it was left.
  auto run = this->run("WinRptMVM", "set ?GLO:INDTRANS 0\naccept ?GLO:INDTRANS\nset ?GLO:F_INICIAL 01.03.2024\n"
                                    "set ?GLO:F_FINAL 31.03.2024\naccept ?BUTTON1\n" +
                                        entry("Tercero", 1) + "accept ?Cancel\naccept ?BUTTON1\naccept ?Cancel\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 2u);
  for (const auto& m : messages) {
    EXPECT_EQ(m.value("text", ""), "Proceso no Continuado ");
    EXPECT_EQ(m.value("caption", ""), "cancel_pressed en Clasificacion");
    EXPECT_EQ(m.value("icon", ""), "exclamation");
  }
}

TEST_P(MovementReports, OfferedEntriesAreTheDirectorysTablesAndTheFixedOnes) {
  struct Case {
    const char* label;
    bool offered;
  };
  // The directory names Ubicacion, Ccosto, Depto, Grupo, SubGrupo, Seccion and Proyecto but not
  // Sucursal or Documento; Area is a table the window does not try.
  for (const Case& c : {Case{"Ubicacion", true}, Case{"Ccosto", true}, Case{"Depto", true}, Case{"Proyecto", true},
                        Case{"Tercero", true}, Case{"Lote", true}, Case{"Articulo", true}, Case{"SubGrupo Articulo", true},
                        Case{"Sucursal", false}, Case{"Documento", false}, Case{"Area", false}, Case{"Transaccion", false}}) {
    auto run = this->run("winclaMVM", std::string("choose ?LIST1 ") + c.label + "\nclose\n");
    EXPECT_EQ(run.status == 0, c.offered) << c.label << ": " << run.error;
  }
}

TEST_P(MovementReports, DepartmentBreaksOnItsRecordFieldAndHastaRisesToDesde) {
  // Hasta typed first, then a higher Desde raises it; in the second run a lower Hasta stays.
  struct Case {
    std::string edits;
    std::string range;
  };
  for (const Case& c : {Case{"set ?QCL:HASTA 800100100\nset ?QCL:DESDE 800101211\n",
                             "MVM.IDTERCERO  >= '800101211' AND MVM.IDTERCERO <= '800101211'"},
                        Case{"set ?QCL:DESDE 800101211\nset ?QCL:HASTA 800100100\n",
                             "MVM.IDTERCERO  >= '800101211' AND MVM.IDTERCERO <= '800100100'"}}) {
    std::string tercero = "choose ?LIST1 Tercero\naccept ?Button2\nset ?QCL:CNS 2\n" + c.edits + "accept ?Button2\n";
    auto run = this->run("WinRptMVM", window_script(entry("Depto", 1) + tercero, "Archivo OUT/p", "01.01.2024",
                                                    "31.03.2024"));
    ASSERT_EQ(run.status, 0) << run.error;
    auto statement = translated_statements(run, "SELECT * FROM MVM");
    ASSERT_EQ(statement.size(), 1u);
    // Both bounds of every active entry, the empty ones too.
    EXPECT_NE(statement[0].find(" AND MVM.DEPTO  >= '' AND MVM.DEPTO <= '' AND " + c.range +
                                " ORDER BY MVM.COMPANIA,MVM.BODEGA,MVM.DEPTO,MVM.IDTERCERO,MVM.ANO,MVM.MES"),
              std::string::npos)
        << statement[0];
    // The department's column is DEPTO, its record field DPTO.
    for (const auto& h : prints(run, "GLO:RPMTO header")) EXPECT_EQ(h[0], "MVM:DPTO,MVM:IDTERCERO");
  }
  fixture({{1, "01", 5, "RON-001", "800101211", 2.5, 10}, {2, "01", 6, "RON-001", "800101211", 1, 2}});
  data::connection().execute("UPDATE MVM SET DEPTO = '' WHERE COMPANIA = '01' AND BODEGA = '01'");
  auto first = this->run("WinRptMVM", window_script(entry("Depto", 1) + entry("Tercero", 2, "800101211", "800101211"),
                                                    "Archivo OUT/q", "01.03.2024", "31.03.2024"));
  ASSERT_EQ(first.status, 0) << first.error;
  auto headers = prints(first, "GLO:RPMTO header");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0][0], "MVM:DPTO,MVM:IDTERCERO");
  EXPECT_EQ(headers[0][1], "800101211");
}

TEST_P(MovementReports, WindowFilterReachesTheStatement) {
  auto run = this->run("WinRptMVM", window_script(entry("Tercero", 1, "800100100", "800112221"), "Archivo OUT/t"));
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(translated_statements(run, "SELECT * FROM MVM"),
            (std::vector<std::string>{
                "SELECT * FROM MVM WHERE MVM.COMPANIA = '01' AND MVM.BODEGA = '01' AND MVM.ANO || MVM.MES  >=  '202401' "
                "AND MVM.ANO || MVM.MES <= '202403' AND MVM.IDTERCERO  >= '800100100' AND MVM.IDTERCERO <= "
                "'800112221' ORDER BY MVM.COMPANIA,MVM.BODEGA,MVM.IDTERCERO,MVM.ANO,MVM.MES"}));
  EXPECT_TRUE(run.events("message").empty()) << "a classification was given";
  auto file = lines(read("OUT/t.syt"));
  ASSERT_GT(file.size(), 1u);
  EXPECT_EQ(file[0], "FECHA|ARTICULO|TRANSACCION|DESCRIPCION|COSTO|CANTIDAD|TOTAL|BODEGA|CIALES|");
  // Whole months are read; only the days of the range are printed.
  for (size_t i = 1; i < file.size(); ++i) {
    std::string day = file[i].substr(0, 10);
    std::string ymd = day.substr(6, 4) + day.substr(3, 2) + day.substr(0, 2);
    EXPECT_GE(ymd, "20240115") << file[i];
    EXPECT_LE(ymd, "20240310") << file[i];
  }
  // Each group's header: the field, the third party's code and its name.
  auto headers = prints(run, "GLO:RPMTO header");
  ASSERT_FALSE(headers.empty());
  EXPECT_EQ(headers[0][0], "MVM:IDTERCERO");
  auto names = data::connection().query("SELECT NOMBRE FROM PRO WHERE IDTERCERO = '" + headers[0][1] + "'");
  std::vector<Value> name;
  ASSERT_TRUE(names->next(name)) << headers[0][1];
  EXPECT_EQ(headers[0][2], "," + rt::cp1252_to_utf8(name[0].to_text()));
}

TEST_P(MovementReports, SignedFiguresOfEachLine) {
  fixture({{1, "02", 5, "RON-001", "800100100", 2.5, 10},
           {2, "01", 6, "RON-001", "800100100", 1234.5, 2},
           {3, "01", 31, "RON-001", "800100100", 7, 1},   // a day after the range
           {4, "99", 7, "RON-001", "800100100", 3, 4},    // a transaction the company lacks
           {5, "02", 8, "NO-EXISTE", "800100100", 1, 1}});  // an article not there
  auto run = this->run("WinRptMVM", window_script("", "Archivo OUT/f", "01.03.2024", "30.03.2024"));
  ASSERT_EQ(run.status, 0) << run.error;
  // Within a month the lines come in the database's order: compared as a set, each to the byte.
  auto file = lines(read("OUT/f.syt"));
  ASSERT_EQ(file.size(), 5u) << read("OUT/f.syt");
  EXPECT_EQ(file[0], "FECHA|ARTICULO|TRANSACCION|DESCRIPCION|COSTO|CANTIDAD|TOTAL|BODEGA|CIALES|");
  std::vector<std::string> data(file.begin() + 1, file.end());
  std::sort(data.begin(), data.end());
  // The article text is cut at 80 characters; a missing article leaves it empty, a missing
  // transaction its name.
  const std::string ron = "RON-001   Ron Añejo Norvadex 3 Años Botella 750 ml   Botella de vidrio 750 ml, c";
  EXPECT_EQ(data, (std::vector<std::string>{
                      cp1252("05.03.2024|" + ron + "|02|Salida por Venta|            2.50|       10.00|          -25.00|BOT|CAJ|"),
                      cp1252("06.03.2024|" + ron + "|01|Entrada por Compra|        1,234.50|        2.00|        2,469.00|BOT|CAJ|"),
                      cp1252("07.03.2024|" + ron + "|99||            3.00|        4.00|           12.00|BOT|CAJ|"),
                      "08.03.2024||02|Salida por Venta|            1.00|        1.00|           -1.00|BOT|CAJ|"}));
  // No classification: the warning, then one group with one subtotal.
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value("text", ""), "No Indico Clasificacion");
  EXPECT_EQ(messages[0].value("caption", ""), "Atencion");
  EXPECT_EQ(messages[0].value("icon", ""), "exclamation");
  auto footers = prints(run, "GLO:RPMTO footer");
  ASSERT_EQ(footers.size(), 1u);
  // Cost and quantity as stored, the value signed.
  EXPECT_EQ(footers[0], (std::vector<std::string>{"          1,241.00", "       17.00", "        2,455.00"}));
  // The page's count and the running signed totals: -2.50 + 1234.50 + 3.00 - 1.00, -10 + 2 + 4 - 1.
  auto page = prints(run, "page footer");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page.back(), (std::vector<std::string>{"      4", "          1,234.00", "       -5.00"}));
}

TEST_P(MovementReports, APageFooterThatALinesOverflowPrintsCountsItInItsTotals) {
  // Fifty entries of one unit at 1.00: the first page holds 41 lines under the group's header;
  // the 42nd, which does not fit, is added to the running totals before it prints, so the footer
  // its overflow prints shows 41 lines and totals of 42.
  std::vector<Linea> rows;
  for (int i = 1; i <= 50; ++i) rows.push_back({i, "01", 1 + i % 28, "RON-001", "800100100", 1, 1});
  fixture(rows);
  auto run = this->run("WinRptMVM", window_script("", "Archivo OUT/o", "01.03.2024", "30.03.2024"));
  ASSERT_EQ(run.status, 0) << run.error;
  auto page = prints(run, "page footer");
  ASSERT_EQ(page.size(), 2u);
  EXPECT_EQ(page[0], (std::vector<std::string>{"     41", "             42.00", "       42.00"}));
  EXPECT_EQ(page[1], (std::vector<std::string>{"     50", "             50.00", "       50.00"}));
}

TEST_P(MovementReports, TransactionRangeAndListReachTheStatement) {
  struct Case {
    std::string settings;
    std::string clause;
  };
  const std::string order = " ORDER BY MVM.COMPANIA,MVM.BODEGA,MVM.TRANS,MVM.ANO,MVM.MES,MVM.F_TRANS";
  for (const Case& c : {Case{por_transaccion("Rango") + "set ?GLO:DESDE 01\nset ?GLO:HASTA 02\n",
                             " AND MVM.TRANS  >= '01' AND MVM.TRANS <= '02'"},
                        Case{por_transaccion("Lista") + "set ?GLO:LISTA_TRANS '01','05'\n", " AND MVM.TRANS IN('01','05')"},
                        Case{por_transaccion("Lista") + "set ?GLO:LISTA_TRANS  01 , 05,\n", " AND MVM.TRANS IN('01','05')"}}) {
    auto run = this->run("WinRptMVM", window_script("", "Archivo OUT/r", "01.03.2024", "31.03.2024", c.settings));
    ASSERT_EQ(run.status, 0) << run.error;
    auto statement = translated_statements(run, "SELECT * FROM MVM");
    ASSERT_EQ(statement.size(), 1u) << c.settings;
    EXPECT_EQ(statement[0], "SELECT * FROM MVM WHERE MVM.COMPANIA = '01' AND MVM.BODEGA = '01' AND MVM.ANO || MVM.MES  >=  "
                            "'202403' AND MVM.ANO || MVM.MES <= '202403'" + c.clause + order);
    // Per transaction: the other report's file.
    EXPECT_EQ(lines(read("OUT/r.syt")).at(0), "FECHA|ARTICULO|DOCUMENTO|CANTIDAD|BODEGA|CIAL|");
  }
}

TEST_P(MovementReports, RefusalsOfTheLaunchWindow) {
  struct Case {
    std::string script;
    std::string text;
    std::string caption;
    std::string focus;
  };
  for (const Case& c : {Case{"set ?GLO:INDTRANS 0\naccept ?GLO:INDTRANS\naccept ?BUTTON1\n",
                             "Debe Indicar Campos de Pantalla ", "", "?GLO:F_INICIAL"},
                        Case{"set ?GLO:F_INICIAL 01.03.2024\nset ?GLO:F_FINAL 31.03.2024\n" + por_transaccion("Lista") +
                                 "set ?GLO:LISTA_TRANS ' ', ,\naccept ?BUTTON1\n",
                             "Debe Indicar Campos de Pantalla ", "", "?GLO:LISTA_TRANS"},
                        Case{"set ?GLO:INDTRANS 0\naccept ?GLO:INDTRANS\nset ?GLO:F_INICIAL 01.03.2024\n"
                             "set ?GLO:F_FINAL 31.03.2024\naccept ?BUTTON1\naccept ?Cancel\n",
                             "Proceso no Continuado ", "cancel_pressed en Clasificacion", "?GLO:F_INICIAL"}}) {
    auto run = this->run("WinRptMVM", c.script + "close\n");
    ASSERT_EQ(run.status, 0) << run.error;
    auto messages = run.events("message");
    ASSERT_EQ(messages.size(), 1u) << c.script;
    EXPECT_EQ(messages[0].value("text", ""), c.text);
    EXPECT_EQ(messages[0].value("caption", ""), c.caption);
    EXPECT_EQ(messages[0].value("icon", ""), "exclamation");
    EXPECT_TRUE(focused(run, c.focus)) << c.script;
    EXPECT_TRUE(translated_statements(run, "SELECT * FROM MVM").empty()) << c.script;
  }
}

TEST_P(MovementReports, DocumentsAndTransactionGroups) {
  fixture({{1, "01", 5, "RON-001", "800100100", 2.5, 1234.5},
           {2, "01", 6, "RON-001", "800101211", 0, 2},
           {3, "02", 7, "RON-001", "800100100", 3, 4},
           {4, "02", 8, "RON-001", "800101211", 1, 1}});
  documents({{1, "FAC-12"}, {2, ""}, {3, "FAC-12"}});
  data::connection().execute("UPDATE MVM SET CNSMVI = 345 WHERE CNS = 2 AND COMPANIA = '01' AND BODEGA = '01'");
  data::connection().execute("UPDATE MVI SET CNSMVI = 345 WHERE CNSMVI = 2 AND COMPANIA = '01' AND BODEGA = '01'");
  auto run = this->run("WinRptMVM", window_script(entry("Tercero", 1, "800100100", "800101211"), "Archivo OUT/d",
                                                  "01.03.2024", "31.03.2024",
                                                  por_transaccion("Rango") + "set ?GLO:DESDE 01\nset ?GLO:HASTA 02\n"));
  ASSERT_EQ(run.status, 0) << run.error;
  const std::string ron = "RON-001   Ron Añejo Norvadex 3 Años Botella 750 ml   Botella de vidrio 750 ml, c";
  // The quantity written with its picture, thousands grouped as every picture of the movement
  // reports groups them; documents by text, by consecutive, "0" when missing.
  EXPECT_EQ(read("OUT/d.syt"),
            cp1252("FECHA|ARTICULO|DOCUMENTO|CANTIDAD|BODEGA|CIAL|\r\n"
                   "05.03.2024|" + ron + "|FAC-12|    1,234.50|BOT|CAJ|\r\n"
                   "06.03.2024|" + ron + "|345|        2.00|BOT|CAJ|\r\n"
                   "07.03.2024|" + ron + "|FAC-12|        4.00|BOT|CAJ|\r\n"
                   "08.03.2024|" + ron + "|0|        1.00|BOT|CAJ|\r\n"));
  // Two transaction groups, each restarting the third parties' groups.
  std::vector<std::string> groups;
  for (const auto& band : run.events("band")) {
    std::string name = band.value("band", "");
    if (name == "MVM:TRANS header" || name == "GLO:RPMTO header") groups.push_back(name);
  }
  EXPECT_EQ(groups, (std::vector<std::string>{"MVM:TRANS header", "GLO:RPMTO header", "GLO:RPMTO header",
                                              "MVM:TRANS header", "GLO:RPMTO header", "GLO:RPMTO header"}));
  // The printed quantity is the number's plain text.
  auto details = prints(run, "RPT:DETAIL");
  ASSERT_EQ(details.size(), 4u);
  EXPECT_EQ(details[0][3], "1234.5");

  // "HABILITAR" 1: only the line without cost prints, and nothing is written or exported.
  data::connection().execute("UPDATE VSV SET VALOR = '1' WHERE IDVARIABLE = 'HABILITAR'");
  auto only = this->run("WinRptMVM", window_script(entry("Tercero", 1, "800100100", "800101211"), "Archivo OUT/z",
                                                   "01.03.2024", "31.03.2024",
                                                   por_transaccion("Rango") + "set ?GLO:DESDE 01\nset ?GLO:HASTA 02\n"));
  ASSERT_EQ(only.status, 0) << only.error;
  EXPECT_EQ(read("OUT/z.syt"), "FECHA|ARTICULO|DOCUMENTO|CANTIDAD|BODEGA|CIAL|\r\n");
  auto printed = prints(only, "RPT:DETAIL");
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0][2], "345");
}

TEST_P(MovementReports, RejectedStatementStopsTwice) {
  host::RunOptions options;
  options.sets = {{"GLO:FILTRADO", "MVM.NOEXISTE = 1"}, {"GLO:ORDEN", "MVM.COMPANIA"}};
  for (const char* report : {"RptMVM", "RptMVMTRA"}) {
    auto ignored = this->run(report, "output Archivo OUT/e\npreview close\n", options);
    EXPECT_NE(ignored.status, 0) << report;
    auto prompts = ignored.events("message");
    ASSERT_EQ(prompts.size(), 2u) << report;
    EXPECT_EQ(prompts[0].value("text", ""), "SELECT * FROM MVM WHERE MVM.NOEXISTE = 1 ORDER BY MVM.COMPANIA");
    EXPECT_EQ(prompts[0].value("icon", ""), "hand");
    std::string why = prompts[1].value("text", "");
    EXPECT_NE(why.find(" MVM "), std::string::npos) << why;
    const std::string statement = "SELECT * FROM MVM WHERE MVM.NOEXISTE = 1 ORDER BY MVM.COMPANIA";
    ASSERT_GT(why.size(), statement.size());
    EXPECT_EQ(why.substr(why.size() - statement.size()), statement);
    // Ignore: no rows read and the preview still opens; the run failed, so its file is gone.
    EXPECT_FALSE(exists("OUT/e.syt")) << report;
    // Abort ends the report: no preview is waited for.
    auto aborted = this->run(report, "output Archivo OUT/a\nanswer Abort\nanswer Abort\n", options);
    EXPECT_NE(aborted.status, 0);
    EXPECT_EQ(aborted.events("message").size(), 2u) << report;
  }
}

TEST_P(MovementReports, BreaksOfTheClassification) {
  // Third party then article group; the article, active too, filters and orders but never breaks.
  auto run = this->run("WinRptMVM", window_script(entry("Tercero", 1, "800100100", "800199999") +
                                                      entry("Grupo Articulo", 2, "A", "Z") + entry("Articulo", 3, "A", "Z"),
                                                  "Archivo OUT/b", "01.03.2024", "31.03.2024"));
  ASSERT_EQ(run.status, 0) << run.error;
  auto statement = translated_statements(run, "SELECT * FROM MVM");
  ASSERT_EQ(statement.size(), 1u);
  EXPECT_NE(statement[0].find(" AND MVM.IDTERCERO  >= '800100100' AND MVM.IDTERCERO <= '800199999' AND MVM.GRUPOART  >= "
                              "'A' AND MVM.GRUPOART <= 'Z' AND MVM.ARTICULO  >= 'A' AND MVM.ARTICULO <= 'Z' ORDER BY "
                              "MVM.COMPANIA,MVM.BODEGA,MVM.IDTERCERO,MVM.GRUPOART,MVM.ARTICULO,MVM.ANO,MVM.MES"),
            std::string::npos)
      << statement[0];
  auto headers = prints(run, "GLO:RPMTO header");
  ASSERT_FALSE(headers.empty());
  for (const auto& h : headers) {
    EXPECT_EQ(h[0], "MVM:IDTERCERO,MVM:GRUPOART");
    // Two descriptions, each after its comma.
    EXPECT_EQ(std::count(h[2].begin(), h[2].end(), ','), 2) << h[2];
  }
  // Every line of a group carries its group's values: the break value is code and group joined.
  EXPECT_EQ(headers[0][1].rfind("8001", 0), 0u) << headers[0][1];
}

TEST_P(MovementReports, PageBreakAfterEachGroupUnderSalto) {
  auto run = this->run("WinRptMVM", window_script(entry("Tercero", 1, "800100100", "800199999"), "MetaFile OUT/m",
                                                  "01.01.2024", "31.03.2024", "set ?GLO:SALTO 1\n"));
  ASSERT_EQ(run.status, 0) << run.error;
  std::string index = read("OUT/m.wsy");
  EXPECT_EQ(index.substr(0, index.find("\r\n")),
            "#REPORT,AT(281,1458,8156,8948),PAPER(PAPER:LETTER)#DETAIL,AT(,,8094,208)");
  int footers = 0;
  std::optional<int> footer_page;
  for (const auto& band : run.events("band")) {
    std::string name = band.value("band", "");
    if (name == "page header" || name == "page footer") continue;
    if (footer_page) {
      EXPECT_GT(band.value("page", 0), *footer_page) << name;
    }
    footer_page.reset();
    if (name == "GLO:RPMTO footer") footer_page = band.value("page", 0), ++footers;
  }
  EXPECT_GT(footers, 1);
  // The count in the page footers runs on over the pages.
  auto pages = prints(run, "page footer");
  ASSERT_GT(pages.size(), 1u);
  EXPECT_EQ(std::stoi(pages.back()[0]), static_cast<int>(prints(run, "RPT:DETAIL").size()));
}

TEST_P(MovementReports, TransactionMultiSelect) {
  const std::string order = " ORDER BY MVM.COMPANIA,MVM.BODEGA,MVM.TRANS,MVM.ANO,MVM.MES,MVM.F_TRANS";
  struct Case {
    std::string picks;   // inside the multi-select windows
    std::string clause;  // the list the report's statement names
  };
  const std::string open = "accept ?BUTTON10\n";
  for (const Case& c : {
           // 01 and 05 in list order; 02 ticked twice is left out.
           Case{open + "choose ?LIST1 05\nchoose ?LIST1 02\nchoose ?LIST1 01\nchoose ?LIST1 02\naccept ?BUTTON2\n",
                "MVM.TRANS IN('01','05')"},
           // Nothing ticked keeps the list; "Salir" too.
           Case{open + "choose ?LIST1 03\naccept ?BUTTON2\n" + open + "accept ?BUTTON2\n" + open +
                    "choose ?LIST1 04\naccept ?CLOSE\n",
                "MVM.TRANS IN('03')"},
           // A reopened window starts unticked.
           Case{open + "choose ?LIST1 01\naccept ?BUTTON2\n" + open + "choose ?LIST1 05\naccept ?BUTTON2\n",
                "MVM.TRANS IN('05')"}}) {
    auto run = this->run("WinRptMVM", window_script("", "Archivo OUT/s", "01.03.2024", "31.03.2024",
                                                    por_transaccion("Lista") + c.picks));
    ASSERT_EQ(run.status, 0) << run.error;
    auto statement = translated_statements(run, "SELECT * FROM MVM");
    ASSERT_EQ(statement.size(), 1u) << c.picks;
    EXPECT_EQ(statement[0].substr(statement[0].size() - order.size() - c.clause.size() - 5),
              " AND " + c.clause + order);
    EXPECT_EQ(translated_statements(run, "SELECT * FROM TRA").at(0), "SELECT * FROM TRA WHERE TRA.COMPANIA = '01'");
  }
}

// A code holding a quote or a comma reaches the statement as the code it is, whether ticked in
// the multi-select window (which hands literals) or typed as literals.
TEST_P(MovementReports, CodesWithAQuoteOrACommaStayWhole) {
  data::connection().insert_rows("TRA", std::vector<std::string>{"COMPANIA", "TRANS", "DESCRIPCION", "TIPO"},
                                 Rows{{t("01"), t("9'"), t("Con Comilla"), t("01")}, {t("01"), t("9,"), t("Con Coma"), t("01")}});
  const std::string clause = "MVM.TRANS IN('9''','9,')";
  for (const std::string& picks : {std::string("accept ?BUTTON10\nchoose ?LIST1 9'\nchoose ?LIST1 9,\naccept ?BUTTON2\n"),
                                   std::string("set ?GLO:LISTA_TRANS '9''','9,'\n"),
                                   std::string("set ?GLO:LISTA_TRANS 9', '9,'\n")}) {
    auto run = this->run("WinRptMVM", window_script("", "Archivo OUT/q", "01.03.2024", "31.03.2024",
                                                    por_transaccion("Lista") + picks));
    ASSERT_EQ(run.status, 0) << run.error;
    auto statement = translated_statements(run, "SELECT * FROM MVM");
    ASSERT_EQ(statement.size(), 1u) << picks;
    EXPECT_NE(statement[0].find(" AND " + clause + " ORDER BY"), std::string::npos) << statement[0];
  }
}

TEST_P(MovementReports, SeventeenthCodeIsRefused) {
  Rows more;
  for (int code = 10; code < 30; ++code)
    more.push_back({t("01"), t(std::to_string(code)), t("Otra " + std::to_string(code)), t("01")});
  data::connection().insert_rows("TRA", std::vector<std::string>{"COMPANIA", "TRANS", "DESCRIPCION", "TIPO"}, more);
  std::string picks = "accept ?BUTTON10\n";
  for (int code = 10; code < 27; ++code) picks += "choose ?LIST1 " + std::to_string(code) + "\n";
  picks += "accept ?BUTTON2\n";
  auto run = this->run("WinRptMVM", window_script("", "Archivo OUT/l", "01.03.2024", "31.03.2024",
                                                  por_transaccion("Lista") + picks));
  ASSERT_EQ(run.status, 0) << run.error;
  auto messages = run.events("message");
  ASSERT_GE(messages.size(), 1u);
  EXPECT_EQ(messages[0].value("text", ""), "Lista de Transacciones Llena");
  EXPECT_EQ(messages[0].value("icon", ""), "exclamation");
  // Sixteen codes, 79 characters: the seventeenth was not ticked.
  auto statement = translated_statements(run, "SELECT * FROM MVM");
  ASSERT_EQ(statement.size(), 1u);
  std::string list;
  for (int code = 10; code < 26; ++code) list += (list.empty() ? "'" : ",'") + std::to_string(code) + "'";
  EXPECT_EQ(list.size(), 79u);
  EXPECT_NE(statement[0].find("MVM.TRANS IN(" + list + ")"), std::string::npos) << statement[0];
}

TEST_P(MovementReports, PrintedToDiscoBothReportsReadBack) {
  auto count = [](const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  auto printed = [](std::string script) { return script.replace(script.find("preview close"), 13, "preview print"); };
  // Per article: a subtotal per third party, the totals at the foot of every page.
  auto art = this->run("WinRptMVM", printed(window_script(entry("Tercero", 1, "800100100", "800199999"), "Disco OUT/a 1 Oficina",
                                                  "01.01.2024", "31.03.2024")));
  ASSERT_EQ(art.status, 0) << art.error;
  ASSERT_TRUE(exists("OUT/a.pdf"));
  std::string text = host::testing::output_of("pdftotext '" + (folder() / "OUT/a.pdf").string() + "' -");
  EXPECT_NE(text.find("Movimiento de Inventarios por Articulos"), std::string::npos) << text;
  EXPECT_EQ(count(text, "SubTotal"), prints(art, "GLO:RPMTO footer").size());
  size_t pages = prints(art, "page footer").size();
  EXPECT_GT(pages, 1u);
  EXPECT_EQ(count(text, "Totales"), pages);
  EXPECT_EQ(count(text, "Total de Registros"), pages);

  // Per transaction: one heading per transaction type, the document column.
  auto tra = this->run("WinRptMVM", printed(window_script(entry("Tercero", 1, "800100100", "800199999"), "Disco OUT/t 1 Oficina",
                                                  "01.01.2024", "31.03.2024",
                                                  por_transaccion("Rango") + "set ?GLO:DESDE 01\nset ?GLO:HASTA 09\n")));
  ASSERT_EQ(tra.status, 0) << tra.error;
  std::string by_type = host::testing::output_of("pdftotext '" + (folder() / "OUT/t.pdf").string() + "' -");
  EXPECT_NE(by_type.find("Movimiento de Inventarios por Transaccion"), std::string::npos);
  EXPECT_EQ(count(by_type, "Transaccion :"), prints(tra, "MVM:TRANS header").size());
  EXPECT_GT(prints(tra, "MVM:TRANS header").size(), 1u);
  EXPECT_NE(by_type.find("Documento"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, MovementReports, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::movements
