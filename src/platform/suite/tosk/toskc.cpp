#include "platform/suite/tosk/tosk.h"

#include "platform/suite/tosk/selection.h"

namespace dara::toskc {
namespace {
suite::SiblingState g_state{"TOSKC"};

const tosk::SelectionList kSlcCueDet{"TOSKC:SLCCUEDET", "Seleccione Cuenta", "CUE", "CUE:CUELLAVE"};

// Known by name from the moment the library is loaded.
[[maybe_unused]] const bool g_registered = [] {
  tosk::register_selection(kSlcCueDet);
  return true;
}();
}  // namespace
void INIT(classes::ErrorManager* errors, classes::IniManager* ini) { g_state.init(errors, ini); }
void KILL() { g_state.kill(); }
const suite::SiblingState& state() { return g_state; }
void SLCCUEDET() { tosk::run_selection(kSlcCueDet); }
}  // namespace dara::toskc
