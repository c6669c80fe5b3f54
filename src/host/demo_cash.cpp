// The demo data of the cash payments: two cash boxes with two shifts each over March 2024, six
// payment methods (one code longer than 10 characters, one description longer than 25), forty-four
// banks that box C2 takes in shift 2 (a report of more than a page) and
// invoices of sales with their tax and tips, paid by one or several methods.
//
// The cash report's edge cases are fixed rows of box C1, shift 1: invoice 1 of 120 (a sale of
// 100, a tax line of 12 and two equal tip lines of 4) paid 60 in cash and 60 by card on 5 March;
// payments on 5 and 7 March and on the 8th (outside the range 5 to 7); an invoice in state "A"
// and one marked "D"; a payment of an invoice that does not exist; a payment of a method FPF does
// not hold; payments stored in another order than their methods' codes.
#include <string>
#include <vector>

#include "host/demo_rows.h"
#include "host/demo_subsystems.h"

namespace dara::host {

using namespace demo;

namespace {

struct Method {
  const char* code;
  const char* name;
};
const Method kMethods[] = {
    {"EF", "Efectivo"},
    {"TC", "Tarjeta de Crédito"},
    {"TD", "Tarjeta Débito"},
    {"BONO", "Bono de Regalo"},
    {"CHQ", "Cheque al Día"},
    {"TRANSFERENCIA01", "Transferencia Electrónica Bco"},
};

// Writes the invoices, their lines and the payments a few thousand rows at a time, so that a large
// scale never holds them all.
class CashWriter {
 public:
  explicit CashWriter(sql::Connection& c)
      : invoices_(c, "FACJ", {"CNSFACJ", "TIPO", "TOTAL", "ESTADO"}),
        lines_(c, "FAIJ", {"CNSFACJ", "ARTICULO", "CANTIDAD", "VALOR"}),
        payments_(c, "FAF", {"CAJA", "TURNO", "FEC_APERT", "CNSFACJ", "FORMAPAGO", "VALOR"}) {}

  // An invoice of a sale with its tax at 12 % and its tips; returns its total.
  double invoice(int64_t number, double sale, double tips, int tip_lines, const char* state = "P",
                 const char* mark = "F") {
    double tax = sale * 0.12;
    lines_.add({n(number), t("VENTA"), r(1), r(sale)});
    lines_.add({n(number), t("IVA"), r(1), r(tax)});
    for (int i = 0; i < tip_lines; ++i) lines_.add({n(number), t("PROPINA"), r(1), r(tips / tip_lines)});
    double total = sale + tax + tips;
    invoices_.add({n(number), t(mark), r(total), t(state)});
    return total;
  }
  void payment(const char* box, const char* shift, int day, int64_t invoice, const char* method, double value) {
    payments_.add({t(box), t(shift), d(2024, 3, day), n(invoice), t(method), r(value)});
  }
  void flush() {
    invoices_.finish();
    lines_.finish();
    payments_.finish();
  }

 private:
  TableRows invoices_, lines_, payments_;
};

}  // namespace

void load_cash_demo(sql::Connection& c, int scale) {
  Rows methods;
  for (const Method& m : kMethods) methods.push_back({t(m.code), t(m.name)});
  replace_rows(c, "FPF", {"FORMAPAGO", "DESCRIPCION"}, methods);
  replace_rows(c, "CPJ", {"CPTCDJ", "TPCONCEPTO", "DESCRIPCION"},
               {{t("VENTA"), t("V"), t("Venta de licores y cocteles")},
                {t("IVA"), t("I"), t("Impuesto al valor agregado")},
                {t("PROPINA"), t("P"), t("Propina voluntaria")},
                {t("SERVICIO"), t("S"), t("Servicio de mesa")}});

  CashWriter w(c);
  // The worked example: 120 paid half in cash, half by card; each payment carries 6 of tax and 4
  // of tips.
  w.invoice(1, 100, 8, 2);
  w.payment("C1", "1", 5, 1, "TC", 60);
  w.payment("C1", "1", 5, 1, "EF", 60);
  // Both bounds of the range 5 to 7 March and the day after.
  w.payment("C1", "1", 7, 2, "BONO", w.invoice(2, 50, 0, 0));
  w.payment("C1", "1", 8, 3, "EF", w.invoice(3, 40, 4, 1));
  // Left out of every figure: a cancelled invoice, one marked "D", an invoice that does not exist.
  w.payment("C1", "1", 6, 5, "EF", w.invoice(5, 200, 10, 1, "A"));
  w.payment("C1", "1", 6, 6, "TD", w.invoice(6, 300, 0, 0, "P", "D"));
  w.payment("C1", "1", 6, 999999, "EF", 75);
  // A method FPF does not hold: a blank description.
  w.payment("C1", "1", 6, 7, "PUNTOS", w.invoice(7, 25, 3, 1));

  // A page and more of methods: box C2, shift 2 also takes consignments to forty-four banks, one
  // invoice each over the month.
  Rows banks;
  for (int b = 1; b <= 44; ++b) {
    std::string code = (b < 10 ? "BCO0" : "BCO") + std::to_string(b);
    banks.push_back({t(code), t("Consignación Banco " + std::to_string(b))});
    w.payment("C2", "2", 1 + (b - 1) % 31, 100 + b, code.c_str(), w.invoice(100 + b, 40 + 5 * b, b % 3 ? 2 : 0, b % 3 ? 1 : 0));
  }
  c.insert_rows("FPF", std::vector<std::string>{"FORMAPAGO", "DESCRIPCION"}, banks);

  // The month's ordinary trade: every day, both boxes and both shifts, invoices paid by one
  // method or split over two, several tip lines now and then.
  int64_t number = 1000;
  for (int day = 1; day <= 31; ++day)
    for (const char* box : {"C1", "C2"})
      for (const char* shift : {"1", "2"})
        for (int i = 0; i < 6 * scale; ++i) {
          int64_t k = ++number;
          double sale = 20 + static_cast<double>((k * 37) % 180);
          double tips = (k % 3 == 0) ? 0 : static_cast<double>(k % 7 + 2);
          double total = w.invoice(k, sale, tips, k % 5 == 0 ? 2 : (tips > 0 ? 1 : 0));
          const char* first = kMethods[static_cast<size_t>(k % 6)].code;
          if (k % 4 == 0) {
            const char* second = kMethods[static_cast<size_t>((k + 1) % 6)].code;
            w.payment(box, shift, day, k, second, total - 30);  // stored before the first method
            w.payment(box, shift, day, k, first, 30);
          } else {
            w.payment(box, shift, day, k, first, total);
          }
        }
  w.flush();
}

}  // namespace dara::host
