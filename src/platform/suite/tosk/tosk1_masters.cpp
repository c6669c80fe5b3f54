#include "platform/suite/tosk/tosk1_masters.h"

#include "platform/suite/tosk/selection.h"

namespace dara::tosk1 {
namespace {

const tosk::SelectionList kSlcAatg{"TOSK1:SLCAATG", "Seleccione Agrupacion", "AAT", "AAT:AATLLAVE"};

// Known by name from the moment the library is loaded.
[[maybe_unused]] const bool g_registered = [] {
  tosk::register_selection(kSlcAatg);
  return true;
}();

}  // namespace

void SLCAATG() { tosk::run_selection(kSlcAatg); }

}  // namespace dara::tosk1
