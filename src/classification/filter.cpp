/*
 * Walks the classification list once and extends the caller's two texts, the order list and the
 * SQL condition. Each entry passes through the list's shared buffer, so whatever the caller had
 * there is overwritten.
 */
#include "classification/filter.h"

#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::classification {

using zb55::GLO_QCL;

std::string cut_to_filter(std::string_view text) { return rt::fit_cstring(text, zb55::GLO_FILTRADO.capacity()); }

void CondicionesClasificacion(const Familia& familia, std::string& filtrado, std::string& orden) {
  for (size_t i = 1; GLO_QCL.get(i); ++i) {
    if (GLO_QCL["CNS"].integer() <= 0) continue;
    std::string col = rt::clip(GLO_QCL["CAMPO"].text());
    // The column joins before the range tests below, so an entry they skip still sorts the report.
    orden = cut_to_filter(orden.empty() ? col : rt::clip(orden) + "," + col);
    if (es_una_de(familia.sin_rango, GLO_QCL["CLASIFICA"].text())) continue;
    std::string desde = rt::clip(GLO_QCL["DESDE"].text());
    std::string hasta = rt::clip(GLO_QCL["HASTA"].text());
    if (desde.empty() && hasta.empty()) continue;
    std::string condition;
    // The ends are compared after clipping, so "N1" and "N1  " count as equal and give col='N1'.
    if (desde != hasta)
      condition = col + " >= " + gunt::FNSQLFMT(desde) + " AND " + col + " <= " + gunt::FNSQLFMT(hasta);
    else
      condition = col + "=" + gunt::FNSQLFMT(desde);
    // Drops the blank an equal condition left at the end, so that " AND " follows with a single
    // space.
    std::string base = rt::clip(filtrado);
    if (base.empty()) filtrado = cut_to_filter(condition);
    else filtrado = cut_to_filter(base + " AND " + condition + (desde == hasta ? " " : ""));
  }
}

}  // namespace dara::classification
