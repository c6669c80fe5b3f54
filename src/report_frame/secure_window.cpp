#include "report_frame/secure_window.h"

#include <stdexcept>

#include "data/relation.h"
#include "frame/module.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "suite/tosk/selection.h"
#include "suite/waf55/waf55.h"
#include "window/message.h"
#include "window/request.h"

namespace dara::report_frame {

using namespace window;
using namespace waf55;

VentanaSegura::VentanaSegura(std::string name, WindowResource resource, std::vector<std::string> securable,
                             std::vector<std::string> relations)
    : procedure_(frame::kModulePrefix + name),
      resource_(std::move(resource)),
      securable_(std::move(securable)),
      relations_(std::move(relations)) {}

Level VentanaSegura::init() {
  frame::GestorErrores().set_procedure_name(procedure_);
  own_request_ = global_request();
  if (Level level = classes::WindowManager::init(); level != NivelBenigno) return level;
  global_request() = 0;
  global_response() = 0;
  WAF_PROCESO = procedure_;
  if (O_VERIFI(WAF_USUARIO.text(), WAF_APLICACION.text(), procedure_) == 0) return NivelFatal;
  derechos_ = derechos();
  for (const auto& label : relations_) static_cast<void>(data::relation(label).open());  // only counts
  files_opened_ = true;
  WindowResource shown = resource_;
  const classes::Translator& translator = frame::translator();
  shown.title = translator.translate(shown.title);
  for (Control& c : shown.controls) {
    c.text = translator.translate(c.text);
    c.tip = translator.translate(c.tip);
  }
  Window& w = open_window(std::move(shown), procedure_);
  window_opened_ = true;
  if (int exit = w.find("?Cancel")) set_cancel_control(exit);
  w.alert(HotKeySecurity);
  SeguridadControles(w, procedure_, own_request_, securable_, security_);
  w.alert(HotKeyDocument);
  if (auto p = frame::GestorIni().fetch_position(procedure_)) position_ = *p;
  trace::emit("window.position", {{"procedure", trace::text(procedure_)},
                                  {"x", position_.x},
                                  {"y", position_.y},
                                  {"width", position_.width},
                                  {"height", position_.height}});
  return NivelBenigno;
}

void VentanaSegura::add_lookup(int number, std::string selection) {
  lookups_[number] = [selection] {
    if (!tosk::call_selection(selection)) throw std::logic_error("no selection list is named " + selection);
  };
}

void VentanaSegura::enforce_security() {
  if (window_opened()) enforce(window(), security_);
}

Level VentanaSegura::take_event() {
  Level level = classes::WindowManager::take_event();
  enforce_security();
  return level;
}

Level VentanaSegura::kill() {
  if (Level level = classes::WindowManager::kill(); level != NivelBenigno) return level;
  if (files_opened_) {
    for (const auto& label : relations_) static_cast<void>(data::relation(label).close());
    files_opened_ = false;
  }
  if (window_opened_) {
    frame::GestorIni().update_position(procedure_, position_);
    window_opened_ = false;
  }
  frame::GestorErrores().set_procedure_name();
  return NivelBenigno;
}

Level VentanaSegura::take_window_event() {
  Level result = classes::WindowManager::take_window_event();
  if (window().event() != Event::AlertKey) return result;
  int key = window().keycode();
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

Response VentanaSegura::run(int number, Request request) {
  if (derechos_ == 0) request = PeticionSinDerechos;
  classes::WindowManager::run(number, request);
  if (own_request_ == PeticionSinDerechos) return RespuestaCancelada;
  global_request() = request;
  if (auto it = lookups_.find(number); it != lookups_.end()) it->second();
  return global_response();
}

}  // namespace dara::report_frame
