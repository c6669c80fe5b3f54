#include "movements/launch_common.h"

#include <fmt/format.h>

#include "frame/parameters.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::movements {

// The list holds codes separated by commas, typed bare or as SQL literals (WinSlcTRA writes
// literals, a quote doubled inside): each code reaches the statement as the code it is, so a
// literal's doubled quote and a comma inside it stay the code's own.
std::string lista_sql(std::string_view list) {
  std::string out;
  auto add = [&](std::string code) {
    if (!code.empty()) out += (out.empty() ? "" : ",") + gunt::FNSQLFMT(code);
  };
  size_t pos = 0;
  while (pos <= list.size()) {
    while (pos < list.size() && list[pos] == ' ') ++pos;
    if (pos < list.size() && list[pos] == '\'') {
      // A literal: up to its closing quote, a doubled quote standing for one.
      std::string code;
      size_t i = pos + 1;
      bool closed = false;
      while (i < list.size()) {
        if (list[i] == '\'') {
          if (i + 1 < list.size() && list[i + 1] == '\'') {
            code += '\'';
            i += 2;
            continue;
          }
          closed = true;
          ++i;
          break;
        }
        code += list[i++];
      }
      size_t after = i;
      while (after < list.size() && list[after] == ' ') ++after;
      if (closed && (after == list.size() || list[after] == ',')) {
        add(rt::clip(code));
        pos = after + 1;
        continue;
      }
    }
    // A bare code: up to the next comma.
    size_t comma = list.find(',', pos);
    if (comma == std::string_view::npos) comma = list.size();
    add(rt::clip(list.substr(pos, comma - pos)));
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
