// The cash payments from the launch window to the delimited file, the printed lines and the
// statements sent, on each engine.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/data/database.h"
#include "host/demo_rows.h"
#include "host/host_testing.h"
#include "platform/sql/sql.h"

namespace dara::cash {
namespace {

using host::testing::written_statements;

using host::testing::RunResult;
using namespace host::demo;

constexpr const char* kHeader = "DEL|AL|CAJA|NOM CAJA|PAGO|DESCRIPCION|VALOR|IVA|PROPINA|TOTAL|PORCENTAJE|\r\n";

class CashPayments : public host::testing::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    if (IsSkipped()) return;
    data::set_database(database().url());
  }

  // The dates picked from the calendars, the report to `output`, the preview and the window closed.
  static std::string script(const std::string& from, const std::string& to, const std::string& output) {
    return "accept ?BUTTON2\ncalendar " + from + "\naccept ?BUTTON3\ncalendar " + to +
           "\naccept ?BUTTON4\noutput " + output + "\npreview close\nclose\n";
  }
  RunResult report(const std::string& box, const std::string& shift, const std::string& name, const std::string& from,
                   const std::string& to, const std::string& output = "Archivo out/faf") {
    return run("WinRptFAF", script(from, to, output),
               {.sets = {{"GLO:CAJA", box}, {"GLO:TURNO", shift}, {"GLO:NOMCAJA", name}}});
  }

  // Box C1, shift 1 without the month's ordinary trade: the demo's fixed rows alone.
  static void only_the_fixed_rows() {
    data::connection().execute("DELETE FROM FAF WHERE CAJA = 'C1' AND TURNO = '1' AND CNSFACJ >= 1000");
  }
  // Invoices without tax or tip lines, of the totals given, numbered from `first`, each paid whole
  // on 6 March 2024 at `box` and `shift` by its method.
  static void paid_whole(const std::string& box, const std::string& shift, int64_t first,
                         const std::vector<std::pair<std::string, double>>& payments) {
    std::vector<std::vector<sql::Param>> invoices, rows;
    int64_t number = first;
    for (const auto& [method, amount] : payments) {
      invoices.push_back({n(number), t("F"), r(amount), t("P")});
      rows.push_back({t(box), t(shift), d(2024, 3, 6), n(number), t(method), r(amount)});
      ++number;
    }
    const std::vector<std::string> invoice_columns{"CNSFACJ", "TIPO", "TOTAL", "ESTADO"};
    const std::vector<std::string> payment_columns{"CAJA", "TURNO", "FEC_APERT", "CNSFACJ", "FORMAPAGO", "VALOR"};
    data::connection().insert_rows("FACJ", invoice_columns, invoices);
    data::connection().insert_rows("FAF", payment_columns, rows);
  }

  // A method line of the delimited file from 5 to 7 March 2024.
  static std::string line(const std::string& box, const std::string& name, const std::string& code,
                          const std::string& description, double net, double tax, double tips, double gross,
                          const std::string& percent) {
    return cp1252(fmt::format("05.03.2024|07.03.2024|{}|{}|{}|{}|{:18.2f}|{:18.2f}|{:18.2f}|{:18.2f}|{}\r\n", box,
                              name, code, description, net, tax, tips, gross, percent));
  }
  static std::string total_line(double total, const std::string& percent) {
    return fmt::format("{:18.2f}|{}\r\n", total, percent);
  }

};

