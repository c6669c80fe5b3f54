/*
 * Holds six lists of TOSK1 over master tables as constants and runs them on request. A procedure
 * such as SLCBDG only hands its constant to run_selection, which opens the browse and leaves the
 * picked row in the table's buffer. The same constants are registered by name during static
 * initialization, which follows the order of definition, so they must stay above g_registered.
 */
#include "platform/suite/tosk/tosk.h"

#include "platform/suite/tosk/selection.h"

namespace dara::tosk1 {
namespace {

suite::SiblingState g_state{"TOSK1"};

const tosk::SelectionList kSlcBdg{"TOSK1:SLCBDG", "Seleccione Bodega", "BDG", "BDG:BDGLLAVE"};
const tosk::SelectionList kSlcCaig{"TOSK1:SLCCAIG", "Seleccione Periodo de Inventario", "CAI", "CAI:CAILLAVE"};
const tosk::SelectionList kBrwEtn{"TOSK1:BRWETN", "Estantes", "ETN", "ETN:ETNLLAVE"};
const tosk::SelectionList kBrwUni{"TOSK1:BRWUNI", "Unidades de Bodega", "UNI", "UNI:UNILLAVE"};
const tosk::SelectionList kBrwUnc{"TOSK1:BRWUNC", "Unidades Comerciales", "UNC", "UNC:UNCLLAVE"};
const tosk::SelectionList kBrwUep{"TOSK1:BRWUEP", "Unidades de Empaque", "UEP", "UEP:UEPLLAVE"};

// Known by name from the moment the library is loaded.
[[maybe_unused]] const bool g_registered = [] {
  // A new list must be added here too, or find_selection will not know its name.
  for (const auto* list : {&kSlcBdg, &kSlcCaig, &kBrwEtn, &kBrwUni, &kBrwUnc, &kBrwUep}) tosk::register_selection(*list);
  return true;
}();

}  // namespace

void INIT(classes::ErrorManager* errors, classes::IniManager* ini) { g_state.init(errors, ini); }
void KILL() { g_state.kill(); }
const suite::SiblingState& state() { return g_state; }

void SLCBDG() { tosk::run_selection(kSlcBdg); }
void SLCCAIG() { tosk::run_selection(kSlcCaig); }
void BRWETN() { tosk::run_selection(kBrwEtn); }
void BRWUNI() { tosk::run_selection(kBrwUni); }
void BRWUNC() { tosk::run_selection(kBrwUnc); }
void BRWUEP() { tosk::run_selection(kBrwUep); }

}  // namespace dara::tosk1
