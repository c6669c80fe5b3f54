#pragma once
// The selection window of the lookup libraries: a browse over one table in key order, limited to
// the user's company where the table has one. The user picks a row (`pick N`, from 1; or chooses
// a row of the list and presses "Seleccionar") or cancels (`cancel`, "Cancelar", or the script
// running out); the picked row is left in the table's record buffer, and a cancelled list leaves
// the buffer as it found it. A list whose answer the script does not give (its next line is for
// someone else) is cancelled, as a message box takes its default button.
// Protocol: called with PeticionSeleccion (or PeticionSinDerechos) in GLOBALREQUEST; returns with
// RespuestaCompletada and the row in the buffer, or RespuestaCancelada.
// Trace: "selection" when it opens (procedure, request, the first rows shown, whether more
// follow) and "selection.close" (procedure, response, the row picked or 0).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace dara::tosk {

// A field of the list's table held to a context variable's value, read when the list opens.
struct SelectionRange {
  std::string field;     // "DTS:INDICE"
  std::string variable;  // "GLO:INDICE"
  // When set, the range holds only while this accepts the variable's value; otherwise always.
  std::function<bool(const Value&)> applies = {};
};

struct SelectionList {
  std::string procedure;  // "TOSK1:SLCBDG"
  std::string title;      // "Seleccione Bodega"
  std::string table;      // "BDG"
  std::string key;        // the browse's order, "BDG:BDGLLAVE"
  // Besides the company: the rows shown are those whose fields equal these variables (the codes
  // of one code table); the rows do not show these fields.
  std::vector<SelectionRange> ranges = {};
  // The field shown after the key's, where the table names its rows otherwise (PRO:NOMBRE).
  std::string description = "DESCRIPCION";
};

// The rows the list shows at once (and the trace records).
inline constexpr int kRowsShown = 10;

void run_selection(const SelectionList& list);

// Selection procedures by name ("TOSK1:BRWUNI"), so windows and tests can call them by name.
// Registering a name again replaces its procedure.
void register_selection(const SelectionList& list);
void register_selection(std::string_view name, std::function<void()> procedure);
// The procedure registered under `name` (any letter case); an empty function when none is.
std::function<void()> find_selection(std::string_view name);
// Runs it; false (and nothing run) when no procedure has that name.
bool call_selection(std::string_view name);
// Every registered name, in registration order.
std::vector<std::string> selection_names();

}  // namespace dara::tosk
