// The daily movements from their launch window to the report's files, on each engine: the
// condition and order the window builds, the statement the report sends, the lines as read or
// merged per article, the documents shown, the breaks and totals, the result file and the
// messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/database.h"
#include "host/demo_rows.h"
#include "host/host_testing.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/trace.h"
#include "platform/sql/sql.h"

namespace dara::movements {
namespace {

using host::testing::written_statements;

using host::testing::lines;
using host::testing::ScopedEnv;

using namespace host::demo;

const std::string kJoin =
    "SELECT * FROM MVM,ART  WHERE MVM.ARTICULO = ART.ARTICULO AND MVM.COMPANIA = ART.COMPANIA AND MVM.BODEGA = "
    "ART.BODEGA AND MVM.COMPANIA = '01' AND MVM.BODEGA = '01' AND MVM.ANO || MVM.MES >=  '202403' AND MVM.ANO || "
    "MVM.MES <= '202403'";
const std::string kDays = " AND MVM.F_TRANS <= '20240331' AND MVM.F_TRANS >= '20240301'";
const std::string kTail = "ART.DESCRIPCION,MVM.ARTICULO,MVM.ANO,MVM.MES,MVM.F_TRANS,MVM.CRONOLOGIA,MVM.CNSMVI,MVM.CNS";
const std::string kHeader = "ROMPIMIENTO|ARTICULO|DESCRIPCION|FECHA|TRANS|DOCTO|COSTO|CANTIDAD|COSTO TOTAL|";


class DailyMovements : public host::testing::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    if (IsSkipped()) return;
    rru_.emplace("DARA4_RRU", (folder() / "RRU.TXT").string());
  }
  void TearDown() override {
    rru_.reset();
    ListingTest::TearDown();
  }

  struct Options {
    std::string classification;  // inside the classification window, before "Continuar con Informe"
    bool classified = false;     // "Clasificado ?"
    bool merged = false;         // "Agrupar por Articulo"
    bool salto = false;
    std::string transactions;    // what is typed for "Por Transacción " (ticked when not empty)
    std::string from = "01.03.2024", to = "31.03.2024";
  };
  // Every box and entry the report reads set, "Reporte", the classification and the output.
  static std::string settings(const Options& o) {
    std::string s = std::string("set ?GLO:SALTO ") + (o.salto ? "1" : "0") + "\nset ?GLO:IND_CLASIFICA " +
                    (o.classified ? "1" : "0") + "\nset ?GLO:INDTRANS " + (o.merged ? "1" : "0") + "\n";
    if (!o.transactions.empty()) s += "set ?LOC:IND_TRANS 1\naccept ?LOC:IND_TRANS\n" + o.transactions;
    s += "set ?GLO:F_INICIAL " + o.from + "\nset ?GLO:F_FINAL " + o.to + "\naccept ?BUTTON1\n";
    if (o.classified) s += o.classification + "accept ?Button3\n";
    return s;
  }
  static std::string script(const Options& o, const std::string& output) {
    return settings(o) + "output " + output + "\npreview close\nclose\n";
  }
  static std::string entry(const std::string& label, int priority, const std::string& from = "",
                           const std::string& to = "") {
    std::string s = "choose ?LIST1 " + label + "\naccept ?Button2\nset ?QCL:CNS " + std::to_string(priority) + "\n";
    if (!from.empty()) s += "set ?QCL:DESDE " + from + "\n";
    if (!to.empty()) s += "set ?QCL:HASTA " + to + "\n";
    return s + "accept ?Button2\n";
  }
  static std::string by(const std::string& mode, const std::string& typed) {
    return "choose ?LOC:TP_TRANS " + mode + "\naccept ?LOC:TP_TRANS\n" + typed;
  }

