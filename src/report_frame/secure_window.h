#pragma once
// VentanaSegura: the frame every window procedure of the library runs under. INIT checks the
// user's right to run the procedure, opens its files and its window, lets the window finish its
// controls (opened()) and applies control security; the window takes Alt+F11 (reference document)
// and Alt+F12 (security definition); RUN starts the lookups under the rights rule; KILL closes the
// files and saves the window position (GestorIni, under the procedure's name; the window comes
// back where it was). After every event the control rules are applied again, so that no window
// logic can show or enable a secured control.
//
// A window addresses its controls by equate: on_accepted("?Button2", ...) says what accepting one
// does, and the frame resolves the equates to numbers once, when the window opens. A control
// without an equate that the window addresses (a caption hidden with its range) gets its number
// from the declaration, through numbered() (see report_frame/controls.h).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/classes/ini_manager.h"
#include "platform/classes/window_manager.h"
#include "report_frame/control_security.h"
#include "report_frame/secure_procedure.h"

namespace dara::report_frame {

class VentanaSegura : public classes::WindowManager {
 public:
  // `name` is the procedure without the module prefix ("WinRptBDG"); `securable` the equates of
  // its securable controls in screen order; `relations` the tables it opens with their relations.
  VentanaSegura(std::string name, window::WindowResource resource, std::vector<std::string> securable,
                std::vector<std::string> relations);
  // A window that declares its resource when it opens (declare()).
  VentanaSegura(std::string name, std::vector<std::string> securable, std::vector<std::string> relations);

  window::Level init() override;
  window::Level kill() override;
  window::Level take_event() override;
  window::Level take_accepted() override;
  window::Level take_window_event() override;
  window::Response run(int number, window::Request request) override;
  using classes::WindowManager::run;

  const std::string& procedure() const { return core_.procedure(); }
  uint8_t own_request() const { return core_.own_request(); }
  uint8_t rights() const { return core_.rights(); }
  const ControlSecurity& security() const { return core_.security(); }

 protected:
  // The window's resource, built when the window opens: the one given to the constructor unless
  // the window declares its own (and records there the numbers of its unnamed controls).
  virtual window::WindowResource declare() { return resource_; }
  // Runs between opening the window and applying control security: a window fills or changes its
  // controls here when the rules must see them as they will be shown.
  virtual void opened(window::Window&) {}
  // What accepting the control of that equate does (the frame's own handling of the exit button
  // runs first).
  void on_accepted(std::string equate, std::function<window::Level()> action);
  // Registers the selection procedure RUN(number, ...) calls: a function, or a selection list of
  // the lookup libraries by its name ("TOSK1:BRWUNI").
  void add_lookup(int number, std::function<void()> selection) { lookups_[number] = std::move(selection); }
  void add_lookup(int number, std::string selection);
  // Control security holds whatever the window did since it opened (see enforce()).
  void enforce_security();
  const classes::WindowPosition& position() const { return core_.position(); }
  // A control's number by its equate, any letter case, from the numbers resolved when the window
  // opened (std::out_of_range when the window has none).
  int control(std::string_view equate) const;

 private:
  ProcedimientoSeguro core_;
  window::WindowResource resource_;
  std::vector<std::string> securable_;
  std::vector<std::string> relations_;
  std::map<int, std::function<void()>> lookups_;
  std::vector<std::pair<std::string, std::function<window::Level()>>> accepted_by_equate_;
  std::map<int, std::function<window::Level()>> accepted_;  // by number, once the window is open
  std::map<std::string, int, std::less<>> numbers_;         // by upper-case equate, once it is open
  bool window_opened_ = false;
};

}  // namespace dara::report_frame
