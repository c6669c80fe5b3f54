#pragma once
// The suite's lookup libraries: selection lists over master tables. Each selection procedure is
// called with PeticionSeleccion (or PeticionSinDerechos) in GLOBALREQUEST and returns with
// RespuestaCompletada and the picked row in its table's record buffer, or another response.
// Every list is also registered by its full name ("TOSK1:BRWUNI", tosk/selection.h), so windows
// and tests can call it by name; lists come as their tables join the schema.
#include <string>
#include <string_view>

#include "platform/suite/sibling.h"

namespace dara::tosk0 {
void INIT(classes::ErrorManager* errors, classes::IniManager* ini);
void KILL();
const suite::SiblingState& state();
void BRWGRA();   // article groups (GRA)
void BRWASBG();  // article sub-groups (ASBG)
void SLCDTS();   // codes of the shared code table named in GLO:INDICE (DTS)
void SLCDTX();   // codes of the code table named in GLO:INDICE, for the user's company (DTX)
}  // namespace dara::tosk0

namespace dara::tosk1 {
void INIT(classes::ErrorManager* errors, classes::IniManager* ini);
void KILL();
const suite::SiblingState& state();
void SLCBDG();   // warehouses (BDG)
void SLCCAIG();  // inventory calendar periods (CAI)
void BRWETN();   // shelves (ETN)
void BRWUNI();   // warehouse units (UNI)
void BRWUNC();   // commercial units (UNC)
void BRWUEP();   // packing units (UEP)
}  // namespace dara::tosk1

namespace dara::toskc {
void INIT(classes::ErrorManager* errors, classes::IniManager* ini);
void KILL();
const suite::SiblingState& state();
void SLCCUEDET();  // accounts of the user's company (CUE)
}  // namespace dara::toskc
