#include "movements/launch_common.h"

#include <fmt/format.h>

#include "frame/parameters.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::movements {

std::string literal(std::string_view text) { return gunt::FNSQLFMT(rt::clip(text)); }

std::string lista_sql(std::string_view list) {
  std::string out;
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t comma = list.find(',', pos);
    if (comma == std::string_view::npos) comma = list.size();
    std::string_view piece = list.substr(pos, comma - pos);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    std::string code = rt::clip(piece);
    if (code.size() >= 2 && code.front() == '\'' && code.back() == '\'') code = rt::clip(code.substr(1, code.size() - 2));
    if (!code.empty()) out += (out.empty() ? "" : ",") + gunt::FNSQLFMT(code);
    pos = comma + 1;
  }
  return out;
}

void periodos_del_rango() {
  auto ymd_i = rt::ymd(zb55::GLO_F_INICIAL.integer());
  auto ymd_f = rt::ymd(zb55::GLO_F_FINAL.integer());
  frame::GLO_ANO_INCIAL = fmt::format("{:04}", ymd_i.year);
  frame::GLO_MES_INICIAL = fmt::format("{:02}", ymd_i.month);
  frame::GLO_ANO_FINAL = fmt::format("{:04}", ymd_f.year);
  frame::GLO_MES_FINAL = fmt::format("{:02}", ymd_f.month);
}

std::vector<EntradaActiva> entradas_activas() {
  std::vector<EntradaActiva> out;
  auto& qcl = zb55::GLO_QCL;
  for (size_t i = 1; qcl.get(i); ++i) {
    if (qcl["CNS"].integer() <= 0) continue;
    out.push_back({rt::clip(qcl["CAMPO"].text()), rt::clip(qcl["DESDE"].text()), rt::clip(qcl["HASTA"].text())});
  }
  return out;
}

}  // namespace dara::movements
