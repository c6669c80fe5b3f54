#pragma once
// VentanaReporte: a launch window. ASK sets the window's defaults and shows or hides its range
// controls (MuestraRango) before the event loop; TAKEACCEPTED checks the parameters, builds the
// filter and order texts (ArmaFiltro) and runs the report on the window's thread (PasoParametros).
#include "report_frame/secure_window.h"

namespace dara::report_frame {

class VentanaReporte : public VentanaSegura {
 public:
  using VentanaSegura::VentanaSegura;

  void ask() override;

 protected:
  virtual void defaults() {}
  virtual void MuestraRango() {}
};

}  // namespace dara::report_frame