  struct Linea {
    int cns;
    const char* trans;
    int day;
    const char* articulo;
    const char* docto;
    const char* tercero;
    double costo;
    double cantidad;
    double total;
    const char* cronologia = "";
    int month = 3;
  };
  // Store 01/01's movement lines replaced by `rows`; each line its own document, numbered 100 + CNS.
  static void fixture(const std::vector<Linea>& rows) {
    sql::Connection& c = data::connection();
    c.execute("DELETE FROM MVM WHERE COMPANIA = '01' AND BODEGA = '01'");
    Rows out;
    for (const Linea& l : rows)
      out.push_back({n(l.cns), t("01"), t("01"), t("2024"), t(l.month == 3 ? "03" : "04"), n(100 + l.cns), t(l.trans),
                     d(2024, l.month, l.day), t(l.articulo), t(l.docto), t(l.cronologia), t(l.tercero), r(l.costo),
                     r(l.total), r(l.cantidad)});
    c.insert_rows("MVM",
                  std::vector<std::string>{"CNS", "COMPANIA", "BODEGA", "ANO", "MES", "CNSMVI", "TRANS", "F_TRANS",
                                           "ARTICULO", "DOCTO", "CRONOLOGIA", "IDTERCERO", "COSTO", "COSTO_TOTAL",
                                           "Q_MVMES"},
                  out);
  }
  static void stored(const std::string& id, const std::string& value) {
    data::connection().execute("UPDATE VSV SET VALOR = '" + value + "' WHERE IDVARIABLE = '" + id + "'");
  }

  std::optional<ScopedEnv> rru_;
};

TEST_P(DailyMovements, StatementOfTheWindowsChoices) {
  struct Case {
    Options options;
    std::string condition;  // after the period
    std::string order;      // between the company and warehouse and the fixed tail
  };
  const std::string tercero = entry("Tercero", 1, "800101211", "800101211");
  for (const Case& c : {
           Case{{}, "", ""},
           // Range: the last code tested first; a first code above the last raised it.
           Case{{.transactions = by("Rango", "set ?LOC:TRANS_I 01\nset ?LOC:TRANS_F 05\n")},
                " AND MVM.TRANS <= '05' AND  MVM.TRANS >= '01'", "MVM.TRANS,"},
           Case{{.transactions = by("Rango", "set ?LOC:TRANS_F 02\nset ?LOC:TRANS_I 05\n")},
                " AND MVM.TRANS <= '05' AND  MVM.TRANS >= '05'", "MVM.TRANS,"},
           // A last code typed below the first lowers the first.
           Case{{.transactions = by("Rango", "set ?LOC:TRANS_I 05\nset ?LOC:TRANS_F 02\n")},
                " AND MVM.TRANS <= '02' AND  MVM.TRANS >= '02'", "MVM.TRANS,"},
           // Quoted or bare codes give one list.
           Case{{.transactions = by("Lista", "set ?GLO:LISTA_TRANS  01 ,'05',\n")}, " AND MVM.TRANS IN('01','05')",
                "MVM.TRANS,"},
           // Unticked: what the entries hold is not looked at.
           Case{{.transactions = by("Lista", "set ?GLO:LISTA_TRANS 01\n") + "set ?LOC:IND_TRANS 0\naccept ?LOC:IND_TRANS\n"},
                "", ""},
           // Equal bounds: "=" and a blank; different ones both tests; none only sorts; the article
           // restricts without sorting.
           Case{{.classification = entry("Depto", 1) + tercero + entry("Articulo", 3, "RON-001", "RON-009"),
                 .classified = true},
                " AND MVM.IDTERCERO='800101211'  AND MVM.ARTICULO >= 'RON-001' AND MVM.ARTICULO <= 'RON-009'",
                "MVM.DEPTO,MVM.IDTERCERO,"},
           Case{{.classification = entry("Tercero", 1, "800100100", "800101211"), .classified = true},
                " AND MVM.IDTERCERO >= '800100100' AND MVM.IDTERCERO <= '800101211'", "MVM.IDTERCERO,"},
       }) {
    auto run = this->run("WinRptMVMdia", script(c.options, "Archivo OUT/s"));
    ASSERT_EQ(run.status, 0) << run.error;
    auto statement = written_statements(run, "SELECT * FROM MVM");
    ASSERT_EQ(statement.size(), 1u) << c.condition;
    EXPECT_EQ(statement[0], kJoin + c.condition + kDays + " ORDER BY MVM.COMPANIA,MVM.BODEGA," + c.order + kTail);
    EXPECT_EQ(written_statements(run, "SELECT * FROM VGSD"),
              (std::vector<std::string>{
                  "SELECT * FROM VGSD WHERE VGSD.USO = 'Transacciones' AND VGSD.IDVARIABLE = 'TRA:Valida_Rpt'"}));
  }
}

