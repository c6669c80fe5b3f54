#include "report_frame/launch_window.h"

namespace dara::report_frame {

void VentanaReporte::ask() {
  defaults();
  MuestraRango();
  reset(true);
  classes::WindowManager::ask();
}

}  // namespace dara::report_frame
