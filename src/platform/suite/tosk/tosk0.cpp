#include "platform/suite/tosk/tosk.h"

#include "platform/suite/tosk/selection.h"

namespace dara::tosk0 {
namespace {

suite::SiblingState g_state{"TOSK0"};

const tosk::SelectionList kBrwGra{"TOSK0:BRWGRA", "Grupos de Articulo", "GRA", "GRA:GRALLAVE"};
const tosk::SelectionList kBrwAsbg{"TOSK0:BRWASBG", "SubGrupos de Articulo", "ASBG", "ASBG:ASBGLLAVE"};
// The codes of the code table named in GLO:INDICE: shared by every company, or the user's company's.
const tosk::SelectionList kSlcDts{"TOSK0:SLCDTS", "Seleccione Codigo", "DTS", "DTS:DTSLLAVE",
                                  {{"DTS:INDICE", "GLO:INDICE"}}};
const tosk::SelectionList kSlcDtx{"TOSK0:SLCDTX", "Seleccione Codigo", "DTX", "DTX:DTXLLAVE",
                                  {{"DTX:INDICE", "GLO:INDICE"}}};

// Known by name from the moment the library is loaded.
[[maybe_unused]] const bool g_registered = [] {
  for (const auto* list : {&kBrwGra, &kBrwAsbg, &kSlcDts, &kSlcDtx}) tosk::register_selection(*list);
  return true;
}();

}  // namespace

void INIT(classes::ErrorManager* errors, classes::IniManager* ini) { g_state.init(errors, ini); }
void KILL() { g_state.kill(); }
const suite::SiblingState& state() { return g_state; }

void BRWGRA() { tosk::run_selection(kBrwGra); }
void BRWASBG() { tosk::run_selection(kBrwAsbg); }
void SLCDTS() { tosk::run_selection(kSlcDts); }
void SLCDTX() { tosk::run_selection(kSlcDtx); }

}  // namespace dara::tosk0