TEST_P(DailyMovements, ClassificationOnlyWhenAskedAndAfterCancelToo) {
  // The list keeps its priorities within the window, but an unticked "Clasificado ?" neither opens
  // the classification window nor adds its texts; its "Cancelar" still runs the report.
  Options classified{.classification = entry("Tercero", 1, "800100100", "800101211"), .classified = true};
  auto run = this->run("WinRptMVMdia", settings(classified) + "output Archivo OUT/a\npreview close\n" +
                                           settings({}) + "output Archivo OUT/b\npreview close\n" +
                                           "set ?GLO:IND_CLASIFICA 1\naccept ?BUTTON1\naccept ?Cancel\n"
                                           "output Archivo OUT/c\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  auto statements = written_statements(run, "SELECT * FROM MVM");
  ASSERT_EQ(statements.size(), 3u);
  const std::string range = " AND MVM.IDTERCERO >= '800100100' AND MVM.IDTERCERO <= '800101211'";
  EXPECT_EQ(statements[0], kJoin + range + kDays + " ORDER BY MVM.COMPANIA,MVM.BODEGA,MVM.IDTERCERO," + kTail);
  EXPECT_EQ(statements[1], kJoin + kDays + " ORDER BY MVM.COMPANIA,MVM.BODEGA," + kTail);
  EXPECT_EQ(statements[2], statements[0]);
  int windows = 0;
  for (const auto& w : run.events("window.open")) windows += w.value("procedure", "") == "Dara4:winclaMVM";
  EXPECT_EQ(windows, 2);
}

TEST_P(DailyMovements, LinesAsReadAndMergedPerArticle) {
  fixture({{1, "01", 5, "RON-001", "FAC-12", "800100100", 2.5, 10, 25, "A1"},
           {2, "02", 6, "RON-001", "", "800100100", 1234.5, 2, 2469, "A2"},
           {3, "01", 7, "RON-005", "", "800100100", 3, 4, 12, "B1"},
           {4, "01", 8, "RON-001", "", "800101211", 1, 1, 1, "A3"},
           {5, "01", 9, "NO-EXISTE", "X", "800100100", 9, 9, 81},  // no article: the join drops it
           {6, "01", 30, "RON-001", "", "800100100", 7, 7, 49, "", 4}});  // another month
  const std::string ron1 = "Ron Añejo Norvadex 3 Años Botella 750 ml";
  const std::string ron5 = "Ron Blanco Norvadex Botella 750 ml";
  const std::string alcoholes = "800100100-,Alcoholes del Cauca S.A.";
  const std::string ingenio = "800101211-,Ingenio Valle Verde";
  Options by_party{.classification = entry("Tercero", 1), .classified = true};
  // A line of the file: break, article, description, day, transaction, document, then cost,
  // quantity and total cost right-aligned in 18, 10 and 10 characters.
  auto line = [](const std::string& head, const std::string& article, const std::string& day, const char* trans,
                 const std::string& doc, const std::string& cost, const std::string& quantity, const std::string& total) {
    auto right = [](const std::string& text, size_t width) { return std::string(width - text.size(), ' ') + text; };
    return head + "|" + article + "|" + day + "|" + trans + "|" + doc + "|" + right(cost, 18) + "|" + right(quantity, 10) +
           "|" + right(total, 10) + "|\r\n";
  };
  const std::string a1 = "RON-001|" + ron1, a5 = "RON-005|" + ron5;
  struct Case {
    bool merged;
    const char* documents;  // "Vlem4:RptMVMDiaHA"
    std::string file;
  };
  for (const Case& c : {
           Case{false, "0",
                line(alcoholes, a1, "05/03/2024", "01", "FAC-12", "2.50", "10.00", "25.00") +
                    line(alcoholes, a1, "06/03/2024", "02", "", "1,234.50", "2.00", "2,469.00") +
                    line(alcoholes, a5, "07/03/2024", "01", "", "3.00", "4.00", "12.00") +
                    line(ingenio, a1, "08/03/2024", "01", "", "1.00", "1.00", "1.00")},
           // The document consecutive where a line has no text.
           Case{false, "1",
                line(alcoholes, a1, "05/03/2024", "01", "FAC-12", "2.50", "10.00", "25.00") +
                    line(alcoholes, a1, "06/03/2024", "02", "102", "1,234.50", "2.00", "2,469.00") +
                    line(alcoholes, a5, "07/03/2024", "01", "103", "3.00", "4.00", "12.00") +
                    line(ingenio, a1, "08/03/2024", "01", "104", "1.00", "1.00", "1.00")},
           // Merged: one line per article and third party, summed, with its first line's day,
           // transaction and document.
           Case{true, "0",
                line(alcoholes, a1, "05/03/2024", "01", "FAC-12", "1,237.00", "12.00", "2,494.00") +
                    line(alcoholes, a5, "07/03/2024", "01", "", "3.00", "4.00", "12.00") +
                    line(ingenio, a1, "08/03/2024", "01", "", "1.00", "1.00", "1.00")},
       }) {
    stored("Vlem4:RptMVMDiaHA", c.documents);
    Options o = by_party;
    o.merged = c.merged;
    auto run = this->run("WinRptMVMdia", script(o, "Archivo OUT/l"));
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(read("OUT/l.syt"), cp1252(kHeader + "\r\n" + c.file)) << c.merged << c.documents;
    // Each group's footer: its own last line's chronology and the group's sums.
    auto footers = prints(run, "GLO:RPMTO footer");
    ASSERT_EQ(footers.size(), 2u);
    EXPECT_EQ(footers[1], (std::vector<std::string>{"A3", "              1.00", "      1.00", "              1.00"}));
    EXPECT_EQ(footers[0], (std::vector<std::string>{"B1", "          1,240.00", "     16.00", "          2,506.00"}));
    // The page's count and the running totals.
    auto page = prints(run, "page footer");
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0][0], c.merged ? "      3" : "      4");
    EXPECT_EQ(std::vector<std::string>(page[0].begin() + 1, page[0].end()),
              (std::vector<std::string>{"          1,241.00", "     17.00", "             2,507.00"}));
  }
}

