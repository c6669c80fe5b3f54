#pragma once
// The suite's lookup libraries: selection lists over master tables. Each selection procedure is
// called with PeticionSeleccion (or PeticionSinDerechos) in GLOBALREQUEST and returns with
// RespuestaCompletada and the picked row in its table's record buffer, or another response.
#include <string>
#include <string_view>

#include "suite/sibling.h"

namespace dara::tosk0 {
void INIT(classes::ErrorManager* errors, classes::IniManager* ini);
void KILL();
const suite::SiblingState& state();
}  // namespace dara::tosk0

namespace dara::tosk1 {
void INIT(classes::ErrorManager* errors, classes::IniManager* ini);
void KILL();
const suite::SiblingState& state();
void SLCBDG();  // warehouses
}  // namespace dara::tosk1

namespace dara::toskc {
void INIT(classes::ErrorManager* errors, classes::IniManager* ini);
void KILL();
const suite::SiblingState& state();
}  // namespace dara::toskc
