#pragma once
// What the movement launch windows share: the transaction list read as SQL literals, the periods
// of the date range and the active entries of the classification list. Each window writes its
// own SQL fragments around them.
#include <string>
#include <string_view>
#include <vector>

namespace dara::movements {


// The codes of a typed or selected list, each as its literal, joined by ",": a code is a bare text
// up to the next comma (leading and trailing blanks stripped) or an SQL literal (its doubled quotes
// one quote, a comma inside it part of the code); empty elements skipped. Empty when the list
// names no code.
std::string lista_sql(std::string_view list);

// GLO:ANO_INCIAL, GLO:MES_INICIAL, GLO:ANO_FINAL and GLO:MES_FINAL from GLO:F_INICIAL and
// GLO:F_FINAL: four-digit years, two-digit months.
void periodos_del_rango();

// An entry of GLO:QCL with a priority above 0: its column and range, clipped.
struct EntradaActiva {
  std::string campo;
  std::string desde;
  std::string hasta;
};
// The active entries in list order.
std::vector<EntradaActiva> entradas_activas();

}  // namespace dara::movements
