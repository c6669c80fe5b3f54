// The apportioning of the cash payments: the tax and tip shares of a payment, the rows per method,
// and the percentage texts of the method lines and the total line, to the digit.
#include "cash/apportion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dara::cash {
namespace {

struct Line {
  bool tax;
  double quantity, value;
};

// The shares of a payment of `amount` of an invoice of `total` with those tax and tip lines.
Shares shares_of(double amount, double total, const std::vector<Line>& lines) {
  Shares s;
  for (const Line& l : lines) s.add(l.tax, line_share(l.quantity, l.value, total), amount);
  return s;
}

TEST(CashShares, EachPaymentCarriesItsInvoicesTaxAndTipsInProportion) {
  struct Case {
    const char* name;
    double amount, total;
    std::vector<Line> lines;
    double tax, tips;
  };
  const Case cases[] = {
      // 120 = 100 + 12 of tax + two tip lines of 4, paid half by each of two methods.
      {"half of the worked example", 60, 120, {{true, 1, 12}, {false, 1, 4}, {false, 1, 4}}, 6, 4},
      {"the whole worked example", 120, 120, {{true, 1, 12}, {false, 1, 4}, {false, 1, 4}}, 12, 8},
      {"a third of an invoice", 40, 120, {{true, 1, 12}, {false, 2, 2}, {false, 1, 4}}, 4, 8.0 / 3},
      {"quantity times value", 50, 200, {{true, 3, 8}, {false, 0.5, 10}}, 6, 1.25},
      {"no tax or tip lines", 75, 75, {}, 0, 0},
      {"an invoice of total 0 shares nothing", 30, 0, {{true, 1, 12}, {false, 1, 4}}, 0, 0},
      {"a refund carries negative shares", -60, 120, {{true, 1, 12}, {false, 1, 4}}, -6, -2},
  };
  for (const Case& c : cases) {
    Shares s = shares_of(c.amount, c.total, c.lines);
    EXPECT_NEAR(s.tax, c.tax, 1e-9) << c.name;
    EXPECT_NEAR(s.tips, c.tips, 1e-9) << c.name;
  }
}

TEST(CashShares, NothingIsRoundedBeforePrinting) {
  // An invoice of 3 with 1 of tax paid by three payments of 1: rounded per payment, the tax shares
  // would sum 0.99.
  MethodTotals m;
  for (int i = 0; i < 3; ++i) m.take("EF", "Efectivo", 1, shares_of(1, 3, {{true, 1, 1}}));
  ASSERT_EQ(m.rows().count(), 1u);
  EXPECT_NEAR(m.rows().get(1)->iva, 1.0, 1e-12);
  EXPECT_EQ(rt::format_picture("@n18.2", m.rows().get(1)->iva), "              1.00");
}

TEST(CashMethods, OneRowPerMethodInCodeOrderWithNetPlusTaxPlusTipsTheGross) {
  MethodTotals m;
  Shares half{6, 4};
  // The payment statement gives them by code; a code seen again after another opens no new row
  // only while it follows itself.
  m.take("BONO", "Bono de Regalo", 56, Shares{6, 0});
  m.take("EF", "Efectivo", 60, half);
  m.take("EF      ", "Efectivo", 40, Shares{4, 0});
  m.take("TC", "Tarjeta de Cr\xE9" "dito", 60, half);
  ASSERT_EQ(m.rows().count(), 3u);
  const MethodRow& ef = *m.rows().get(2);
  EXPECT_EQ(ef.pago, "EF");
  EXPECT_EQ(ef.descripcion, "EFECTIVO");
  EXPECT_DOUBLE_EQ(ef.total, 100);
  EXPECT_DOUBLE_EQ(ef.iva, 10);
  EXPECT_DOUBLE_EQ(ef.propina, 4);
  EXPECT_DOUBLE_EQ(ef.valor, 86);
  EXPECT_EQ(m.rows().get(3)->descripcion, "TARJETA DE CR\xC9" "DITO");
  for (const MethodRow& r : m.rows()) EXPECT_DOUBLE_EQ(r.valor + r.iva + r.propina, r.total) << r.pago;
  EXPECT_DOUBLE_EQ(m.grand_total(), 216);
}

TEST(CashMethods, RowsStandInCodeOrderAndTheFirstPaymentAlwaysOpensARow) {
  MethodTotals m;
  // A code of sixteen "Z", the width of the field, is a code like any other.
  m.take("ZZZZZZZZZZZZZZZZ", "Zeta", 10, {});
  m.take("ZZZZZZZZZZZZZZZZ", "Zeta", 5, {});
  m.take("AB", "", 7, {});
  std::vector<std::string> codes;
  for (const MethodRow& r : m.rows()) codes.push_back(r.pago);
  EXPECT_EQ(codes, (std::vector<std::string>{"AB", "ZZZZZZZZZZZZZZZZ"}));
  EXPECT_DOUBLE_EQ(m.rows().get(2)->total, 15);
  EXPECT_DOUBLE_EQ(m.grand_total(), 22);
}

TEST(CashPercentages, MethodLineIsTheQuotientInN12Dot4) {
  struct Case {
    double gross, total;
    const char* text;
  };
  const Case cases[] = {
      {20, 170, "     11.7647 %"},
      {1, 3, "     33.3333 %"},
      {2, 3, "     66.6667 %"},
      {60, 207, "     28.9855 %"},
      {170, 170, "    100.0000 %"},
      {1, 1600000, "      0.0001 %"},   // 0.0000625
      {1, 3000000, "      0.0000 %"},
      {-5, 100, "     -5.0000 %"},     // a refund keeps its minus
      {25, 0, "      0.0000 %"},      // a grand total of 0
  };
  for (const Case& c : cases) EXPECT_EQ(percent_text(c.gross, c.total), c.text) << c.gross << "/" << c.total;
}

TEST(CashPercentages, TextsReadBackToTheirTenThousandths) {
  EXPECT_EQ(ten_thousandths("     11.7647 %"), 117647);
  EXPECT_EQ(ten_thousandths("    100.0000 %"), 1000000);
  EXPECT_EQ(ten_thousandths("      0.0005 %"), 5);
  EXPECT_EQ(ten_thousandths("     -5.0000 %"), -50000);
}

TEST(CashPercentages, TotalIsTheSumOfTheReadBackLinesRoundedToHundredthsAsAPlainNumber) {
  struct Case {
    int64_t sum;
    const char* text;
  };
  const Case cases[] = {
      {1000000, "100 %"},  {999999, "100 %"},     {999950, "100 %"},  {999949, "99.99 %"},
      {999900, "99.99 %"}, {1000050, "100.01 %"}, {1000049, "100 %"}, {999000, "99.9 %"},
      {0, "0 %"},          {49, "0 %"},           {-12345, "-1.23 %"}, {-40, "0 %"},
  };
  for (const Case& c : cases) EXPECT_EQ(total_percent_text(c.sum), c.text) << c.sum;
}

// Many equal methods, each rounded to four decimals before the sum, need not make 100.
TEST(CashPercentages, EqualMethodsSumTheirRoundedLines) {
  struct Case {
    int methods;
    const char* line;
    const char* total;
  };
  const Case cases[] = {
      {3, "     33.3333 %", "100 %"},
      {7, "     14.2857 %", "100 %"},
      {150, "      0.6667 %", "100.01 %"},  // 150 x 0.6667 = 100.005, half away from zero
      {300, "      0.3333 %", "99.99 %"},
  };
  for (const Case& c : cases) {
    MethodTotals m;
    for (int i = 0; i < c.methods; ++i) m.take("M" + std::to_string(1000 + i), "", 10, {});
    int64_t sum = 0;
    for (const MethodRow& r : m.rows()) {
      std::string text = percent_text(r.total, m.grand_total());
      EXPECT_EQ(text, c.line) << c.methods;
      sum += ten_thousandths(text);
    }
    EXPECT_EQ(total_percent_text(sum), c.total) << c.methods;
  }
}

TEST(CashProgress, PercentOfPaymentsReadIsWholeAndBounded) {
  struct Case {
    int64_t read, counted;
    int percent;
  };
  const Case cases[] = {{0, 0, 0}, {3, 0, 0}, {1, 3, 33}, {2, 3, 66}, {3, 3, 100}, {5, 3, 100}, {1, 200, 0}};
  for (const Case& c : cases) EXPECT_EQ(progress_percent(c.read, c.counted), c.percent) << c.read << "/" << c.counted;
}

}  // namespace
}  // namespace dara::cash