// The worked example and its neighbours: invoice 1 of 120 (12 of tax, two equal tip lines of 4) paid
// 60 in cash and 60 by card on the 5th; a voucher of the 7th; an unknown method; the 8th, another
// box, another shift, a cancelled invoice, one marked "D" and a missing one left out.
TEST_P(CashPayments, WorkedExampleApportionsTaxAndTipsOverEachPayment) {
  only_the_fixed_rows();
  auto run = report("C1", "1", "CAJA PRINCIPAL", "2024-03-05", "2024-03-07");
  ASSERT_EQ(run.status, 0) << run.error;
  std::string box = "C1", name = "CAJA PRINCIPAL";
  EXPECT_EQ(read("out/faf.syt"),
            std::string(kHeader) + line(box, name, "BONO", "BONO DE REGALO", 50, 6, 0, 56, "     27.0531 %") +
                line(box, name, "EF", "EFECTIVO", 50, 6, 4, 60, "     28.9855 %") +
                line(box, name, "PUNTOS", "", 25, 3, 3, 31, "     14.9758 %") +
                line(box, name, "TC", "TARJETA DE CRÉDITO", 50, 6, 4, 60, "     28.9855 %") +
                total_line(207, "100 %"));
  // The page shows the same figures, the description in its field of 20.
  EXPECT_EQ(prints(run, "?DETAIL1"),
            (std::vector<std::vector<std::string>>{
                {"BONO", "BONO DE REGALO", "             50.00", "              6.00", "              0.00",
                 "             56.00", "     27.0531 %"},
                {"EF", "EFECTIVO", "             50.00", "              6.00", "              4.00", "             60.00",
                 "     28.9855 %"},
                {"PUNTOS", "", "             25.00", "              3.00", "              3.00", "             31.00",
                 "     14.9758 %"},
                {"TC", "TARJETA DE CRÉDITO", "             50.00", "              6.00", "              4.00",
                 "             60.00", "     28.9855 %"},
            }));
  EXPECT_EQ(prints(run, "total"), (std::vector<std::vector<std::string>>{{"            207.00", "100 %"}}));
  auto heading = prints(run, "page header");
  ASSERT_EQ(heading.size(), 1u);
  EXPECT_EQ(std::vector<std::string>(heading[0].begin() + 4, heading[0].end()),
            (std::vector<std::string>{"05.03.2024", "07.03.2024", "Demostración", "C1", "CAJA PRINCIPAL"}));

  // The statements, as written.
  std::string where =
      "FAF.CAJA = 'C1' AND FAF.TURNO = '1' AND FAF.FEC_APERT <= '20240307' AND FAF.FEC_APERT >= '20240305'";
  EXPECT_EQ(written_statements(run, "SELECT COUNT(*) FROM FAF"), (std::vector<std::string>{"SELECT COUNT(*) FROM FAF WHERE " + where}));
  EXPECT_EQ(written_statements(run, "SELECT * FROM FAF "),
            (std::vector<std::string>{"SELECT * FROM FAF WHERE " + where +
                                      " ORDER BY FAF.FORMAPAGO,FAF.FEC_APERT,FAF.CNSFACJ"}));
  // One share statement per payment whose invoice counts: BONO, EF, PUNTOS, TC.
  auto shares = written_statements(run, "SELECT * FROM FAIJ,CPJ");
  ASSERT_EQ(shares.size(), 4u);
  EXPECT_EQ(shares[1],
            "SELECT * FROM FAIJ,CPJ WHERE FAIJ.ARTICULO = CPJ.CPTCDJ AND CPJ.TPCONCEPTO = 'I' AND FAIJ.CNSFACJ = '1' "
            "UNION ALL SELECT * FROM FAIJ,CPJ WHERE FAIJ.ARTICULO = CPJ.CPTCDJ AND CPJ.TPCONCEPTO = 'P' AND "
            "FAIJ.CNSFACJ = '1'");
  // The logo row is read by its id as written, not upper-cased, and found all the same.
  EXPECT_EQ(written_statements(run, "SELECT VSV."),
            (std::vector<std::string>{"SELECT VSV.IDVARIABLE, VSV.DESCRIPCION, VSV.TIPO, VSV.VALOR FROM VSV WHERE "
                                      "(VSV.IDVARIABLE = ?) ORDER BY VSV.IDVARIABLE"}));
  EXPECT_EQ(run.events("preview.open").size(), 1u);
  EXPECT_TRUE(run.events("message").empty());
}