TEST_P(DailyMovements, APageFooterThatALinesOverflowPrintsCountsItInItsTotals) {
  // Enough lines of 1.00 for two pages: each is added to the running totals before it prints, so
  // the footer that the first overflowing line prints counts the page's lines and totals one more.
  std::vector<Linea> rows;
  for (int i = 1; i <= 60; ++i) rows.push_back({i, "01", 1 + i % 28, "RON-001", "", "800100100", 1, 1, 1});
  fixture(rows);
  auto run = this->run("WinRptMVMdia", script({}, "Archivo OUT/o"));
  ASSERT_EQ(run.status, 0) << run.error;
  int first_page = 0;
  for (const auto& band : run.events("band"))
    first_page += band.value("band", "") == "RPT:DETAIL" && band.value("page", 0) == 1;
  ASSERT_GT(first_page, 10);
  ASSERT_LT(first_page, 60);
  auto page = prints(run, "page footer");
  ASSERT_EQ(page.size(), 2u);
  auto figure = [](int n, size_t width) {
    std::string text = std::to_string(n) + ".00";
    return std::string(width - text.size(), ' ') + text;
  };
  EXPECT_EQ(page[0], (std::vector<std::string>{std::string(7 - std::to_string(first_page).size(), ' ') +
                                                   std::to_string(first_page),
                                               figure(first_page + 1, 18), figure(first_page + 1, 10),
                                               figure(first_page + 1, 21)}));
  EXPECT_EQ(page[1], (std::vector<std::string>{"     60", figure(60, 18), figure(60, 10), figure(60, 21)}));
}

