/*
 * Drives a window from the rights check to its closing, with ProcedimientoSeguro doing the
 * security and file steps. Actions registered by equate wait in a list until init() has an open
 * window and can key them by control number; lookups are keyed by number from the start. Events
 * pass through the base manager first, then through the control rules and hot keys. kill() closes
 * the files and ends the procedure that init() began.
 */
#include "report_frame/secure_window.h"

#include <stdexcept>

#include "frame/module.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/suite/tosk/selection.h"
#include "platform/window/request.h"

namespace dara::report_frame {

using namespace window;

VentanaSegura::VentanaSegura(std::string name, WindowResource resource, std::vector<std::string> securable,
                             std::vector<std::string> relations)
    : core_(std::move(name), {0, 0, 400, 300}),
      resource_(std::move(resource)),
      securable_(std::move(securable)),
      relations_(std::move(relations)) {}

VentanaSegura::VentanaSegura(std::string name, std::vector<std::string> securable, std::vector<std::string> relations)
    : VentanaSegura(std::move(name), WindowResource{}, std::move(securable), std::move(relations)) {}

Level VentanaSegura::init() {
  core_.begin();
  if (Level level = classes::WindowManager::init(); level != NivelBenigno) return level;
  // begin() has already kept the incoming request, so the globals can be zeroed without losing it.
  global_request() = 0;
  global_response() = 0;
  if (!core_.verify()) return NivelFatal;
  core_.open_files(relations_);
  WindowResource shown = declare();
  const classes::Translator& translator = frame::translator();
  // Translation works on the copy from declare() before the window opens, so resource_ keeps its
  // untranslated texts for another opening.
  shown.title = translator.translate(shown.title);
  for (Control& c : shown.controls) {
    c.text = translator.translate(c.text);
    c.tip = translator.translate(c.tip);
  }
  Window& w = open_window(std::move(shown), procedure());
  window_opened_ = true;
  if (int exit = w.find("?Cancel")) set_cancel_control(exit);
  numbers_.clear();
  // Controls count from 1. emplace keeps the first number when two equates differ only in letter
  // case, since "?ok" and "?OK" share one key.
  for (int n = 1; n <= w.count(); ++n)
    if (const std::string& equate = w.control(n).equate; !equate.empty()) numbers_.emplace(rt::upper(equate), n);
  accepted_.clear();
  // An equate the window lacks throws here, at opening, and not when the control is accepted; of
  // two actions for one equate the later registered wins.
  for (const auto& [equate, action] : accepted_by_equate_) accepted_[control(equate)] = action;
  opened(w);
  core_.secure(w, securable_);
  core_.fetch_position();
  keep_position(core_.position());  // shown there; a person's move is saved by kill
  const classes::WindowPosition& p = core_.position();
  trace::emit("window.position", {{"procedure", trace::text(procedure())},
                                  {"x", p.x},
                                  {"y", p.y},
                                  {"width", p.width},
                                  {"height", p.height}});
  return NivelBenigno;
}

int VentanaSegura::control(std::string_view equate) const {
  auto it = numbers_.find(rt::upper(equate));
  if (it == numbers_.end())
    throw std::out_of_range("no control " + std::string(equate) + " in the window of " + procedure());
  return it->second;
}

void VentanaSegura::on_accepted(std::string equate, std::function<Level()> action) {
  accepted_by_equate_.emplace_back(std::move(equate), std::move(action));
}

void VentanaSegura::add_lookup(int number, std::string selection) {
  lookups_[number] = [selection] {
    if (!tosk::call_selection(selection)) throw std::logic_error("no selection list is named " + selection);
  };
}

void VentanaSegura::enforce_security() {
  if (window_opened()) enforce(window(), core_.security());
}

Level VentanaSegura::take_event() {
  Level level = classes::WindowManager::take_event();
  enforce_security();
  return level;
}

Level VentanaSegura::take_accepted() {
  if (Level level = classes::WindowManager::take_accepted(); level != NivelBenigno) return level;
  auto it = accepted_.find(window().accepted());
  return it == accepted_.end() ? NivelBenigno : it->second();
}

Level VentanaSegura::kill() {
  // If the base manager does not end benignly, the files stay open and window_opened_ stays as it
  // was, so a later kill() can still do both steps.
  if (Level level = classes::WindowManager::kill(); level != NivelBenigno) return level;
  core_.close_files();
  core_.end(window_opened_);
  window_opened_ = false;
  return NivelBenigno;
}

Level VentanaSegura::take_window_event() {
  Level result = classes::WindowManager::take_window_event();
  if (window().event() != Event::AlertKey) return result;
  return core_.take_hot_key(window().keycode(), result);
}

Response VentanaSegura::run(int number, Request request) {
  // With rights 0 a lookup is called with PeticionSinDerechos, whatever was asked.
  request = core_.request_for(request);
  classes::WindowManager::run(number, request);
  // A window that was itself called without rights starts no lookup: the answer is
  // RespuestaCancelada, whatever the user's own rights.
  if (core_.own_request() == PeticionSinDerechos) return RespuestaCancelada;
  global_request() = request;
  if (auto it = lookups_.find(number); it != lookups_.end()) it->second();
  return global_response();
}

}  // namespace dara::report_frame