TEST_P(CashPayments, PercentagesOfTheLinesAndOfTheTotalFollowTheirRounding) {
  // 20 of 170 in box O'C's blank shift; the same box's shift 1 is not taken.
  paid_whole("O'C", "", 9001, {{"TC", 150}, {"EF", 20}});
  paid_whole("O'C", "1", 9011, {{"EF", 500}});
  // Three equal methods in box C3: a code of 15 and a description of 29 characters cut, a method
  // FPF does not hold.
  paid_whole("C3", "2", 9021, {{"TRANSFERENCIA01", 10}, {"EF", 10}, {"NOHAY", 10}});

  auto quoted = report("O'C", "", "CAJA DE O'CONNOR", "2024-03-05", "2024-03-07");
  ASSERT_EQ(quoted.status, 0) << quoted.error;
  EXPECT_EQ(read("out/faf.syt"), std::string(kHeader) +
                                     line("O'C", "CAJA DE O'CONNOR", "EF", "EFECTIVO", 20, 0, 0, 20, "     11.7647 %") +
                                     line("O'C", "CAJA DE O'CONNOR", "TC", "TARJETA DE CRÉDITO", 150, 0, 0, 150,
                                          "     88.2353 %") +
                                     total_line(170, "100 %"));
  EXPECT_EQ(written_statements(quoted, "SELECT COUNT(*)"),
            (std::vector<std::string>{"SELECT COUNT(*) FROM FAF WHERE FAF.CAJA = 'O''C' AND FAF.TURNO = '' AND "
                                      "FAF.FEC_APERT <= '20240307' AND FAF.FEC_APERT >= '20240305'"}));

  auto equal = report("C3", "2", "CAJA TRES", "2024-03-05", "2024-03-07");
  ASSERT_EQ(equal.status, 0) << equal.error;
  EXPECT_EQ(read("out/faf.syt"),
            std::string(kHeader) + line("C3", "CAJA TRES", "EF", "EFECTIVO", 10, 0, 0, 10, "     33.3333 %") +
                line("C3", "CAJA TRES", "NOHAY", "", 10, 0, 0, 10, "     33.3333 %") +
                line("C3", "CAJA TRES", "TRANSFEREN", "TRANSFERENCIA ELECTRÓNICA", 10, 0, 0, 10, "     33.3333 %") +
                total_line(30, "100 %"));
  auto lines = prints(equal, "?DETAIL1");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2][0], "TRANSFEREN");
  EXPECT_EQ(lines[2][1], "TRANSFERENCIA ELECTR");  // the page's field is 20 wide
}

// Box C2, shift 2, over March: fifty methods take two pages, stamped, in code order.
TEST_P(CashPayments, AMonthOfFiftyMethodsGivesTwoStampedPageImages) {
  auto run = report("C2", "2", "CAJA BARRA", "2024-03-01", "2024-03-31", "MetaFile out/faf");
  ASSERT_EQ(run.status, 0) << run.error;
  expect_page_images("out/faf", "#REPORT,AT(219,1500,7792,8146),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,292)", 2,
                     "PAGOS DE CAJA");
  std::vector<std::string> codes;
  for (const auto& values : prints(run, "?DETAIL1")) codes.push_back(values.at(0));
  ASSERT_EQ(codes.size(), 50u);
  EXPECT_EQ(codes.front(), "BCO01");
  EXPECT_EQ(std::vector<std::string>(codes.begin() + 43, codes.end()),
            (std::vector<std::string>{"BCO44", "BONO", "CHQ", "EF", "TC", "TD", "TRANSFEREN"}));
  int last_page = 0;
  for (const auto& e : run.events("band"))
    if (e.value("band", "") == "total") last_page = e.value("page", 0);
  EXPECT_EQ(last_page, 2);
}

TEST_P(CashPayments, NoPaymentInTheRangeLeavesTheHeaderAlone) {
  auto run = report("C1", "1", "CAJA PRINCIPAL", "2024-04-01", "2024-04-30");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(read("out/faf.syt"), kHeader);
  EXPECT_TRUE(prints(run, "?DETAIL1").empty());
  EXPECT_TRUE(prints(run, "total").empty());
  EXPECT_TRUE(written_statements(run, "SELECT * FROM FAIJ").empty());
}

