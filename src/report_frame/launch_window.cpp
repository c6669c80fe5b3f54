/*
 * Runs the window that asks for a report's parameters, from its defaults to the launch. A typed
 * code is primed into the fields of its lookup and fetched by key; when no row answers, a
 * selection list opens, and a completed choice is copied from the buffer into the variable. The
 * lookup button goes straight to that list. Both routes share the same helpers and end in the
 * lookup's follow-up.
 */
#include "report_frame/launch_window.h"

#include <stdexcept>

#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/runtime/text.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "platform/window/request.h"
#include "report_frame/fields.h"
#include "report_frame/statements.h"

namespace dara::report_frame {

using namespace window;

namespace {

// "UNI:UNILLAVE" gives "UNI"; a key without a colon comes back whole.
std::string table_of(const std::string& key) { return key.substr(0, key.find(':')); }

}  // namespace

void VentanaReporte::ask() {
  defaults();
  MuestraRango();
  enforce_security();
  reset(true);
  classes::WindowManager::ask();
}

void VentanaReporte::prime(const Lookup& lookup) {
  for (const KeyField& k : lookup.prime) data::FieldRef::of(k.field).set(k.value ? k.value() : lookup.variable.get());
}

Response VentanaReporte::open_list(const Lookup& lookup) {
  // The callback takes no arguments and returns nothing, so the request is set before it and the
  // response read after it, both through the globals.
  if (lookup.selection) {
    global_request() = PeticionSeleccion;
    lookup.selection();
    return global_response();
  }
  return run(lookup.number, PeticionSeleccion);
}

void VentanaReporte::take_picked(const Lookup& lookup) {
  if (!lookup.picked.empty()) lookup.variable = data::FieldRef::of(lookup.picked).get();
}

Level VentanaReporte::SeleccionRegistro(const Lookup& lookup, int entry) {
  // A blank optional entry skips the fetch and the list, yet still reaches the resets and the
  // follow-up below.
  if (lookup.empty_too || window().control(entry).flags.required || !blank(lookup.variable)) {
    prime(lookup);
    data::File& file = data::file(table_of(lookup.key));
    data::Read read = file.fetch(lookup.key);
    // A file the window did not open or a lost database is no "not found".
    if (read.failed()) throw std::runtime_error(procedure() + ": " + file.error_text());
    if (!read.row()) {
      // Leaving the list without a choice keeps the variable as typed, returns to the entry and
      // skips the follow-up.
      if (open_list(lookup) != RespuestaCompletada) {
        window().select(entry);
        return NivelAviso;
      }
      take_picked(lookup);
    }
  }
  reset(false);
  if (lookup.follow_up) {
    lookup.follow_up();
    reset(false);
  }
  return NivelBenigno;
}

Level VentanaReporte::SeleccionRegistroBoton(const Lookup& lookup) {
  update();
  prime(lookup);
  if (open_list(lookup) == RespuestaCompletada) take_picked(lookup);
  reset(true);
  if (lookup.follow_up) {
    lookup.follow_up();
    reset(true);
  }
  return NivelBenigno;
}

Level VentanaReporte::BotonCalendario(Var& date, Var* end) {
  update();
  date = waf55::O_CALENDAR(static_cast<int32_t>(date.integer()));
  // The date was assigned above, so the end receives the newly chosen one.
  if (end) end_takes_start({{*end, date}});
  window().display();
  return NivelBenigno;
}

void VentanaReporte::range_shown_by(std::string equate) {
  on_accepted(std::move(equate), [this] {
    MuestraRango();
    return NivelBenigno;
  });
}

Level VentanaReporte::PasoParametros(const std::function<void()>& report) {
  ArmaFiltro();
  report();
  reset(true);
  return NivelBenigno;
}

std::string VentanaReporte::range_filter(std::string_view field, const Var& from, const Var& to) {
  // Both bounds are inclusive, and a blank bound is still compared.
  std::string f(field);
  return f + " >= " + lit(from) + " AND " + f + " <= " + lit(to);
}

void VentanaReporte::end_takes_start(std::initializer_list<std::pair<Var&, const Var&>> ends) {
  // The first end decides for all: if it is filled nothing is copied, if blank every end is
  // overwritten, even a filled one.
  if (ends.size() == 0 || !blank(ends.begin()->first)) return;
  for (const auto& [end, start] : ends) end = start.get();
}

Level VentanaReporte::refuse(std::string_view text, std::string_view caption, std::string_view focus, Icon icon) {
  message(text, caption, icon, Buttons::Ok);
  window().select(control(focus));
  return NivelAviso;
}

}  // namespace dara::report_frame
