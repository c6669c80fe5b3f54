// A library in the shape of libdara4 with two procedures, for the host's tests: "WinParada" asks
// the stop prompt twice (the second time only when the first was ignored), "WinSinParada" shows an
// ordinary message box. The host loads it through DARA4_LIBRARY in place of libdara4.
#include <string>

#include "frame/exports.h"
#include "platform/window/message.h"

namespace {

void parada() {
  using dara::window::Button;
  if (dara::window::stop_prompt("Existencia negativa en la bodega 01|Desea detener el proceso?") == Button::Ignore)
    dara::window::stop_prompt("Lote vencido");
}

void sin_parada() { dara::window::message("Proceso terminado", "Aviso"); }

}  // namespace

extern "C" {
void DARA4_WINPARADA(void) { parada(); }
void DARA4_WINSINPARADA(void) { sin_parada(); }
const struct Dara4Procedure DARA4_PROCEDURES[] = {{"WinParada", "DARA4_WINPARADA", DARA4_WINPARADA},
                                                  {"WinSinParada", "DARA4_WINSINPARADA", DARA4_WINSINPARADA},
                                                  {nullptr, nullptr, nullptr}};
void DARA4_INIT(void*, void*) {}
void DARA4_KILL(void) {}
const char* DARA4_LAST_ERROR(void) { return nullptr; }
}
