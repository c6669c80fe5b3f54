// The demo's cash payments hold the cash report's edge cases, add up per invoice, and fit their
// fields; the scale multiplies the ordinary trade.
#include <cmath>

#include "host/demo_test_support.h"

namespace dara::host {
namespace {

class CashDemo : public testing::DemoTest {};

TEST_P(CashDemo, TheWorkedExampleAndTheLeftOutPaymentsAreThere) {
  // Invoice 1: 120 = a sale of 100, a tax line of 12 and two equal tip lines of 4, paid half in
  // cash and half by card.
  auto lines = rows("SELECT FAIJ.ARTICULO, CPJ.TPCONCEPTO, FAIJ.CANTIDAD * FAIJ.VALOR FROM FAIJ, CPJ WHERE "
                    "FAIJ.ARTICULO = CPJ.CPTCDJ AND FAIJ.CNSFACJ = 1 ORDER BY CPJ.TPCONCEPTO, FAIJ.ARTICULO");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0][1].to_text(), "I");
  EXPECT_EQ(lines[0][2].to_number(), 12);
  EXPECT_EQ(lines[1][2].to_number(), 4);
  EXPECT_EQ(lines[2][2].to_number(), 4) << "two equal tip lines";
  EXPECT_EQ(number("SELECT TOTAL FROM FACJ WHERE CNSFACJ = 1"), 120);
  EXPECT_EQ(texts("SELECT FORMAPAGO FROM FAF WHERE CNSFACJ = 1 AND CAJA = 'C1' AND TURNO = '1' ORDER BY FORMAPAGO"),
            (std::vector<std::string>{"EF", "TC"}));
  EXPECT_EQ(number("SELECT SUM(VALOR) FROM FAF WHERE CNSFACJ = 1"), 120);

  // The invoices a payment is left out for, and a payment without an invoice.
  EXPECT_EQ(texts("SELECT ESTADO FROM FACJ WHERE CNSFACJ = 5"), (std::vector<std::string>{"A"}));
  EXPECT_EQ(texts("SELECT TIPO FROM FACJ WHERE CNSFACJ = 6"), (std::vector<std::string>{"D"}));
  EXPECT_EQ(number("SELECT COUNT(*) FROM FAF WHERE CNSFACJ = 999999"), 1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM FACJ WHERE CNSFACJ = 999999"), 0);
  // A method FPF lacks; a code over 10 characters and a description over 25.
  EXPECT_EQ(number("SELECT COUNT(*) FROM FAF WHERE FORMAPAGO = 'PUNTOS'"), 1);
  EXPECT_EQ(number("SELECT COUNT(*) FROM FPF WHERE FORMAPAGO = 'PUNTOS'"), 0);
  EXPECT_GT(number("SELECT COUNT(*) FROM FPF WHERE LENGTH(FORMAPAGO) > 10"), 0);
  EXPECT_GT(number("SELECT COUNT(*) FROM FPF WHERE LENGTH(DESCRIPCION) > 25"), 0);
  EXPECT_GE(number("SELECT COUNT(*) FROM FPF"), 5);
  // Both bounds of 5 to 7 March and the day after hold payments of box C1, shift 1.
  for (const char* day : {"20240305", "20240307", "20240308"})
    EXPECT_GT(number(std::string("SELECT COUNT(*) FROM FAF WHERE CAJA = 'C1' AND TURNO = '1' AND FEC_APERT = '") +
                     day + "'"),
              0)
        << day;
  // Two boxes, two shifts each, every day of the month.
  EXPECT_EQ(rows("SELECT DISTINCT CAJA, TURNO FROM FAF").size(), 4u);
  EXPECT_EQ(number("SELECT COUNT(DISTINCT FEC_APERT) FROM FAF WHERE CAJA = 'C2' AND TURNO = '2'"), 31);
}

TEST_P(CashDemo, EveryInvoiceIsItsLinesAndItsPaymentsAndTheScaleGrowsIt) {
  for (const auto& r : rows("SELECT FACJ.CNSFACJ, FACJ.TOTAL, SUM(FAIJ.CANTIDAD * FAIJ.VALOR) FROM FACJ, FAIJ WHERE "
                            "FAIJ.CNSFACJ = FACJ.CNSFACJ GROUP BY FACJ.CNSFACJ, FACJ.TOTAL"))
    EXPECT_NEAR(r[1].to_number(), r[2].to_number(), 1e-9) << "invoice " << r[0].to_text();
  for (const auto& r : rows("SELECT FACJ.CNSFACJ, FACJ.TOTAL, SUM(FAF.VALOR) FROM FACJ, FAF WHERE FAF.CNSFACJ = "
                            "FACJ.CNSFACJ GROUP BY FACJ.CNSFACJ, FACJ.TOTAL"))
    EXPECT_NEAR(r[1].to_number(), r[2].to_number(), 1e-9) << "payments of invoice " << r[0].to_text();
  EXPECT_GT(number("SELECT COUNT(*) FROM (SELECT CNSFACJ FROM FAF GROUP BY CNSFACJ HAVING COUNT(*) > 1) X"), 100)
      << "invoices paid by several methods";
  expect_texts_fit({"FAF", "FACJ", "FAIJ", "CPJ", "FPF"});

  double before = number("SELECT COUNT(*) FROM FAF");
  create_demo_database(database().url(), 2);
  EXPECT_EQ(number("SELECT COUNT(*) FROM FAF") - before, 31 * 4 * 6 * 1.25)
      << "six more invoices per box, shift and day, one in four paid by two methods";
}

INSTANTIATE_TEST_SUITE_P(Engines, CashDemo, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::host
