#include "suite/tosk/tosk.h"

#include "suite/tosk/selection.h"

namespace dara::tosk1 {
namespace {
suite::SiblingState g_state{"TOSK1"};
}
void INIT(classes::ErrorManager* errors, classes::IniManager* ini) { g_state.init(errors, ini); }
void KILL() { g_state.kill(); }
const suite::SiblingState& state() { return g_state; }

void SLCBDG() { tosk::run_selection({"TOSK1:SLCBDG", "Seleccione Bodega", "BDG", "BDG:BDGLLAVE"}); }
}  // namespace dara::tosk1