TEST_P(DailyMovements, DaysOutsideTheRangeAndNoLines) {
  fixture({{1, "01", 4, "RON-001", "A", "800100100", 1, 1, 1},
           {2, "01", 5, "RON-001", "B", "800100100", 2, 2, 4},
           {3, "01", 11, "RON-001", "C", "800100100", 3, 3, 9}});
  // The statement's day bounds are the window's days.
  auto run = this->run("WinRptMVMdia", script({.from = "05.03.2024", .to = "10.03.2024"}, "Archivo OUT/d"));
  ASSERT_EQ(run.status, 0) << run.error;
  auto file = lines(read("OUT/d.syt"));
  ASSERT_EQ(file.size(), 2u);
  EXPECT_NE(file[1].find("|05/03/2024|01|B|"), std::string::npos) << file[1];
  EXPECT_NE(written_statements(run, "SELECT * FROM MVM")[0].find(" AND MVM.F_TRANS <= '20240310' AND MVM.F_TRANS >= '20240305'"),
            std::string::npos);

  // Nothing in the range: the header alone, a page with a count of 0.
  auto none = this->run("WinRptMVMdia", script({.from = "20.03.2024", .to = "25.03.2024"}, "Archivo OUT/n"));
  ASSERT_EQ(none.status, 0) << none.error;
  EXPECT_EQ(read("OUT/n.syt"), kHeader + "\r\n");
  auto page = prints(none, "page footer");
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0][0], "      0");
}

TEST_P(DailyMovements, DayBoundsInTheStoredDatePicture) {
  fixture({{1, "01", 5, "RON-001", "A", "800100100", 1, 1, 1}});
  struct Case {
    std::string picture;  // "" removes the variable
    std::string bounds;
  };
  for (const Case& c : {Case{"@D10", " AND MVM.F_TRANS <= '2024/03/31' AND MVM.F_TRANS >= '2024/03/01'"},
                        Case{"", kDays}, Case{"@d12", kDays}}) {
    if (c.picture.empty()) data::connection().execute("DELETE FROM VSV WHERE IDVARIABLE = 'SYS:FormatFecha'");
    else stored("SYS:FormatFecha", c.picture);
    auto run = this->run("WinRptMVMdia", script({}, "Archivo OUT/p"));
    ASSERT_EQ(run.status, 0) << run.error;
    auto statement = written_statements(run, "SELECT * FROM MVM");
    ASSERT_EQ(statement.size(), 1u);
    EXPECT_NE(statement[0].find(c.bounds + " ORDER BY "), std::string::npos) << statement[0];
    // Either picture is a date to both engines.
    EXPECT_EQ(lines(read("OUT/p.syt")).size(), 2u) << c.picture;
  }
}

