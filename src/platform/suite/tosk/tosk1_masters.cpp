#include "platform/suite/tosk/tosk1_masters.h"

#include "platform/runtime/text.h"
#include "platform/suite/tosk/selection.h"

namespace dara::tosk1 {
namespace {

// A caller that wants the groupings of one kind ("T", transaction types) puts the kind in
// GLO:FILTRADO; any other text there (a report's filter, or nothing) shows every kind.
const tosk::SelectionList kSlcAatg{
    "TOSK1:SLCAATG", "Seleccione Agrupacion", "AAT", "AAT:AATLLAVE",
    {{"AAT:TIPO", "GLO:FILTRADO", [](const Value& v) { return rt::clip(v.to_text()).size() == 1; }}}};

// Known by name from the moment the library is loaded.
[[maybe_unused]] const bool g_registered = [] {
  tosk::register_selection(kSlcAatg);
  return true;
}();

}  // namespace

void SLCAATG() { tosk::run_selection(kSlcAatg); }

}  // namespace dara::tosk1
