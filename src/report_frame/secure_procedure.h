#pragma once
// ProcedimientoSeguro: what every window and report of the library runs around its own work, held
// by both frames (VentanaSegura, GestorReporte) so that the steps stand in one place:
//
//   begin()       the error manager names the procedure; the request it was called with is kept
//   verify()      O_VERIFI under the procedure's name, then the rights sum (LOC:DERECHOS)
//   open_files()  the tables with their relations and through their file managers
//   secure(w)     the hot keys alerted around control security on the procedure's window
//   fetch_position()  the window position stored in the INI file under the procedure's name
//   request_for() the rights rule of RUN
//   take_hot_key()    Alt+F11 (reference document) and Alt+F12 (security definition)
//   close_files(), end()  the files closed, the position saved, the error manager's name cleared
#include <cstdint>
#include <string>
#include <vector>

#include "platform/classes/ini_manager.h"
#include "platform/window/codes.h"
#include "platform/window/window.h"
#include "report_frame/control_security.h"

namespace dara::report_frame {

class ProcedimientoSeguro {
 public:
  // `name` is the procedure without the module prefix ("WinRptBDG"); `position` the window
  // position used when the INI file holds none.
  ProcedimientoSeguro(std::string name, classes::WindowPosition position);

  const std::string& procedure() const { return procedure_; }
  uint8_t own_request() const { return own_request_; }
  uint8_t rights() const { return derechos_; }
  const ControlSecurity& security() const { return security_; }
  ControlSecurity& security() { return security_; }
  const classes::WindowPosition& position() const { return position_; }
  classes::WindowPosition& position() { return position_; }

  void begin();
  // False when the user may not run the procedure.
  [[nodiscard]] bool verify();
  void open_files(const std::vector<std::string>& relations, const std::vector<std::string>& files = {});
  void close_files();
  void secure(window::Window& window, const std::vector<std::string>& securable);
  void fetch_position();
  // The request a lookup runs with: PeticionSinDerechos when the user has no rights.
  window::Request request_for(window::Request request) const;
  // An alert key pressed on the procedure's window; `result` is what the window made of the event.
  window::Level take_hot_key(int key, window::Level result);
  // Saves the position when the window was shown, and clears the error manager's procedure name.
  void end(bool shown);

 private:
  std::string procedure_;
  uint8_t own_request_ = 0;
  uint8_t derechos_ = 0;  // LOC:DERECHOS
  ControlSecurity security_;
  std::vector<std::string> relations_, files_;
  bool files_opened_ = false;
  classes::WindowPosition position_;
};

}  // namespace dara::report_frame
