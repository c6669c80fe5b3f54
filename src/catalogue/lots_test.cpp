// The lot reports from their launch windows to their files, on each engine: the statements sent,
// the periods kept and skipped, the storage places and article texts, the window's checks, fills
// and lookups, and what a refused statement does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/data/database.h"
#include "host/host_testing.h"
#include "platform/runtime/datetime.h"

namespace dara::catalogue {
namespace {

using host::testing::written_statements;

using host::testing::lines;
using host::testing::RunResult;

class Lots : public host::testing::ListingTest {
 protected:
  static std::string balances(const std::string& warehouse, const std::string& article, const std::string& lot) {
    return "SELECT * FROM SAIL WHERE SAIL.COMPANIA = '01' AND SAIL.BODEGA = '" + warehouse +
           "' AND SAIL.ARTICULO = '" + article + "' AND SAIL.LOTENROINTERNO = '" + lot +
           "' ORDER BY SAIL.ARTICULO,SAIL.ANO,SAIL.MES";
  }
  // Field `index` (from 0) of each line of a file written with `separator` after every value.
  static std::vector<std::string> column(const std::vector<std::string>& file, size_t index, char separator) {
    std::vector<std::string> out;
    for (const std::string& l : file) {
      size_t start = 0;
      for (size_t i = 0; i < index && start != std::string::npos; ++i) {
        start = l.find(separator, start);
        if (start != std::string::npos) ++start;
      }
      if (start == std::string::npos) continue;
      out.push_back(l.substr(start, l.find(separator, start) - start));
    }
    return out;
  }
};

const std::string kHeader = "ARTICULO |A\xD1O |MES |INICIAL |PERIODO |REAL |UBICACION |LOTE |VENCIMIENTO |";
// RON-001's code, description and presentation, cut to 80 characters.
const std::string kRon001 = "RON-001 Ron A\xF1" "ejo Norvadex 3 A\xF1os Botella 750 ml Botella de vidrio 750 ml, caja";
const std::string kRon001Comma = "RON-001 Ron A\xF1" "ejo Norvadex 3 A\xF1os Botella 750 ml Botella de vidrio 750 ml  caja";

TEST_P(Lots, ArticleRangeListsEachLotWithItsPeriodsAboveZero) {
  auto run = this->run("WinRptARTL",
                       "set ?glo:desde RON-001\nset ?glo:hasta RON-004\naccept ?Button2\noutput Archivo OUT/l\n"
                       "preview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(written_statements(run, "SELECT * FROM ARTL"),
            (std::vector<std::string>{
                "SELECT * FROM ARTL INNER JOIN LIV ON LIV.LOTENROINTERNO = ARTL.LOTENROINTERNO AND (ARTL.ARTICULO "
                "BETWEEN'RON-001' AND 'RON-004') AND LIV.BODEGA = ARTL.BODEGA AND LIV.COMPANIA = ARTL.COMPANIA AND "
                "LIV.BODEGA = '01' AND LIV.COMPANIA = '01' ORDER BY ARTL.ARTICULO,ARTL.LOTENROINTERNO"}));
  // L-RON-003 has no LIV row, so the join does not give it.
  EXPECT_EQ(written_statements(run, "SELECT * FROM SAIL"),
            (std::vector<std::string>{balances("01", "RON-001", "L-RON-001"), balances("01", "RON-001", "L-RON-001-B"),
                                      balances("01", "RON-002", "L-RON-002"), balances("01", "RON-004", "L-RON-004")}));
  auto file = lines(read("OUT/l.syt"));
  // The header; L-RON-001: its article and 22 periods (its last four close at 10, 0, -2, 5);
  // L-RON-001-B: its article and 24 periods at 40; the lots never above 0 print nothing.
  ASSERT_EQ(file.size(), 1u + 1 + 22 + 1 + 24) << read("OUT/l.syt");
  EXPECT_EQ(file[0], kHeader);
  EXPECT_EQ(file[1], kRon001 + "|");
  EXPECT_EQ(std::vector<std::string>(file.begin() + 21, file.begin() + 25),
            (std::vector<std::string>{
                "2025|08|       10.00|        0.00|       10.00|NORTE  RACK 7|NLRON-001|28.03.2026|",
                "2025|09|       10.00|        0.00|       10.00|NORTE  RACK 7|NLRON-001|28.03.2026|",
                "2025|12|       -2.00|        7.00|        5.00|NORTE  RACK 7|NLRON-001|28.03.2026|",
                kRon001 + "|"}))
      << "the periods closing at 0 and -2 are skipped; the second lot repeats its article";
  EXPECT_EQ(file[25], "2024|01|        0.00|       40.00|       40.00|  RACK 8|NLRON-001-B|28.06.2025|")
      << "a first storage part DTS lacks leaves the two blanks";
  EXPECT_EQ(prints(run, "RPT:ARTICULO").size(), 2u);
  auto periods = prints(run, "RPT:PERIODO");
  ASSERT_EQ(periods.size(), 46u);
  EXPECT_EQ(periods[21], (std::vector<std::string>{"2025", "12", "       -2.00", "        7.00", "        5.00",
                                                   "NORTE  RACK 7", "NLRON-001", "28.03.2026"}));
  EXPECT_TRUE(run.events("message").empty());
}

TEST_P(Lots, ExpiryRangeSendsYearDayMonthAndListsByExpiry) {
  auto run = this->run("WinRptARTL",
                       "choose ?GLO:CLASIFICA Fecha\naccept ?GLO:CLASIFICA\nset ?Glo:F_D 2024-03-05\n"
                       "set ?Glo:F_H 2024-12-31\naccept ?Button2\noutput Archivo OUT/f\npreview close\nclose\n",
                       {.warehouse = "05"});
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(written_statements(run, "SELECT * FROM ARTL"),
            (std::vector<std::string>{
                "SELECT * FROM ARTL INNER JOIN LIV ON LIV.LOTENROINTERNO = ARTL.LOTENROINTERNO AND LIV.BODEGA = "
                "ARTL.BODEGA AND LIV.COMPANIA = ARTL.COMPANIA AND LIV.BODEGA = '05' AND LIV.COMPANIA = '01' AND "
                "(LIV.FECHAVENCMTO BETWEEN CAST('2024-05-03' AS DATETIME) AND CAST('2024-31-12' AS DATETIME)) ORDER BY "
                "LIV.FECHAVENCMTO,ARTL.ARTICULO,ARTL.LOTENROINTERNO"}));
  auto file = lines(read("OUT/f.syt"));
  ASSERT_GT(file.size(), 10u);
  // The period lines' expiry dates, as year, month and day, come in order inside the range.
  std::vector<std::string> expiry;
  for (const std::string& d : column(file, 7, '|'))
    if (d.size() == 10) expiry.push_back(d.substr(6, 4) + d.substr(3, 2) + d.substr(0, 2));
  ASSERT_FALSE(expiry.empty());
  EXPECT_TRUE(std::is_sorted(expiry.begin(), expiry.end()));
  EXPECT_GE(expiry.front(), "20240305");
  EXPECT_LE(expiry.back(), "20241231");
}

// "Reporte" refused: the message with its trailing blank, no caption, the information icon, the
// focus on "Reporte", nothing sent.
TEST_P(Lots, ReportNeedsBothValuesOfItsMode) {
  struct Case {
    const char* procedure;
    std::string script;
  } cases[] = {
      {"WinRptARTL", "set ?glo:desde RON-001\naccept ?Button2\nclose\n"},
      {"WinRptARTL", "choose ?GLO:CLASIFICA Fecha\naccept ?GLO:CLASIFICA\nset ?Glo:F_H 2024-03-05\naccept ?Button2\nclose\n"},
      {"WinRptLIV", "set ?GLO:ARTICULO RON-001\nset ?Glo:F_D 2024-03-05\naccept ?Button2\nclose\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    auto run = this->run(c.procedure, c.script, {.sets = {{"GLO:F_D", "0"}, {"GLO:F_H", "0"}}});
    ASSERT_EQ(run.status, 0) << run.error;
    expect_refusal(run, "Debe Indicar Campos de Pantalla ", "", "?BUTTON2");
    EXPECT_TRUE(written_statements(run, "SELECT * FROM ARTL").empty());
  }
}

// The first value's "..." fills a blank last value, picked or not; the last value's fills
// nothing; a from-date typed or picked fills an empty to-date.
TEST_P(Lots, FirstValueFillsAnEmptyLastOne) {
  const std::string articles =
      "SELECT * FROM ARTL INNER JOIN LIV ON LIV.LOTENROINTERNO = ARTL.LOTENROINTERNO AND (ARTL.ARTICULO BETWEEN";
  const std::string dates = "(LIV.FECHAVENCMTO BETWEEN CAST(";
  struct Case {
    std::string script;
    std::string statement_start;
    std::string range;  // what the statement holds after its start
  } cases[] = {
      {"accept ?Button4\npick 1\n", articles, "'AGU-001' AND 'AGU-001')"},
      {"set ?glo:desde RON-002\naccept ?Button4\ncancel\n", articles, "'RON-002' AND 'RON-002')"},
      {"set ?glo:desde RON-002\nset ?glo:hasta RON-009\naccept ?Button4\ncancel\n", articles,
       "'RON-002' AND 'RON-009')"},
      {"set ?glo:desde RON-001\naccept ?Button5\npick 1\n", articles, "'RON-001' AND 'AGU-001')"},
      {"choose ?GLO:CLASIFICA Fecha\naccept ?GLO:CLASIFICA\nset ?Glo:F_D 2025-06-01\naccept ?Glo:F_D\n", dates,
       "'2025-01-06' AS DATETIME) AND CAST('2025-01-06' AS DATETIME))"},
      {"choose ?GLO:CLASIFICA Fecha\naccept ?GLO:CLASIFICA\naccept ?Button4\ncalendar 2025-06-01\n", dates,
       "'2025-01-06' AS DATETIME) AND CAST('2025-01-06' AS DATETIME))"},
      {"choose ?GLO:CLASIFICA Fecha\naccept ?GLO:CLASIFICA\nset ?Glo:F_H 2025-12-31\naccept ?Button4\n"
       "calendar 2025-06-01\n",
       dates, "'2025-01-06' AS DATETIME) AND CAST('2025-31-12' AS DATETIME))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    auto run = this->run("WinRptARTL", c.script + "accept ?Button2\noutput Pantalla x\npreview close\nclose\n");
    ASSERT_EQ(run.status, 0) << run.error;
    auto statements = written_statements(run, "SELECT * FROM ARTL");
    ASSERT_EQ(statements.size(), 1u);
    size_t at = statements[0].find(c.statement_start);
    ASSERT_NE(at, std::string::npos) << statements[0];
    EXPECT_EQ(statements[0].substr(at + c.statement_start.size(), c.range.size()), c.range) << statements[0];
  }
}

TEST_P(Lots, ArticlesLotsByExpiryWithTheirLatestStock) {
  struct Case {
    std::string article;
    std::vector<std::string> file;
  } cases[] = {
      // Both lots of RON-001 in expiry order, each with its latest closing.
      {"RON-001",
       // The comma of the presentation is the file's separator: a blank.
       {"ARTICULO,LOTE,EXISTENCIA,VENCIMIENTO,", kRon001Comma + ",NLRON-001-B,       40.00,28.06.2025,",
        kRon001Comma + ",NLRON-001,        5.00,28.03.2026,"}},
      // Listed whatever its stock: a lot that closed below 0 shows its minus.
      {"RON-004",
       {"ARTICULO,LOTE,EXISTENCIA,VENCIMIENTO,",
        "RON-004 Ron A\xF1" "ejo Norvadex 12 A\xF1os Reserva Especial Botella 700 ml Botella 700 m,NLRON-004,"
        "       -3.00,28.01.2026,"}},
      // A blank article lists the lots linked to a blank code: none.
      {"", {"ARTICULO,LOTE,EXISTENCIA,VENCIMIENTO,"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.article);
    auto run = this->run("WinRptLIV",
                         "set ?GLO:ARTICULO " + c.article + "\naccept ?Button3\ncalendar 2025-01-01\n" +
                             "accept ?Button4\ncalendar 2026-12-31\naccept ?Button2\noutput Archivo OUT/v\n" +
                             "preview close\nclose\n",
                         {.sets = {{"GLO:F_D", "0"}, {"GLO:F_H", "0"}}});
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(written_statements(run, "SELECT * FROM ARTL"),
              (std::vector<std::string>{
                  "SELECT * FROM ARTL INNER JOIN LIV ON LIV.LOTENROINTERNO = ARTL.LOTENROINTERNO AND ARTL.ARTICULO = '" +
                  c.article +
                  "' AND LIV.BODEGA = ARTL.BODEGA AND LIV.COMPANIA = ARTL.COMPANIA AND LIV.BODEGA = '01' AND "
                  "LIV.COMPANIA = '01' AND (LIV.FECHAVENCMTO BETWEEN CAST('2025-01-01' AS DATETIME) AND "
                  "CAST('2026-31-12' AS DATETIME)) ORDER BY LIV.FECHAVENCMTO,ARTL.LOTENROINTERNO"}));
    EXPECT_EQ(lines(read("OUT/v.syt")), c.file);
    EXPECT_EQ(prints(run, "RPT:LOTE").size(), c.file.size() - 1);
  }
}

TEST_P(Lots, CalendarOfTheFromDateFillsAnEmptyToDate) {
  auto run = this->run("WinRptLIV",
                       "set ?GLO:ARTICULO RON-001\naccept ?Button3\ncalendar 2025-06-28\naccept ?Button2\n"
                       "output Archivo OUT/v\npreview close\nclose\n",
                       {.sets = {{"GLO:F_D", "0"}, {"GLO:F_H", "0"}}});
  ASSERT_EQ(run.status, 0) << run.error;
  auto statements = written_statements(run, "SELECT * FROM ARTL");
  ASSERT_EQ(statements.size(), 1u);
  EXPECT_NE(statements[0].find("BETWEEN CAST('2025-28-06' AS DATETIME) AND CAST('2025-28-06' AS DATETIME)"),
            std::string::npos)
      << statements[0];
  EXPECT_EQ(lines(read("OUT/v.syt")).size(), 2u) << "the lot expiring that day";
}

// A balance statement the database refuses shows the stop prompt with why, for each lot:
// "Ignore" goes on with the next lot, "Abort" ends the report; either way the run fails.
TEST_P(Lots, RefusedBalanceStatementShowsTheStopPrompt) {
  struct Case {
    std::string answers;
    size_t prompts;
  } cases[] = {{"answer Ignore\nanswer Ignore\n", 2}, {"answer Abort\n", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    data::connection().execute("ALTER TABLE SAIL RENAME TO SAIL_GONE");
    auto run = this->run("RptARTL", "output Archivo OUT/x\n" + c.answers + "preview close\n",
                         {.sets = {{"GLO:CLASIFICA", "Articulo"}, {"GLO:DESDE", "RON-001"}, {"GLO:HASTA", "RON-001"}}});
    data::connection().execute("ALTER TABLE SAIL_GONE RENAME TO SAIL");
    EXPECT_NE(run.status, 0) << "a stop prompt fails the run";
    auto messages = run.events("message");
    ASSERT_EQ(messages.size(), c.prompts);
    const std::string lots[] = {"L-RON-001", "L-RON-001-B"};
    for (size_t i = 0; i < messages.size(); ++i) {
      EXPECT_EQ(messages[i].value("icon", ""), "hand");
      std::string text = messages[i].value("text", "");
      EXPECT_EQ(text.rfind("90 SAIL ", 0), 0u) << text;
      EXPECT_TRUE(text.ends_with(" " + balances("01", "RON-001", lots[i]))) << text;
    }
    EXPECT_TRUE(prints(run, "RPT:PERIODO").empty()) << "no lot printed";
    EXPECT_FALSE(exists("OUT/x.syt")) << "the run failed: its file is gone";
  }
}

// A warehouse code of the user's company: the report runs once, and not at all for a warehouse
// BDG lacks.
TEST_P(Lots, RunsOnceOverTheUsersWarehouse) {
  struct Case {
    const char* warehouse;
    size_t statements;
  } cases[] = {{"01", 1}, {"77", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warehouse);
    auto run = this->run("RptLIV", "output Pantalla x\npreview close\n",
                         {.warehouse = c.warehouse,
                          .sets = {{"GLO:ARTICULO", "RON-001"}, {"GLO:F_D", std::to_string(rt::day_number(2025, 1, 1))},
                                   {"GLO:F_H", std::to_string(rt::day_number(2026, 12, 31))}}});
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(written_statements(run, "SELECT * FROM ARTL").size(), c.statements);
  }
}

// The export gets an empty row after every band printed: the article bands and the periods of
// the stock, the lots of the expiry list.
TEST_P(Lots, TheExportGetsARowPerPrintedBand) {
  struct Case {
    const char* procedure;
    std::string script;
    int rows;
  } cases[] = {
      {"WinRptARTL", "set ?glo:desde RON-001\nset ?glo:hasta RON-004\naccept ?Button2\n", 2 + 46},
      {"WinRptLIV", "set ?GLO:ARTICULO RON-001\nset ?Glo:F_D 01.01.2025\nset ?Glo:F_H 31.12.2026\naccept ?Button2\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.procedure);
    auto run = this->run(c.procedure, c.script + "output Pantalla x\npreview export ASCII\npreview close\nclose\n",
                         {.sets = {{"GLO:F_D", "0"}, {"GLO:F_H", "0"}}});
    ASSERT_EQ(run.status, 0) << run.error;
    int calls = 0;
    for (const auto& call : run.events("call"))
      if (call.value("name", "") == "WINEXPEXCEL") {
        ++calls;
        EXPECT_EQ(call["args"][0], nlohmann::json::array()) << "no columns";
        EXPECT_EQ(call["args"][1], c.rows);
        EXPECT_EQ(call["args"][4], "Report the BDG");
      }
    EXPECT_EQ(calls, 1);
  }
}

// A stored expiry the calendar cannot hold (30 February, which SQLite keeps as it was written, and
// a day before its first, which both engines keep) is no date: blank where it prints, and traced.
TEST_P(Lots, AnExpiryTheCalendarCannotHoldIsBlankNotInvented) {
  std::vector<std::string> bad = {"1700-01-01"};
  if (GetParam() == data::testing::kSQLite) bad.push_back("2024-02-30");
  for (const std::string& expiry : bad) {
    data::connection().execute("UPDATE LIV SET FECHAVENCMTO = '" + expiry + "' WHERE LOTENROINTERNO = 'L-RON-001'");
    auto run = this->run("WinRptARTL",
                         "set ?glo:desde RON-001\nset ?glo:hasta RON-001\naccept ?Button2\noutput Archivo OUT/b\n"
                         "preview close\nclose\n");
    ASSERT_EQ(run.status, 0) << run.error;
    auto file = lines(read("OUT/b.syt"));
    ASSERT_GT(file.size(), 2u);
    // Blank, as an empty date is.
    EXPECT_EQ(file[2], "2024|01|        0.00|       10.00|       10.00|NORTE  RACK 7|NLRON-001|          |") << expiry;
    auto traced = run.events("read.bad_date");
    ASSERT_FALSE(traced.empty()) << expiry;
    EXPECT_EQ(traced[0].value("table", ""), "LIV");
    EXPECT_EQ(traced[0].value("field", ""), "FECHAVENCMTO");
    EXPECT_EQ(traced[0].value("text", ""), expiry);
  }
}

// A NUL typed into an entry ends the value there (texts are zero-terminated): the statement gets
// the text before it, and the engine is not sent a literal it would cut.
TEST_P(Lots, ATypedValueEndsAtItsFirstNul) {
  using namespace std::string_literals;
  auto run = this->run("WinRptARTL", "set ?glo:desde RON-001\0' OR 1=1\nset ?glo:hasta RON-001\0\naccept ?Button2\n"
                                     "output Archivo OUT/n\npreview close\nclose\n"s);
  ASSERT_EQ(run.status, 0) << run.error;
  auto statements = written_statements(run, "SELECT * FROM ARTL");
  ASSERT_EQ(statements.size(), 1u);
  EXPECT_NE(statements[0].find("(ARTL.ARTICULO BETWEEN'RON-001' AND 'RON-001')"), std::string::npos) << statements[0];
  EXPECT_EQ(lines(read("OUT/n.syt")).at(1), kRon001 + "|");
}

INSTANTIATE_TEST_SUITE_P(Engines, Lots, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::catalogue