TEST_P(CashPayments, OneDayRangeTakesThatOpeningDateOnly) {
  only_the_fixed_rows();
  auto run = report("C1", "1", "CAJA PRINCIPAL", "2024-03-07", "2024-03-07");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(read("out/faf.syt"),
            std::string(kHeader) +
                cp1252(fmt::format("07.03.2024|07.03.2024|C1|CAJA PRINCIPAL|BONO|BONO DE REGALO|{:18.2f}|{:18.2f}|"
                                   "{:18.2f}|{:18.2f}|    100.0000 %\r\n",
                                   50.0, 6.0, 0.0, 56.0)) +
                total_line(56, "100 %"));
}

TEST_P(CashPayments, WithoutTheLogoRowNothingRuns) {
  data::connection().execute("DELETE FROM VSV WHERE IDVARIABLE = 'Rpt:Logo'");
  auto run = report("C1", "1", "CAJA PRINCIPAL", "2024-03-05", "2024-03-07");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(read("out/faf.syt"), "");
  EXPECT_TRUE(written_statements(run, "SELECT COUNT(*)").empty());
}

TEST_P(CashPayments, ReporteRefusesAnEmptyDateAndAReversedRange) {
  struct Case {
    const char* name;
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"both empty", "accept ?BUTTON4\nclose\n", "Diligencie los Campos en Pantalla"},
      // A typed start fills no end.
      {"end empty", "set ?GLO:F_D 05.03.2024\naccept ?GLO:F_D\naccept ?BUTTON4\nclose\n",
       "Diligencie los Campos en Pantalla"},
      {"start empty", "set ?GLO:F_H 05.03.2024\naccept ?GLO:F_H\naccept ?BUTTON4\nclose\n",
       "Diligencie los Campos en Pantalla"},
      {"typed reversed", "set ?GLO:F_D 07.03.2024\nset ?GLO:F_H 05.03.2024\naccept ?BUTTON4\nclose\n",
       "La Fecha Inicial no Puede ser Mayor a la Fecha Final"},
      // The start's calendar fills the empty end with the 5th, and keeps it when the start moves on.
      {"calendar keeps a filled end",
       "accept ?BUTTON2\ncalendar 2024-03-05\naccept ?BUTTON2\ncalendar 2024-03-09\naccept ?BUTTON4\nclose\n",
       "La Fecha Inicial no Puede ser Mayor a la Fecha Final"},
  };
  for (const Case& c : cases) {
    auto run = this->run("WinRptFAF", c.script);
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.error;
    expect_refusal(run, c.message, "Revise", "?BUTTON4");
    for (const auto& call : run.events("call")) EXPECT_NE(call.value("name", ""), "O_GETDEV") << c.name;
  }
}

