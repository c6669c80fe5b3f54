#pragma once
// The selection window of the lookup libraries: a browse over one table in key order, limited to
// the user's company where the table has one. The user picks a row (`pick N`, from 1) or cancels
// (`cancel`, or no answer in the script); the picked row is left in the table's record buffer.
// Protocol: called with PeticionSeleccion (or PeticionSinDerechos) in GLOBALREQUEST; returns with
// RespuestaCompletada and the row in the buffer, or RespuestaCancelada.
#include <string>

namespace dara::tosk {

struct SelectionList {
  std::string procedure;  // "TOSK1:SLCBDG"
  std::string title;      // "Seleccione Bodega"
  std::string table;      // "BDG"
  std::string key;        // the browse's order, "BDG:BDGLLAVE"
};

void run_selection(const SelectionList& list);

}  // namespace dara::tosk
