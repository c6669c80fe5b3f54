#include "report_frame/control_security.h"

#include "platform/runtime/text.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/window/codes.h"

namespace dara::report_frame {

using namespace waf55;

void SeguridadControles(window::Window& window, std::string_view procedure, uint8_t own_request,
                        const std::vector<std::string>& securable, ControlSecurity& security) {
  security.wafqueuectl.clear();
  security.hidden.clear();
  security.disabled.clear();
  security.sccdefinida = LEERSPR(WAF_APLICACION.text(), procedure);
  bool defined = Value(security.sccdefinida).to_int() == 1;
  for (const std::string& name : securable) {
    std::string control = rt::clip(name);
    security.wafqueuectl.push_back(control);
    if (!defined) continue;
    std::string rule = LEERSCC(WAF_APLICACION.text(), procedure, control, WAF_GRUPO.text());
    rule.resize(2, ' ');
    char noejec = rule[0];
    std::string ver = rule.substr(1, 1);
    int n = window.find(control);
    if (n == 0) continue;
    if (noejec == '1') {
      if (rt::upper(ver) == "D") {
        window.disable(n);
        security.disabled.push_back(n);
      } else {
        window.hide(n);
        security.hidden.push_back(n);
      }
    } else if (noejec == '2' && own_request == window::PeticionCambio && !rt::clip(rt::upper(ver)).empty()) {
      window.disable(n);
      security.disabled.push_back(n);
    }
  }
}

void TeclaReferencia(std::string_view procedure) {
  std::string work = rt::fit_fixed(rt::replace_all(procedure, ":", "_"), 255);
  O_TRAERTF(rt::clip(work), WAF_APLICACION.text(), "DARA4", procedure);
}

void enforce(window::Window& window, const ControlSecurity& security) {
  for (int n : security.hidden)
    if (!window.hidden(n)) window.hide(n);
  for (int n : security.disabled)
    if (!window.disabled(n)) window.disable(n);
}

uint8_t derechos() {
  return static_cast<uint8_t>(WAF_A_ADI.integer() + WAF_A_MOD.integer() + WAF_A_BOR.integer() +
                              WAF_A_VERONLY.integer());
}

}  // namespace dara::report_frame
