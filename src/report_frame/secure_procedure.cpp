/*
 * Runs the rights check, file opening, security hot keys and clean-up that surround a procedure's
 * own work. The prefixed procedure name ties the steps together: the error manager, the O_VERIFI
 * check, the control security and the stored window position go by it. A caller starts with
 * begin() and verify(), and goes on to the files and the window only when verify() returned true.
 * close_files() and end() finish the run.
 */
#include "report_frame/secure_procedure.h"

#include "frame/module.h"
#include "platform/data/file.h"
#include "platform/data/relation.h"
#include "platform/runtime/text.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "platform/window/request.h"

namespace dara::report_frame {

using namespace window;
using namespace waf55;

ProcedimientoSeguro::ProcedimientoSeguro(std::string name, classes::WindowPosition position)
    : procedure_(frame::kModulePrefix + name), position_(position) {}

void ProcedimientoSeguro::begin() {
  frame::GestorErrores().set_procedure_name(procedure_);
  // Copied now because VentanaSegura::init() sets the global request to 0 soon after this step.
  own_request_ = global_request();
}

bool ProcedimientoSeguro::verify() {
  WAF_PROCESO = procedure_;
  if (O_VERIFI(WAF_USUARIO.text(), WAF_APLICACION.text(), procedure_) == 0) return false;
  // Read only after O_VERIFI passed, so a refused user keeps the initial 0, which request_for()
  // treats as no rights.
  derechos_ = derechos();
  return true;
}

void ProcedimientoSeguro::open_files(const std::vector<std::string>& relations, const std::vector<std::string>& files) {
  relations_ = relations;
  files_ = files;
  // Opening a file only counts it; it cannot fail.
  for (const auto& label : relations_) static_cast<void>(data::relation(label).open());
  for (const auto& label : files_) static_cast<void>(data::file(label).open());
  files_opened_ = true;
}

void ProcedimientoSeguro::close_files() {
  // Does nothing when verify() failed before open_files(), or on a second call, so each counted
  // open is matched by one close.
  if (!files_opened_) return;
  for (const auto& label : relations_) static_cast<void>(data::relation(label).close());
  for (const auto& label : files_) static_cast<void>(data::file(label).close());
  files_opened_ = false;
}

void ProcedimientoSeguro::secure(Window& window, const std::vector<std::string>& securable) {
  window.alert(HotKeySecurity);
  SeguridadControles(window, procedure_, own_request_, securable, security_);
  window.alert(HotKeyDocument);
}

void ProcedimientoSeguro::fetch_position() {
  if (auto p = frame::GestorIni().fetch_position(procedure_)) position_ = *p;
}

Request ProcedimientoSeguro::request_for(Request request) const {
  return derechos_ == 0 ? PeticionSinDerechos : request;
}

// A completed security definition, or a key that shows no box here, hands back the window's own
// result; Cancel and a refused WAF045 check return NivelAviso instead.
Level ProcedimientoSeguro::take_hot_key(int key, Level result) {
  if (key == HotKeyDocument) TeclaReferencia(procedure_);
  if (key == HotKeySecurity) {
    std::string caption = rt::upper("DARA4") + " VERSION " + rt::clip(WAF_CNFOPCION.text());
    Button answer = message("Define Seguridad en DARA4| para el Procedimiento :| ? " + procedure_, caption,
                            Icon::Information, Buttons::YesCancel, Button::Cancel);
    if (answer == Button::Yes) {
      WAF_PROCESO = procedure_;
      if (O_VERIFI(WAF_USUARIO.text(), WAF_APLICACION.text(), "WAF045") == 0) return NivelAviso;
      WAF045(security_.wafqueuectl, security_.wafqueuecmp);
      return result;
    }
    if (answer == Button::Cancel) return NivelAviso;
  }
  return result;
}

void ProcedimientoSeguro::end(bool shown) {
  if (shown) frame::GestorIni().update_position(procedure_, position_);
  frame::GestorErrores().set_procedure_name();
}

}  // namespace dara::report_frame
