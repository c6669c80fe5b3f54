#pragma once
// The selection lists of the requests: a window with one list over a table, a sheet of tabs that
// chooses the list's order, a select button, an exit button and a help button. A list is a table
// of data (ListaSeleccionDef); VentanaSeleccion is the one window that shows any of them.
//
// The list shows the rows its filter keeps, in the order of the current tab (tab 2 gives order 1,
// tab 3 order 2, any other order 3), each row's own lookups done first. The user picks a row
// (`pick N`: the Nth row shown; or a row chosen in the list and "&Seleccionar"), or
// leaves with "Salir" (`accept ?Close`) or `cancel`. Typing into the list (`set ?Browse:1 C`) is
// its step locator: the selection moves to the first row whose locator field begins with the
// typed text, or else to the nearest row after it in the order (any letter case); a picked row stays in the table's buffer
// (and the buffers the row's lookups filled), a list left without a pick gives them back as it
// found them. The select button shows only when the list was opened with PeticionSeleccion. A
// double-click on a row picks it. The window's design places the sheet's tabs above the list and
// the buttons below; its resizer moves and resizes every control with the window, which is never
// made smaller than the design (`resize W H`).
// A list whose answer the script does not give is cancelled, as a message box takes its default.
//
// Protocol: GLOBALREQUEST PeticionSeleccion on entry; GLOBALRESPONSE RespuestaCompletada with the
// row in the buffer, else RespuestaCancelada.
// Trace: "selection" when the list opens (procedure, request, order, the first rows, whether more
// follow), "selection.sort" with the same when a tab changes the order; "selection.close"
// (procedure, response, the row picked or 0); "selection.locate" (procedure, the text, the row).
#include <functional>
#include <string>
#include <vector>

#include "platform/data/record.h"
#include "platform/runtime/text.h"
#include "platform/runtime/value.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::dispatch {

// A column of the list: its heading, its width in dialog units, its picture ("@s20", "@d6.") and
// the field it shows ("PAF:BODEGA").
struct ColumnaLista {
  std::string heading;
  int width = 0;
  std::string picture;
  std::string field;
  std::function<Value()> value = {};   // a value that is no field (a local variable), shown instead
};

// A second list under the first (the lines of the row highlighted above): its rows are those of
// `table` that the declared relation from the first list's table links to the highlighted row,
// read in the order of `key`, with `joined` tables fetched by their keys (left out when missing),
// and follow the highlight. The value picked is always the first list's row.
struct ListaRelacionadaDef {
  std::string table;                   // "MVM"
  std::string key;                     // its one sort order, "MVM:MVMLLAVE"
  std::string locator;                 // the step locator field
  std::vector<std::pair<std::string, std::string>> joined;  // {"TRA", "TRA:TRALLAVE"}
  std::string tab;                     // the lower sheet's one tab, "Por Articulo"
  std::vector<ColumnaLista> columns;
  std::function<bool()> keeps;         // whether the line in the buffer is listed
};

struct ListaSeleccionDef {
  std::string name;                    // "SlcPAF": the procedure is "Dara4:SlcPAF"
  std::string title;                   // "Seleccionar  Nro Guia"
  std::string help_id;                 // "Dara4:SlcPAF"
  std::string table;                   // the list's table, "PAF"
  std::vector<std::string> tabs;       // the tabs' texts, in order; the list opens on the first
  std::vector<std::string> orders;     // the sort orders 1, 2, 3 (keys of the table)
  std::vector<std::string> locators;   // each order's step locator field ("PAF:COMPANIA")
  std::vector<ColumnaLista> columns;
  std::function<bool()> keeps;         // VALIDATERECORD: whether the row in the buffer is listed
  std::function<void()> fill = {};     // SETQUEUERECORD: the row's own lookups, before its columns
  std::vector<std::string> tables;     // opened with their relations, the list's table first
  // Names the list binds for expressions while it runs ("loc:estado").
  std::vector<std::pair<std::string, std::function<Value()>>> names = {};
  // A list of a single order (orders and locators of one each), its tab on an upper sheet of its
  // own, and the lines of its highlighted row in a second list below it.
  std::string list_tab = {};           // "Movimiento"
  const ListaRelacionadaDef* related = nullptr;
  std::string list_equate = "?Browse:1";
  std::string select_equate = "?Select:2";
};

// The row a step locator moves to among rows whose locator fields are `fields`, in the list's
// order: the first that begins with `typed` or, when none does, the first after it, without regard
// to letter case; 0 when every row is before it (the selection stays).
inline int locate_row(const std::vector<std::string>& fields, std::string_view typed) {
  std::string key = rt::upper(typed);
  for (size_t i = 0; i < fields.size(); ++i) {
    std::string f = rt::upper(fields[i]);
    if (f.compare(0, key.size(), key) == 0 || f > key) return static_cast<int>(i + 1);
  }
  return 0;
}

// The sort order a tab gives (RESETSORT): tab 2 order 1, tab 3 order 2, any other order 3.
inline int order_of_tab(int tab) { return tab == 2 ? 1 : tab == 3 ? 2 : 3; }


// Runs the list (the body of its procedure).
void run_selection_list(const ListaSeleccionDef& list);

// The filter of the request lists: a request listed is not cancelled (TRAMITE 3) and is of the
// user's warehouse and company, the request in this thread's PAF buffer (texts compared as they
// stand, trailing blanks ignored).
inline bool request_listed() {
  const data::Record& paf = data::buffer("PAF");
  if (rt::clip(paf.text("TRAMITE")) == "3") return false;
  if (rt::clip(paf.text("BODEGA")) != rt::clip(zb55::GLO_BODEGA.text())) return false;
  return rt::clip(paf.text("COMPANIA")) == rt::clip(zb55::GLO_CIAUSR.text());
}

}  // namespace dara::dispatch
