#include "platform/suite/tosk/tosk1_issues.h"

#include "platform/suite/tosk/selection.h"

namespace dara::tosk1 {
namespace {

const tosk::SelectionList kSlcArt{"TOSK1:SLCART", "Seleccione Articulo", "ART", "ART:ARTLLAVE"};
const tosk::SelectionList kBrwGsi{"TOSK1:BRWGSI", "Clases de Articulo", "GSI", "GSI:GSILLAVE"};

// Known by name from the moment the library is loaded.
[[maybe_unused]] const bool g_registered = [] {
  for (const auto* list : {&kSlcArt, &kBrwGsi}) tosk::register_selection(*list);
  return true;
}();

}  // namespace

void SLCART() { tosk::run_selection(kSlcArt); }
void BRWGSI() { tosk::run_selection(kBrwGsi); }

}  // namespace dara::tosk1
