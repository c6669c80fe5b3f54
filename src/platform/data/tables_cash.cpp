// Tables of the cash box: payments received, the invoices they pay and their lines, the invoice
// concepts and the payment methods.
#include "platform/data/tables.h"

namespace dara::data {

void add_cash_tables(std::vector<Table>& t) {
  constexpr KeyKind unique = KeyKind::Unique;

  // Payments received at a cash box in a shift opened on FEC_APERT: an amount of an invoice paid
  // by one method. An invoice may be paid by several methods, and by one method twice.
  t.push_back(TableBuilder("FAF")
                  .cstring("CAJA", 17)
                  .cstring("TURNO", 11)
                  .date("FEC_APERT")
                  .long_int("CNSFACJ")
                  .cstring("FORMAPAGO", 17)
                  .real("VALOR")
                  .key("FAFLLAVE", {"CAJA", "TURNO", "FEC_APERT", "FORMAPAGO", "CNSFACJ"})
                  .key("FAFLLAVE1", {"CNSFACJ"})
                  .build());

  // Invoices: TIPO "D" and ESTADO "A" leave an invoice's payments out of the cash report.
  t.push_back(TableBuilder("FACJ")
                  .long_int("CNSFACJ")
                  .cstring("TIPO", 2)
                  .real("TOTAL")
                  .cstring("ESTADO", 2)
                  .key("FACJLLAVE0", {"CNSFACJ"}, unique)
                  .build());

  // Invoice lines: a concept (ARTICULO, a CPJ code) of CANTIDAD x VALOR. An invoice may carry one
  // concept twice.
  t.push_back(TableBuilder("FAIJ")
                  .long_int("CNSFACJ")
                  .cstring("ARTICULO", 31)
                  .real("CANTIDAD")
                  .real("VALOR")
                  .key("FAIJLLAVE", {"CNSFACJ", "ARTICULO"})
                  .build());

  // Invoice concepts and their kind: "I" tax, "P" tip, others ordinary sales.
  t.push_back(TableBuilder("CPJ")
                  .cstring("CPTCDJ", 31)
                  .cstring("TPCONCEPTO", 2)
                  .cstring("DESCRIPCION", 41)
                  .key("CPJLLAVE", {"CPTCDJ"}, unique)
                  .build());

  // Payment methods.
  t.push_back(TableBuilder("FPF")
                  .cstring("FORMAPAGO", 17)
                  .cstring("DESCRIPCION", 31)
                  .key("FPFLLAVE", {"FORMAPAGO"}, unique)
                  .build());
}

}  // namespace dara::data
