#include "classification/filter.h"

#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::classification {

using zb55::GLO_QCL;

namespace {

std::string cut(std::string text) {
  if (text.size() > kCapacidadFiltro) text.resize(kCapacidadFiltro);
  return text;
}

}  // namespace

void CondicionesClasificacion(const Familia& familia, std::string& filtrado, std::string& orden) {
  for (size_t i = 1; GLO_QCL.get(i); ++i) {
    if (GLO_QCL["CNS"].integer() <= 0) continue;
    std::string col = rt::clip(GLO_QCL["CAMPO"].text());
    orden = cut(orden.empty() ? col : rt::clip(orden) + "," + col);
    if (es_una_de(familia.sin_rango, GLO_QCL["CLASIFICA"].text())) continue;
    std::string desde = rt::clip(GLO_QCL["DESDE"].text());
    std::string hasta = rt::clip(GLO_QCL["HASTA"].text());
    if (desde.empty() && hasta.empty()) continue;
    std::string condition;
    if (desde != hasta)
      condition = col + " >= " + gunt::FNSQLFMT(desde) + " AND " + col + " <= " + gunt::FNSQLFMT(hasta);
    else
      condition = col + "=" + gunt::FNSQLFMT(desde);
    std::string base = rt::clip(filtrado);
    if (base.empty()) filtrado = cut(condition);
    else filtrado = cut(base + " AND " + condition + (desde == hasta ? " " : ""));
  }
}

}  // namespace dara::classification