TEST_P(CashPayments, TheWindowOpensEmptyAndStaysOpenWithItsDatesAfterTheReport) {
  // Two reports from one window: the dates of the first stay for the second, which changes only
  // the end; the window was opened with both dates empty whatever the run was given.
  only_the_fixed_rows();
  auto run = this->run("WinRptFAF",
                       "accept ?BUTTON4\n"
                       "accept ?BUTTON2\ncalendar 2024-03-05\naccept ?BUTTON4\noutput Archivo out/one\npreview close\n"
                       "accept ?BUTTON3\ncalendar 2024-03-07\naccept ?BUTTON4\noutput Archivo out/two\npreview close\n"
                       "close\n",
                       {.sets = {{"GLO:F_D", "1"}, {"GLO:F_H", "2"}}});
  ASSERT_EQ(run.status, 0) << run.error;
  auto messages = run.events("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value("text", ""), "Diligencie los Campos en Pantalla");
  EXPECT_NE(read("out/one.syt").find("05.03.2024|05.03.2024|C1|CAJA PRINCIPAL|EF|"), std::string::npos);
  EXPECT_NE(read("out/two.syt").find("05.03.2024|07.03.2024|C1|CAJA PRINCIPAL|BONO|"), std::string::npos);
}

// A statement the database refuses: the stop prompt with the engine's text; Ignore goes on without
// its rows, Abort ends the report as Cancel does. Either way the run has failed.
TEST_P(CashPayments, RefusedShareStatementStopsWithThePrompt) {
  only_the_fixed_rows();
  data::connection().execute("DROP TABLE FAIJ");
  auto ignored = run("WinRptFAF",
                     "accept ?BUTTON2\ncalendar 2024-03-05\naccept ?BUTTON3\ncalendar 2024-03-07\naccept ?BUTTON4\n"
                     "output Archivo out/faf\nanswer Ignore\nanswer Ignore\nanswer Ignore\nanswer Ignore\n"
                     "preview close\nclose\n");
  EXPECT_NE(ignored.status, 0);
  auto prompts = ignored.events("message");
  ASSERT_EQ(prompts.size(), 4u);
  EXPECT_EQ(prompts[0].value("icon", ""), "hand");
  std::string said = ignored.error;
  for (char& ch : said) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_NE(said.find("faij"), std::string::npos) << ignored.error;
  // The run failed: no file that ends with its total as if complete.
  EXPECT_FALSE(exists("out/faf.syt"));
  EXPECT_EQ(std::count(ignored.error.begin(), ignored.error.end(), '\n'), 1) << "one line for the run";

  auto aborted = run("WinRptFAF",
                     "accept ?BUTTON2\ncalendar 2024-03-05\naccept ?BUTTON3\ncalendar 2024-03-07\naccept ?BUTTON4\n"
                     "output Archivo out/abort\nanswer Abort\npreview close\nclose\n");
  EXPECT_NE(aborted.status, 0);
  EXPECT_EQ(aborted.events("message").size(), 1u);
  EXPECT_TRUE(prints(aborted, "?DETAIL1").empty());
  EXPECT_EQ(written_statements(aborted, "SELECT * FROM FAIJ").size(), 1u) << "no payment read after Abort";
}

// A share statement held up by another session's lock past the network timeout fails; the reads
// after it fail too, on the connection it left, but the run's one line is the first failure.
TEST_P(CashPayments, TheLineOfARunIsItsFirstFailure) {
  if (GetParam() != data::testing::kPostgreSQL) GTEST_SKIP() << "the network timeout is PostgreSQL's";
  only_the_fixed_rows();
  auto holder = sql::connect(database().url());
  holder->begin();
  holder->execute("LOCK TABLE FAIJ IN ACCESS EXCLUSIVE MODE");
  host::testing::ScopedEnv timeout("DARA4_DB_TIMEOUT", "1");
  auto run = this->run("WinRptFAF",
                       "accept ?BUTTON2\ncalendar 2024-03-05\naccept ?BUTTON3\ncalendar 2024-03-07\naccept ?BUTTON4\n"
                       "output Archivo out/faf\npreview close\nclose\n");
  holder->rollback();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(std::count(run.error.begin(), run.error.end(), '\n'), 1) << run.error;
  EXPECT_NE(run.error.find("waited more than 1 seconds for a lock"), std::string::npos) << run.error;
  EXPECT_FALSE(run.events("report.failed").empty()) << "a later read failed too";
  EXPECT_FALSE(exists("out/faf.syt"));
}

TEST_P(CashPayments, CancelWhileReadingThePaymentsPrintsNothing) {
  only_the_fixed_rows();
  auto run = this->run("WinRptFAF",
                       "accept ?BUTTON2\ncalendar 2024-03-05\naccept ?BUTTON3\ncalendar 2024-03-07\naccept ?BUTTON4\n"
                       "output Archivo out/faf\nprogress cancel after 2\npreview close\nclose\n");
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(written_statements(run, "SELECT * FROM FAIJ").size(), 2u);
  EXPECT_TRUE(prints(run, "?DETAIL1").empty());
  EXPECT_TRUE(prints(run, "total").empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, CashPayments, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::cash
