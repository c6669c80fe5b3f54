#include "platform/suite/tosk/tosk1_subsystems.h"

#include "platform/suite/tosk/selection.h"

namespace dara::tosk1 {
namespace {

const tosk::SelectionList kSlcTra{"TOSK1:SLCTRA", "Seleccione Transaccion", "TRA", "TRA:TRALLAVE"};
const tosk::SelectionList kSlcPro{"TOSK1:SLCPRO", "Seleccione Tercero", "PRO", "PRO:PROLLAVE", {}, "NOMBRE"};
// A list's number and its code as text.
const tosk::SelectionList kBrwLip{"TOSK1:BRWLIP", "Listas de Precios", "LIP", "LIP:LIPLLAVE0", {}, "CODIGO"};

// Known by name from the moment the library is loaded.
[[maybe_unused]] const bool g_registered = [] {
  for (const auto* list : {&kSlcTra, &kSlcPro, &kBrwLip}) tosk::register_selection(*list);
  return true;
}();

}  // namespace

void SLCTRA() { tosk::run_selection(kSlcTra); }
void SLCPRO() { tosk::run_selection(kSlcPro); }
void BRWLIP() { tosk::run_selection(kBrwLip); }

}  // namespace dara::tosk1