TEST_P(DailyMovements, RefusalsOfTheWindow) {
  struct Case {
    std::string script;
    std::string focus;
  };
  for (const Case& c : {Case{"set ?GLO:F_INICIAL 01.03.2024\naccept ?BUTTON1\n", "?GLO:F_INICIAL"},
                        Case{"set ?GLO:F_FINAL 01.03.2024\naccept ?BUTTON1\n", "?GLO:F_INICIAL"},
                        Case{"set ?LOC:IND_TRANS 1\naccept ?LOC:IND_TRANS\n" + by("Lista", "set ?GLO:LISTA_TRANS ' ', ,\n") +
                                 "set ?GLO:F_INICIAL 01.03.2024\nset ?GLO:F_FINAL 31.03.2024\naccept ?BUTTON1\n",
                             "?GLO:LISTA_TRANS"}}) {
    auto run = this->run("WinRptMVMdia", c.script + "close\n");
    ASSERT_EQ(run.status, 0) << run.error;
    auto messages = run.events("message");
    ASSERT_EQ(messages.size(), 1u) << c.script;
    EXPECT_EQ(messages[0].value("text", ""), "Debe Indicar Campos de Pantalla ");
    EXPECT_EQ(messages[0].value("caption", ""), "Atencion");
    EXPECT_EQ(messages[0].value("icon", ""), "exclamation");
    EXPECT_TRUE(focused(run, c.focus)) << c.script;
    EXPECT_TRUE(written_statements(run, "SELECT * FROM MVM").empty()) << c.script;
  }
}

TEST_P(DailyMovements, CalendarOfTheFirstDayFillsAnEmptyLastDay) {
  struct Case {
    std::string script;
    std::string bounds;
  };
  for (const Case& c : {Case{"accept ?BUTTON5\ncalendar 2024-03-04\n",
                             " AND MVM.F_TRANS <= '20240304' AND MVM.F_TRANS >= '20240304'"},
                        Case{"set ?GLO:F_FINAL 20.03.2024\naccept ?BUTTON5\ncalendar 2024-03-04\n",
                             " AND MVM.F_TRANS <= '20240320' AND MVM.F_TRANS >= '20240304'"},
                        Case{"accept ?BUTTON5\ncalendar 2024-03-04\naccept ?BUTTON6\ncalendar 2024-03-09\n",
                             " AND MVM.F_TRANS <= '20240309' AND MVM.F_TRANS >= '20240304'"}}) {
    auto run = this->run("WinRptMVMdia", "set ?GLO:SALTO 0\nset ?GLO:IND_CLASIFICA 0\nset ?GLO:INDTRANS 0\n" + c.script +
                                             "accept ?BUTTON1\noutput Archivo OUT/c\npreview close\nclose\n");
    ASSERT_EQ(run.status, 0) << run.error;
    auto statement = written_statements(run, "SELECT * FROM MVM");
    ASSERT_EQ(statement.size(), 1u) << c.script;
    EXPECT_NE(statement[0].find(c.bounds + " ORDER BY "), std::string::npos) << statement[0];
  }
}

TEST_P(DailyMovements, UnknownTransactionCodeKeepsTheEntry) {
  // Not found, the list opens; cancelled, the focus stays on the entry and nothing runs.
  auto run = this->run("WinRptMVMdia", "set ?LOC:IND_TRANS 1\naccept ?LOC:IND_TRANS\n" +
                                           by("Rango", "set ?LOC:TRANS_I 77\ncancel\n") + "close\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(lists_opened(run, "TOSK1:SLCTRA"), 1);
  EXPECT_TRUE(focused(run, "?LOC:TRANS_I"));
  EXPECT_TRUE(run.events("message").empty());
}

TEST_P(DailyMovements, ResultFileEmptiedAndOpenedOnlyWhenFilled) {
  const std::string opened = (folder() / "opened.txt").string();
  const std::string opener = (folder() / "opener.sh").string();
  host::testing::write_executable(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + opened + "'\n");
  ScopedEnv open_with("DARA4_OPENER", opener);
  fixture({{1, "01", 5, "RON-001", "A", "800100100", 1, 1, 1}});
  const std::filesystem::path rru = folder() / "RRU.TXT";

  // A file left by an earlier run is emptied; nothing filled it, so nothing is opened.
  std::ofstream(rru, std::ios::binary) << "de ayer\r\n";
  auto empty = this->run("WinRptMVMdia", script({}, "Archivo OUT/r"));
  ASSERT_EQ(empty.status, 0) << empty.error;
  ASSERT_TRUE(std::filesystem::exists(rru));
  EXPECT_EQ(std::filesystem::file_size(rru), 0u);
  EXPECT_TRUE(empty.events("document.open").empty());
  EXPECT_FALSE(exists("opened.txt"));

  // Something writes into it while the report runs: it is opened afterwards, by its name.
  trace::set_observer([&rru](const trace::Event& e) {
    if (e.value("kind", "") == "band" && e.value("band", "") == "RPT:DETAIL")
      std::ofstream(rru, std::ios::binary | std::ios::app) << "resultado\r\n";
  });
  auto filled = this->run("WinRptMVMdia", script({}, "Archivo OUT/r"));
  trace::set_observer(nullptr);
  ASSERT_EQ(filled.status, 0) << filled.error;
  auto documents = filled.events("document.open");
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0].value("file", ""), rru.string());
  EXPECT_EQ(read("opened.txt"), rru.string() + "\n");
  EXPECT_EQ(read("RRU.TXT"), "resultado\r\n");
}

