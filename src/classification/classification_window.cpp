/*
 * Lets the user give the entries of GLO:QCL priorities and ranges, then starts the report. The
 * list window and the form share the queue's single buffer: indicar() loads the chosen entry into
 * it, the form's controls edit it there, and aceptar() writes it back at the position the form was
 * given. Redrawing the list reads every entry through that same buffer, so an entry has to be
 * loaded again before it is used. Values typed or picked for a range pass through lookups, and a
 * new start may pull the end along with it.
 */
#include "classification/classification_window.h"

#include <fmt/format.h>

#include "classification/classification_list.h"
#include "frame/parameters.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"

namespace dara::classification {

using namespace window;
using zb55::GLO_QCL;
using frame::GLO_ARTD;
using frame::GLO_ARTH;
using frame::GLO_BDGD;
using frame::GLO_BDGH;

namespace {

// Clipped first and then fitted to the width, so the columns of a row line up whatever length the
// field is stored with.
std::string padded(const Var& v, size_t width) { return rt::fit_fixed(rt::clip(v.text()), width); }

}  // namespace

VentanaClasificacion::VentanaClasificacion(std::string name, std::vector<std::string> securable,
                                           std::vector<std::string> relations)
    : VentanaReporte(std::move(name), std::move(securable), std::move(relations)) {
  on_accepted("?Button2", [this] { return indicar(); });
  on_accepted("?Button3", [this] { return continuar(); });
}

std::string VentanaClasificacion::fila() {
  return fmt::format("{} | {} | {} | {} | {}", rt::format_picture("@n3", GLO_QCL["CNS"].get()),
                     padded(GLO_QCL["CLASIFICA"], 20), padded(GLO_QCL["DESDE"], 20), padded(GLO_QCL["HASTA"], 20),
                     padded(GLO_QCL["CAMPO"], 40));
}

// Rebuilds the rows from the queue, one per entry and in the same order, so that a row's number is
// also its entry's position. The buffer is overwritten on the way.
void VentanaClasificacion::MuestraLista() {
  int list = control("?LIST1");
  // Taken before the rows are replaced. The selection is kept by number, not by entry, so after a
  // sort the same row may show another entry; with nothing selected it falls to row 1.
  int selected = window().selected_item(list);
  std::vector<std::string> rows;
  for (size_t i = 1; GLO_QCL.get(i); ++i) rows.push_back(fila());
  window().set_items(list, rows);
  window().set_selected_item(list, selected > 0 ? selected : 1);
}

void VentanaClasificacion::opened(Window&) {
  if (int exit = window().find("?Close")) set_cancel_control(exit);
  inicio();
  // The list must be filled before MuestraLista, which draws only what the queue holds at that
  // moment.
  LlenaClasificaciones();
  MuestraLista();
  window().display();
}

Level VentanaClasificacion::indicar() {
  fila_ = window().selected_item(control("?LIST1"));
  // The test for a row below 1 comes before the cast, since a negative number would turn into a
  // huge position. A successful get also loads the buffer that the form edits.
  if (fila_ < 1 || !GLO_QCL.get(static_cast<size_t>(fila_))) return NivelBenigno;
  update();
  Forma();
  reset(false);
  // Sorted before it is drawn, because the next indicar() takes the row number as the queue
  // position.
  OrdenaClasificaciones();
  MuestraLista();
  window().display();
  return NivelBenigno;
}

Level VentanaClasificacion::continuar() {
  update();
  // A refusal returns before GLO:FILTRADO and GLO:ORDEN are touched.
  if (!PuedeContinuar()) return NivelAviso;
  zb55::GLO_FILTRADO.clear();
  zb55::GLO_ORDEN.clear();
  // Called here only to learn whether there is an order column; the result is cleared again below,
  // so ArmaFiltro starts with both texts empty.
  PrimerOrden();
  // An active entry with a blank column brings the notice too. The report is still run after it.
  if (rt::clip(zb55::GLO_ORDEN.text()).empty()) AvisaSinClasificacion();
  zb55::GLO_FILTRADO.clear();
  zb55::GLO_ORDEN.clear();
  PreparaInforme([this] { ArmaFiltro(); });
  LlamaInforme();
  reset(true);
  MuestraLista();
  return NivelBenigno;
}

void VentanaClasificacion::AvisaSinClasificacion() {
  message("No Indico Clasificacion", "Atencion", Icon::Information, Buttons::Ok);
}

// The form loads nothing itself: the buffer must already hold the entry at `position`. The
// handlers pass true for DESDE and false for HASTA, so a change of the start may adjust the end
// but never the reverse.
FormaClasificacion::FormaClasificacion(std::string name, std::string help_id, const Familia& familia,
                                       std::map<std::string, BusquedaForma> lookups, size_t position,
                                       std::vector<std::string> relations)
    : VentanaReporte(std::move(name), {"?QCL:DESDE", "?Button3", "?QCL:HASTA", "?Button4", "?Button2", "?Cancel"},
                     std::move(relations)),
      help_id_(std::move(help_id)),
      familia_(familia),
      lookups_(std::move(lookups)),
      position_(position) {
  on_accepted("?QCL:DESDE", [this] { return entrada(GLO_QCL["DESDE"], true, "?QCL:DESDE"); });
  on_accepted("?QCL:HASTA", [this] { return entrada(GLO_QCL["HASTA"], false, "?QCL:HASTA"); });
  on_accepted("?Button3", [this] { return boton(GLO_QCL["DESDE"], true); });
  on_accepted("?Button4", [this] { return boton(GLO_QCL["HASTA"], false); });
  on_accepted("?Button2", [this] { return aceptar(); });
}

// The controls are bound to the queue's buffer, not to the entry in the list. Cancelling therefore
// leaves the entry as it was, since in this class only aceptar() writes the buffer back.
WindowResource FormaClasificacion::declare() {
  return {"Asignar Clasificacion",
          help_id_,
          {
              label("Clasificacion :"),
              label("?QCL:CLASIFICA", bind(GLO_QCL["CLASIFICA"]), "@s20"),
              prompt("Prioridad"),
              spin("?QCL:CNS", "@n3", bind(GLO_QCL["CNS"])).with_tip("Prioridad"),
              label("?QCL:CAMPO", bind(GLO_QCL["CAMPO"]), "@s40"),
              label("Desde"),
              label("Hasta"),
              entry("?QCL:DESDE", "@s20", bind(GLO_QCL["DESDE"])).with_tip("Desde"),
              button("?Button3", "..."),
              entry("?QCL:HASTA", "@s20", bind(GLO_QCL["HASTA"])).with_tip("Hasta"),
              button("?Button4", "..."),
              button("?Button2", "Aceptar").with_icon("Aceptar.ICO"),
              button("?Cancel", "Cancelar").with_icon("cancelar.ico"),
          }};
}

// Fits the range controls to the entry's label. The family's lists are applied one after another,
// and a later one may close what the first loop opened.
void FormaClasificacion::opened(Window& w) {
  bool sin_rango = es_una_de(familia_.sin_rango_forma, GLO_QCL["CLASIFICA"].text());
  for (const char* equate : {"?QCL:DESDE", "?Button3", "?QCL:HASTA", "?Button4"}) {
    if (sin_rango) w.disable(control(equate));
    else w.enable(control(equate));
  }
  std::string_view label = GLO_QCL["CLASIFICA"].text();
  if (es_una_de(familia_.forma_sin_botones, label))
    for (const char* equate : {"?Button3", "?Button4"}) w.hide(control(equate));
  if (es_una_de(familia_.forma_botones_c, label)) {
    for (const char* equate : {"?Button3", "?Button4"}) w.set_text(control(equate), "C");
    // Has to follow the first loop, which would enable these entries again. With typing closed,
    // the buttons remain the way to set the range.
    for (const char* equate : {"?QCL:DESDE", "?QCL:HASTA"}) w.disable(control(equate));
  }
}

// Keeps the end of the range in step with a new start, by one of two rules the family chooses.
void FormaClasificacion::ajusta_hasta() const {
  if (!familia_.hasta_sube) {
    end_takes_start({{GLO_QCL["HASTA"], GLO_QCL["DESDE"]}});
    return;
  }
  // The end is raised only when it sorts before the start, compared as text: B20 to B10 becomes
  // B20 to B20, an empty end takes the start, and B20 to C stays.
  if (rt::clip(GLO_QCL["HASTA"].text()) < rt::clip(GLO_QCL["DESDE"].text())) GLO_QCL["HASTA"] = GLO_QCL["DESDE"].get();
}

// Picks the lookup by label: none for a calendar label, else the label's own, else the one under
// the empty key. Null means that the value is taken without a lookup. The pointer leads into
// lookups_.
const BusquedaForma* FormaClasificacion::busqueda() const {
  // A calendar's typed day stands as it is.
  if (es_una_de(familia_.forma_calendario, GLO_QCL["CLASIFICA"].text())) return nullptr;
  // The label is clipped and put in upper case, so the keys of lookups_ must be written that way
  // to be found.
  auto found = lookups_.find(rt::upper(rt::clip(GLO_QCL["CLASIFICA"].text())));
  if (found == lookups_.end()) found = lookups_.find("");  // the family's lookup of every other label
  return found == lookups_.end() ? nullptr : &found->second;
}

Level FormaClasificacion::entrada(Var& value, bool fills_end, std::string_view equate) {
  const BusquedaForma* b = busqueda();
  report_frame::Lookup lookup = b ? (*b)(value) : report_frame::Lookup{.variable = value};
  // Replaces a follow-up the family's lookup may have brought, and serves both paths below.
  if (fills_end) lookup.follow_up = [this] { ajusta_hasta(); };
  if (!b) {
    // No table behind the label: the typed value stands.
    update();
    // Unset when HASTA is the field, and calling an empty function would throw.
    if (lookup.follow_up) lookup.follow_up();
    reset(false);
    return NivelBenigno;
  }
  return SeleccionRegistro(lookup, equate);
}

// The button beside a range field: a calendar for calendar labels, otherwise the same choice of
// lookup as entrada(), but run without a typed control to name.
Level FormaClasificacion::boton(Var& value, bool fills_end) {
  if (es_una_de(familia_.forma_calendario, GLO_QCL["CLASIFICA"].text())) {
    update();
    // The field keeps the day as a number written as text, so it is converted for the calendar and
    // the chosen day is converted back.
    value = std::to_string(waf55::O_CALENDAR(static_cast<int32_t>(Value(rt::clip(value.text())).to_int())));
    if (fills_end) ajusta_hasta();
    reset(true);
    return NivelBenigno;
  }
  const BusquedaForma* b = busqueda();
  report_frame::Lookup lookup = b ? (*b)(value) : report_frame::Lookup{.variable = value};
  if (fills_end) lookup.follow_up = [this] { ajusta_hasta(); };
  if (!b) {
    update();
    if (lookup.follow_up) lookup.follow_up();
    reset(true);
    return NivelBenigno;
  }
  return SeleccionRegistroBoton(lookup);
}

Level FormaClasificacion::aceptar() {
  update();
  // Must follow update(), because the buffer is what gets written. The new position is not needed:
  // indicar() sorts and redraws the list after the form.
  EscribeClasificacion(position_);
  set_response(RespuestaCompletada);
  window().post(Event::CloseWindow);
  return NivelBenigno;
}

// Wires the warehouse and article range fields for windows that have them. ?CallLookup and
// ?CallLookup:2 serve the articles, ?CallLookup:3 and ?CallLookup:4 the warehouses.
void VentanaClasificacion::rangos_bodega_articulo() {
  // The numbers 1 and 3 must agree with `.number` in bodega() and articulo(), which is how a
  // lookup names its selection window.
  add_lookup(1, "TOSK1:SLCBDG");
  add_lookup(3, "TOSK1:SLCART");
  on_accepted("?GLO:BDGD", [this] { return SeleccionRegistro(bodega(GLO_BDGD), "?GLO:BDGD"); });
  on_accepted("?CallLookup:3", [this] { return SeleccionRegistroBoton(bodega(GLO_BDGD)); });
  on_accepted("?GLO:BDGH", [this] { return SeleccionRegistro(bodega(GLO_BDGH), "?GLO:BDGH"); });
  on_accepted("?CallLookup:4", [this] { return SeleccionRegistroBoton(bodega(GLO_BDGH)); });
  on_accepted("?GLO:ARTD", [this] { return SeleccionRegistro(articulo(GLO_ARTD, true), "?GLO:ARTD"); });
  on_accepted("?CallLookup", [this] { return SeleccionRegistroBoton(articulo(GLO_ARTD, true)); });
  on_accepted("?GLO:ARTH", [this] { return SeleccionRegistro(articulo(GLO_ARTH, false), "?GLO:ARTH"); });
  on_accepted("?CallLookup:2", [this] { return SeleccionRegistroBoton(articulo(GLO_ARTH, false)); });
}

// A typed code is looked up with the whole key: the user's company (and warehouse, for an article)
// before the code, or a code that exists would never be found.
report_frame::Lookup VentanaClasificacion::bodega(CStringVar& value) {
  return {.variable = value,
          .prime = {{"BDG:COMPANIA", [] { return zb55::GLO_CIAUSR.get(); }}, {"BDG:BODEGA"}},
          .key = "BDG:BDGLLAVE",
          .number = 1,
          .picked = "BDG:BODEGA"};
}

report_frame::Lookup VentanaClasificacion::articulo(CStringVar& value, bool start) {
  // The warehouse part of the key is GLO:BODEGA, not the range's own GLO:BDGD or GLO:BDGH.
  report_frame::Lookup l{.variable = value,
                         .prime = {{"ART:COMPANIA", [] { return zb55::GLO_CIAUSR.get(); }},
                                   {"ART:BODEGA", [] { return zb55::GLO_BODEGA.get(); }},
                                   {"ART:ARTICULO"}},
                         .key = "ART:ARTLLAVE",
                         .number = 3,
                         .picked = "ART:ARTICULO"};
  // Only the start moves the other end: with start "b2" and end "B1" the end becomes "b2", while
  // start "a1" leaves an end of "A1" alone.
  if (start)
    l.follow_up = [this] {
      // Compared as the server compares codes: letter case and trailing blanks ignored.
      if (rt::upper(rt::clip(GLO_ARTH.text())) < rt::upper(rt::clip(GLO_ARTD.text()))) GLO_ARTH = GLO_ARTD.get();
      // Shows the end at once, as the lookup ran for another control.
      window().display();
    };
  return l;
}

}  // namespace dara::classification
