#pragma once
// VentanaSegura: the frame every window procedure of the library runs under. INIT checks the
// user's right to run the procedure, opens its files and its window and applies control security;
// the window takes Alt+F11 (reference document) and Alt+F12 (security definition); RUN starts the
// lookups under the rights rule; KILL closes the files and saves the window position (GestorIni,
// under the procedure's name; the window comes back where it was). After every event the control
// rules are applied again, so that no window logic can show or enable a secured control.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "classes/ini_manager.h"
#include "classes/window_manager.h"
#include "report_frame/control_security.h"

namespace dara::report_frame {

class VentanaSegura : public classes::WindowManager {
 public:
  // `name` is the procedure without the module prefix ("WinRptBDG"); `securable` the equates of
  // its securable controls in screen order; `relations` the tables it opens with their relations.
  VentanaSegura(std::string name, window::WindowResource resource, std::vector<std::string> securable,
                std::vector<std::string> relations);

  window::Level init() override;
  window::Level kill() override;
  window::Level take_event() override;
  window::Level take_window_event() override;
  window::Response run(int number, window::Request request) override;
  using classes::WindowManager::run;

  const std::string& procedure() const { return procedure_; }
  uint8_t own_request() const { return own_request_; }
  uint8_t rights() const { return derechos_; }
  const ControlSecurity& security() const { return security_; }

 protected:
  // Registers the selection procedure RUN(number, ...) calls: a function, or a selection list of
  // the lookup libraries by its name ("TOSK1:BRWUNI").
  void add_lookup(int number, std::function<void()> selection) { lookups_[number] = std::move(selection); }
  void add_lookup(int number, std::string selection);
  // Control security holds whatever the window did since it opened (see enforce()).
  void enforce_security();
  const classes::WindowPosition& position() const { return position_; }
  // A control's number by its equate (std::out_of_range when the window has none).
  int control(std::string_view equate) { return window().number(equate); }

 private:
  std::string procedure_;
  window::WindowResource resource_;
  std::vector<std::string> securable_;
  std::vector<std::string> relations_;
  std::map<int, std::function<void()>> lookups_;
  uint8_t own_request_ = 0;
  uint8_t derechos_ = 0;  // LOC:DERECHOS
  ControlSecurity security_;
  bool files_opened_ = false;
  bool window_opened_ = false;
  classes::WindowPosition position_{0, 0, 400, 300};
};

}  // namespace dara::report_frame