TEST_P(DailyMovements, RejectedStatementStopsTwice) {
  // An empty condition leaves the statement without its WHERE: the database refuses it.
  host::RunOptions options;
  options.sets = {{"GLO:FILTRADO", ""}, {"GLO:ORDEN", "MVM.COMPANIA"}, {"GLO:F_INICIAL", "80000"},
                  {"GLO:F_FINAL", "80010"}};
  auto ignored = this->run("RptMVMdia", "output Archivo OUT/e\npreview close\n", options);
  EXPECT_NE(ignored.status, 0);
  auto prompts = ignored.events("message");
  ASSERT_EQ(prompts.size(), 2u);
  std::string statement = prompts[0].value("text", "");
  EXPECT_EQ(statement.rfind("SELECT * FROM MVM,ART  AND MVM.F_TRANS <= '", 0), 0u) << statement;
  EXPECT_EQ(prompts[0].value("icon", ""), "hand");
  std::string why = prompts[1].value("text", "");
  EXPECT_NE(why.find(" MVM "), std::string::npos) << why;
  ASSERT_GT(why.size(), statement.size());
  EXPECT_EQ(why.substr(why.size() - statement.size()), statement);
  auto clipboard = ignored.events("clipboard");
  ASSERT_EQ(clipboard.size(), 1u);
  // Ignore: no rows and the preview still shown, saying it is incomplete; the run failed, so the
  // delimited file is gone.
  EXPECT_FALSE(exists("OUT/e.syt"));
  auto aborted = this->run("RptMVMdia", "output Archivo OUT/a\nanswer Abort\nanswer Abort\n", options);
  EXPECT_NE(aborted.status, 0);
  EXPECT_EQ(aborted.events("message").size(), 2u);
}

