#pragma once
// VentanaReporte: a launch window. ASK sets the window's defaults and shows or hides its range
// controls (MuestraRango) before the event loop; TAKEACCEPTED checks the parameters, builds the
// filter and order texts (ArmaFiltro) and runs the report on the window's thread (PasoParametros).
// The frame gives every launch window its lookups (SeleccionRegistro) and calendar buttons.
//
//   WinRptAATWindow() : VentanaReporte("WinRptAAT", resource(), securable, {"AAI", "AAT"}) {
//     on_accepted("?glo:agrupacion", [this] { return SeleccionRegistro(desde_lookup(), "?glo:agrupacion"); });
//     on_accepted("?CallLookup", [this] { return SeleccionRegistroBoton(desde_lookup()); });
//     on_accepted("?Button2", [this] { return reporte(); });
//   }
//   Lookup desde_lookup() {
//     return {.variable = GLO_AGRUPACION, .prime = {{"AAT:AGRUPACION"}}, .key = "AAT:AATLLAVE",
//             .number = 1, .picked = "AAT:AGRUPACION",
//             .follow_up = [] { end_takes_start({{GLO_AGRUPACION_FIN, GLO_AGRUPACION}}); }};
//   }
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/variable.h"
#include "report_frame/secure_window.h"

namespace dara::report_frame {

// A key field primed before a lookup's fetch: with `value`, or with the entry's value when none.
struct KeyField {
  std::string field;  // "AAT:AGRUPACION"
  std::function<Value()> value = {};
};

// How an entry bound to a code, and its "..." button, look the code up.
struct Lookup {
  Var& variable;                         // the entry's variable
  std::vector<KeyField> prime;           // the key's fields primed before the fetch, in order
  std::string key;                       // the key fetched by, "AAT:AATLLAVE"
  int number = 0;                        // the window's lookup, run with RUN(number, PeticionSeleccion)
  std::string picked;                    // the picked row's field copied into the variable
  std::function<void()> follow_up = {};  // the window's own follow-up, after the refresh
  // The exceptions of some windows:
  bool empty_too = false;                // an empty entry is looked up too
  std::function<void()> selection = {};  // called directly instead of RUN: GLOBALREQUEST :=
                                         // PeticionSeleccion, outside the rights rule
};

class VentanaReporte : public VentanaSegura {
 public:
  using VentanaSegura::VentanaSegura;

  void ask() override;

 protected:
  virtual void defaults() {}
  virtual void MuestraRango() {}
  // Accepting that control (the range's check box or list) shows or hides the range.
  void range_shown_by(std::string equate);
  // Leaves the order and filter texts the report reads (GLO:ORDEN, GLO:FILTRADO).
  virtual void ArmaFiltro() {}

  // PasoParametros: the order and filter built, the report run on the window's thread, the
  // window shown again as the report left its variables.
  window::Level PasoParametros(const std::function<void()>& report);
  // The filter text of a range: `field` (a view-language expression) from `from` to `to`, both
  // clipped and written as literals.
  static std::string range_filter(std::string_view field, const Var& from, const Var& to);

  // SeleccionRegistro, entry form (`entry` was accepted): a value typed (or any value, when the
  // entry is required) is fetched by the key with the key fields primed; not found, the selection
  // list opens and a picked row's field becomes the entry's value, while a cancelled list puts the
  // focus back on the entry, keeps what was typed and returns NivelAviso. Then the window is
  // refreshed and the follow-up runs.
  window::Level SeleccionRegistro(const Lookup& lookup, int entry);
  window::Level SeleccionRegistro(const Lookup& lookup, std::string_view entry) {
    return SeleccionRegistro(lookup, control(entry));
  }
  // SeleccionRegistro, button form (the entry's "..." button): the variables are updated, the key
  // fields primed and the list opened; a picked row's field becomes the entry's value; the window
  // is refreshed (forced) and the follow-up runs.
  window::Level SeleccionRegistroBoton(const Lookup& lookup);
  // A calendar button: the date variable takes the date picked in the calendar (O_CALENDAR). A
  // start's button, given its `end`, fills a blank end with the start (end_takes_start) before
  // the window shows them.
  window::Level BotonCalendario(Var& date, Var* end = nullptr);

  // A range whose end was left blank takes its start: each end takes its start when the first end
  // is blank (a bound of several variables, such as a year and a month, moves whole).
  static void end_takes_start(std::initializer_list<std::pair<Var&, const Var&>> ends);
  // A failed check of the parameters: its message box (with the information icon unless the
  // window gives another), the focus on `focus`, no report; NivelAviso.
  window::Level refuse(std::string_view text, std::string_view caption, std::string_view focus,
                       window::Icon icon = window::Icon::Information);

 private:
  window::Response open_list(const Lookup& lookup);
  void prime(const Lookup& lookup);
  void take_picked(const Lookup& lookup);
};

}  // namespace dara::report_frame
