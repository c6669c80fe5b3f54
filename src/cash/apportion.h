#pragma once
// The arithmetic of the cash payments report: how an invoice's tax and tips fall on each of its
// payments, how the payments add up per payment method, and the percentage texts of the method
// lines and of the total line.
//
// A payment carries, of every tax or tip line of its invoice, the line's share of the invoice
// (quantity x value / invoice total) times the payment's amount; nothing is rounded until printed.
// A line's percentage is its gross over the grand total, times 100, in "n12.4"; the total line's
// percentage is the sum of those texts as read back (so rounded to four decimals each), rounded to
// hundredths and written as a plain number: "100", "99.99", "100.01".
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/queue/queue.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"

namespace dara::cash {

// A line's share of its invoice. An invoice whose total is 0 gives its payments no tax or tip.
inline double line_share(double quantity, double value, double invoice_total) {
  if (invoice_total == 0) return 0;
  return quantity * value / invoice_total;
}

// The tax and tip shares of one payment, line by line.
struct Shares {
  double tax = 0;
  double tips = 0;
  // A tax line (kind "I") adds to the tax, any other kind to the tips.
  void add(bool is_tax, double share, double payment) {
    if (is_tax) tax += share * payment;
    else tips += share * payment;
  }
};

// One row per payment method (QFAF), kept in the order of its code.
struct MethodRow {
  std::string pago;         // the method's code, clipped
  std::string descripcion;  // its description in upper case
  double valor = 0;         // net: the amounts less their tax and tip shares
  double iva = 0;
  double propina = 0;
  double total = 0;         // gross: the amounts paid
};

// The payments taken, in the order the payment statement gives them (by method code).
class MethodTotals {
 public:
  // A payment of `amount` by `code` with its shares. A code other than the previous payment's opens
  // a row; the same code adds to the row of that code. The first payment always opens a row.
  void take(std::string_view code, std::string_view description, double amount, const Shares& s) {
    std::string pago = rt::clip(code);
    if (!any_ || pago != previous_) {
      rows_.add_sorted(MethodRow{pago, rt::upper(rt::clip(description)), amount - s.tax - s.tips, s.tax, s.tips, amount},
                       &MethodRow::pago);
      previous_ = pago;
      any_ = true;
      total_ += amount;
      return;
    }
    MethodRow* row = rows_.get(rows_.find(&MethodRow::pago, pago));
    if (!row) return;  // nothing of the payment counts anywhere
    total_ += amount;
    row->valor += amount - s.tax - s.tips;
    row->iva += s.tax;
    row->propina += s.tips;
    row->total += amount;
  }

  const Queue<MethodRow>& rows() const { return rows_; }
  double grand_total() const { return total_; }  // LOC:TOTAL

 private:
  Queue<MethodRow> rows_;
  std::string previous_;
  bool any_ = false;
  double total_ = 0;
};

// A method line's percentage: gross ÷ grand total × 100 in "n12.4", then " %". A grand total of 0
// gives every line 0.
inline std::string percent_text(double gross, double grand_total) {
  double quotient = grand_total == 0 ? 0 : gross / grand_total * 100;
  return rt::format_picture("@n12.4", quotient) + " %";
}

// A percentage text of percent_text read back, in ten-thousandths: "     11.7647 %" is 117647.
inline int64_t ten_thousandths(std::string_view text) {
  bool negative = false;
  int64_t whole = 0, fraction = 0;
  int decimals = -1;
  for (char c : text) {
    if (c == '-') negative = true;
    else if (c == '.') decimals = 0;
    else if (c >= '0' && c <= '9') {
      if (decimals < 0) whole = whole * 10 + (c - '0');
      else if (decimals < 4) {
        fraction = fraction * 10 + (c - '0');
        ++decimals;
      }
    }
  }
  for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d) fraction *= 10;
  int64_t n = whole * 10000 + fraction;
  return negative ? -n : n;
}

// The total line's percentage: the sum of the lines' read-back percentages (ten-thousandths),
// rounded half away from zero to hundredths, as a plain number, then " %".
inline std::string total_percent_text(int64_t sum_ten_thousandths) {
  int64_t hundredths = (std::llabs(sum_ten_thousandths) + 50) / 100;
  std::string text = std::to_string(hundredths / 100);
  if (int64_t cents = hundredths % 100) {
    text += '.';
    text += static_cast<char>('0' + cents / 10);
    if (cents % 10) text += static_cast<char>('0' + cents % 10);
  }
  if (sum_ten_thousandths < 0 && hundredths != 0) text = "-" + text;
  return text + " %";
}

// The progress window's percentage: payments read of those counted, as a whole number, 0 when
// none were counted and never above 100.
inline int progress_percent(int64_t read, int64_t counted) {
  if (counted <= 0) return 0;
  int64_t p = read * 100 / counted;
  return static_cast<int>(p < 0 ? 0 : (p > 100 ? 100 : p));
}

}  // namespace dara::cash