TEST_P(DailyMovements, PrintedToDiscoWithPageBreaksPerGroup) {
  auto count = [](const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  Options o{.classification = entry("Tercero", 1), .classified = true, .salto = true,
            .from = "01.01.2024", .to = "31.03.2024"};
  std::string s = script(o, "Disco OUT/g 1 Oficina");
  s.replace(s.find("preview close"), 13, "preview print");
  auto run = this->run("WinRptMVMdia", s);
  ASSERT_EQ(run.status, 0) << run.error;
  ASSERT_TRUE(exists("OUT/g.pdf"));
  std::string text = host::testing::output_of("pdftotext '" + (folder() / "OUT/g.pdf").string() + "' -");
  EXPECT_NE(text.find("Movimiento Diario de Inventarios"), std::string::npos) << text;
  auto footers = prints(run, "GLO:RPMTO footer");
  ASSERT_GT(footers.size(), 1u);
  EXPECT_EQ(count(text, "SubTotal"), footers.size());
  size_t pages = prints(run, "page footer").size();
  EXPECT_EQ(count(text, "Totales"), pages);
  // Every group footer ends its page.
  int last_footer_page = 0;
  for (const auto& band : run.events("band")) {
    std::string name = band.value("band", "");
    if (name == "page header" || name == "page footer") continue;
    if (last_footer_page) {
      EXPECT_GT(band.value("page", 0), last_footer_page) << name;
    }
    last_footer_page = name == "GLO:RPMTO footer" ? band.value("page", 0) : 0;
  }
  // The count runs on over the pages.
  auto page_footers = prints(run, "page footer");
  EXPECT_EQ(std::stoi(page_footers.back()[0]), static_cast<int>(prints(run, "RPT:DETAIL").size()));
}

TEST_P(DailyMovements, ParametersClearedWhenTheWindowOpensAndCloses) {
  fixture({{1, "01", 5, "RON-001", "A", "800100100", 1, 1, 1}, {2, "01", 6, "RON-001", "B", "800100100", 2, 2, 4}});
  // Left set by another window: cleared when this one opens, so nothing is merged, classified or
  // broken, and no transaction list is read.
  host::RunOptions left;
  left.sets = {{"GLO:INDTRANS", "1"}, {"GLO:SALTO", "1"}, {"GLO:IND_CLASIFICA", "1"}, {"GLO:LISTA_TRANS", "'09'"}};
  auto opened = this->run("WinRptMVMdia",
                          "set ?GLO:F_INICIAL 01.03.2024\nset ?GLO:F_FINAL 31.03.2024\naccept ?BUTTON1\n"
                          "output Archivo OUT/o\npreview close\nclose\n",
                          left);
  ASSERT_EQ(opened.status, 0) << opened.error;
  EXPECT_EQ(lines(read("OUT/o.syt")).size(), 3u);
  EXPECT_EQ(written_statements(opened, "SELECT * FROM MVM"),
            (std::vector<std::string>{kJoin + kDays + " ORDER BY MVM.COMPANIA,MVM.BODEGA," + kTail}));
  for (const auto& w : opened.events("window.open")) EXPECT_NE(w.value("procedure", ""), "Dara4:winclaMVM");

  // Merged with a page break in the window; once it is closed, the report run on its own finds
  // neither, while the condition and order stay as the window left them.
  auto merged = this->run("WinRptMVMdia", script({.merged = true, .salto = true}, "Archivo OUT/m"));
  ASSERT_EQ(merged.status, 0) << merged.error;
  EXPECT_EQ(lines(read("OUT/m.syt")).size(), 2u);
  host::RunOptions days;
  days.sets = {{"GLO:F_INICIAL", std::to_string(rt::day_number(2024, 3, 1))},
               {"GLO:F_FINAL", std::to_string(rt::day_number(2024, 3, 31))}};
  auto alone = this->run("RptMVMdia", "output Archivo OUT/a\npreview close\n", days);
  ASSERT_EQ(alone.status, 0) << alone.error;
  EXPECT_EQ(lines(read("OUT/a.syt")).size(), 3u);
  EXPECT_EQ(written_statements(alone, "SELECT * FROM MVM"), written_statements(merged, "SELECT * FROM MVM"));
}

TEST_P(DailyMovements, PageImagesOfTheMetaFileOutput) {
  fixture({{1, "01", 5, "RON-001", "A", "800100100", 1, 1, 1}, {2, "01", 6, "RON-005", "B", "800101211", 2, 2, 4}});
  // A page per third party.
  auto run = this->run("WinRptMVMdia", script({.classification = entry("Tercero", 1), .classified = true, .salto = true},
                                              "MetaFile OUT/w"));
  ASSERT_EQ(run.status, 0) << run.error;
  expect_page_images("OUT/w", "#REPORT,AT(250,1531,8000,8344),PAPER(PAPER:LETTER)#DETAIL,AT(,,,198)", 2,
                     "Movimiento Diario de Inventarios");
}

INSTANTIATE_TEST_SUITE_P(Engines, DailyMovements, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::movements
