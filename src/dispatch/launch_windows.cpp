// The launch windows of the request documents: the guide-number or date window (WinRptGuias,
// WinRptTornaGuia) and the dispatch report's window (WinRptDespacho).
#include "dispatch/launch_windows.h"

#include "dispatch/procedures.h"
#include "frame/parameters.h"
#include "platform/runtime/text.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "report_frame/fields.h"
#include "report_frame/launch_window.h"
#include "report_frame/procedure.h"

namespace dara::dispatch {

using namespace frame;
using namespace window;
using report_frame::blank;

namespace {

// "Reporte" without its values: the message, the focus back on the button.
class VentanaGuias : public report_frame::VentanaReporte {
 public:
  // Holds def by reference for as long as the window lives, so a def passed in must outlive it.
  // The base class is built before def_ is bound, which is why its arguments read def and not
  // def_.
  explicit VentanaGuias(const VentanaGuiasDef& def)
      : VentanaReporte(def.name,
                       {"?Glo:F_D", "?glo:desde", "?glo:hasta", "?Button5", "?Glo:F_H", "?Button4", "?Button2", "?Cancel"},
                       def.files),
        def_(def) {
    // Lookups are numbered from 1 and share one list; guide_lookup asks for number 1 whichever
    // entry or button calls it.
    for (int n = 1; n <= def_.lookups; ++n) add_lookup(n, def_.list);
    range_shown_by("?GLO:CLASIFICA");
    on_accepted("?GLO:F_D", [this] {
      // The flag picks which date is tested, while the assignment is the same either way. With it
      // off, an end date still at 0 takes the start and an end already set is kept. With it on,
      // the end changes only when the start is 0, so it becomes 0 too.
      if (def_.zero_start_clears_end ? GLO_F_D.integer() == 0 : GLO_F_H.integer() == 0) GLO_F_H = GLO_F_D.get();
      window().display();
      return NivelBenigno;
    });
    // In the date mode an accepted guide entry is left alone and returns NivelBenigno, so no
    // lookup runs on text that the date range does not use.
    on_accepted("?GLO:DESDE", [this] { return by_number() ? SeleccionRegistro(guide_lookup(GLO_DESDE, true), "?GLO:DESDE") : NivelBenigno; });
    on_accepted("?GLO:HASTA", [this] { return by_number() ? SeleccionRegistro(guide_lookup(GLO_HASTA, false), "?GLO:HASTA") : NivelBenigno; });
    // ?BUTTON4 serves the start of the range and ?BUTTON5 the end, the reverse of what their
    // numbers suggest; the last argument, true for the start, must agree with the date and guide
    // variables beside it.
    on_accepted("?BUTTON4", [this] { return range_button(GLO_F_D, "?GLO:F_D", "?GLO:DESDE", GLO_DESDE, true); });
    on_accepted("?BUTTON5", [this] { return range_button(GLO_F_H, "?GLO:F_H", "?GLO:HASTA", GLO_HASTA, false); });
    on_accepted("?BUTTON2", [this] { return reporte(); });
  }

 private:
  WindowResource declare() override {
    return {def_.title,
            "Dara4:" + def_.name,
            {
                prompt("Clasificacion :", "?GLO:CLASIFICA:PROMPT"),
                drop_list("?GLO:CLASIFICA", modes(), bind(GLO_CLASIFICA))
                    .with_tip("Clasificacion"),
                label("Desde :", "?STRING1"),
                label("Hasta :", "?STRING2"),
                entry("?GLO:F_D", "@d5.", bind(GLO_F_D)),
                entry("?GLO:DESDE", "@s20", bind(GLO_DESDE)).with_tip("Desde").stands_with("?GLO:F_D"),
                entry("?GLO:HASTA", "@s20", bind(GLO_HASTA)).with_tip("Hasta"),
                button("?BUTTON5", "...").stands_with("?GLO:HASTA"),
                entry("?GLO:F_H", "@d5.", bind(GLO_F_H)).stands_with("?GLO:HASTA"),
                button("?BUTTON4", "...").stands_with("?GLO:F_D"),
                button("?BUTTON2", "Reporte"),
                button("?CANCEL", "Salir").with_icon("Exits.ico"),
            }};
  }

  // Joins the choices with "|", giving "Nro de Guia|Fecha" when there are no further text modes.
  // The same texts are compared in picked() and MuestraRango(), so a mode's wording is also its
  // key.
  std::string modes() const {
    std::string choices = def_.mode_by_number + "|" + def_.mode_by_date;
    for (const ModoTexto& m : def_.more_text_modes) choices += "|" + m.mode;
    return choices;
  }

  // The field the entries of the current text mode take back; null in the date mode (or any
  // other that is no text mode).
  const std::string* picked() const {
    // Clipped before the comparison, because blanks after the text would keep it from equalling a
    // mode name.
    std::string mode = rt::clip(GLO_CLASIFICA.text());
    // The pointer returned leads into def_, not to a copy, so it stays good only while the
    // definition does.
    if (mode == def_.mode_by_number) return &def_.picked;
    for (const ModoTexto& m : def_.more_text_modes)
      if (mode == m.mode) return &m.picked;
    return nullptr;
  }
  // True for the guide number mode and for each of more_text_modes alike, so one test covers every
  // mode that uses the text entries.
  bool by_number() const { return picked() != nullptr; }

  // Starts in the guide number mode with both ranges empty. Zero dates and blank texts are the
  // values reporte() refuses, so a report needs a range filled in first.
  void defaults() override {
    GLO_CLASIFICA = def_.mode_by_number;
    GLO_F_D = 0;
    GLO_F_H = 0;
    GLO_DESDE = "";
    GLO_HASTA = "";
  }

  // The guide entries in the guide mode, the date entries in the date mode; the values stay.
  void MuestraRango() override {
    // Tests for the date mode alone: a mode text that matches nothing shows the guide entries,
    // although by_number() is false for it.
    bool dates = rt::clip(GLO_CLASIFICA.text()) == def_.mode_by_date;
    for (const char* e : {"?GLO:F_D", "?GLO:F_H"}) dates ? window().unhide(control(e)) : window().hide(control(e));
    for (const char* e : {"?GLO:DESDE", "?GLO:HASTA"}) dates ? window().hide(control(e)) : window().unhide(control(e));
    window().display();
  }

  // A typed guide number is looked up as a request consecutive (PAF:CNSPAF by PAF:PAFLLAVE, or the
  // window's own key); not found, the list; the start of the range fills an empty end.
  report_frame::Lookup guide_lookup(CStringVar& value, bool start) {
    // Without a text mode picked() gives null, and the definition's main field is used so that the
    // lookup still has one to take back.
    const std::string* field = picked();
    report_frame::Lookup lookup{.variable = value, .prime = def_.prime, .key = def_.key, .number = 1,
                                .picked = field ? *field : def_.picked};
    // Set for the start alone, so choosing the end never alters the start. The lambda captures the
    // window and not the local lookup, which is gone by the time a follow-up could run.
    if (start) lookup.follow_up = [this] {
      end_takes_start({{GLO_HASTA, GLO_DESDE}});
      window().display();
    };
    return lookup;
  }

  // The "..." button of an end of the range: the calendar in the date mode, else the list.
  Level range_button(LongVar& date, const char* date_entry, const char* guide_entry, CStringVar& guide, bool start) {
    // Runs before the mode is read, since the mode decides both which entry is shown and whether a
    // calendar or the list opens.
    update();
    if (rt::clip(GLO_CLASIFICA.text()) == def_.mode_by_date) {
      window().hide(control(guide_entry));
      window().unhide(control(date_entry));
      // The end date is handed over only from the start's button; the end's own button passes
      // null, so its calendar is given no second date.
      return BotonCalendario(date, start ? &GLO_F_H : nullptr);
    }
    window().unhide(control(guide_entry));
    window().hide(control(date_entry));
    return SeleccionRegistroBoton(guide_lookup(guide, start));
  }

  // Both ends of the range must be filled in for the current mode; otherwise the window refuses
  // and the report step is not reached.
  Level reporte() {
    update();
    // In "Fecha" with a start date set and the end at 0 the result is false, even if both guide
    // entries hold text left from the other mode. In a text mode the dates are ignored in the same
    // way.
    bool ready = by_number() ? !blank(GLO_DESDE) && !blank(GLO_HASTA) : GLO_F_D.integer() > 0 && GLO_F_H.integer() > 0;
    if (!ready) return refuse("Debe Indicar Campos de Pantalla ", "", "?BUTTON2", Icon::Exclamation);
    return PasoParametros(def_.report);
  }

  // A reference, not a copy: guias() and torna_guia() meet this by returning statics.
  const VentanaGuiasDef& def_;
};

// Has no modes: a distributor and a date range are both required, so the entries are never swapped
// as in the guide window.
class VentanaDespacho : public report_frame::VentanaReporte {
 public:
  VentanaDespacho()
      : VentanaReporte("WinRptDespacho",
                       {"?Button7", "?GLO:DISTRIBUIDOR", "?Glo:F_D", "?Button5", "?Glo:F_H", "?Button6", "?Button2", "?Cancel"},
                       {"PAF", "WAD"}) {
    // Two numbers are registered for the same list, while distributor_lookup() uses number 1 for
    // the button and the entry alike.
    add_lookup(1, SlcDistribuidor);
    add_lookup(2, SlcDistribuidor);
    on_accepted("?BUTTON7", [this] { return SeleccionRegistroBoton(distributor_lookup()); });
    on_accepted("?GLO:DISTRIBUIDOR", [this] { return SeleccionRegistro(distributor_lookup(), "?GLO:DISTRIBUIDOR"); });
    on_accepted("?BUTTON5", [this] { return BotonCalendario(GLO_F_D, &GLO_F_H); });
    on_accepted("?BUTTON6", [this] { return BotonCalendario(GLO_F_H); });
    on_accepted("?BUTTON2", [this] {
      update();
      // One missing value is enough to refuse: a distributor with a start date but an end of 0
      // gets the message.
      if (blank(GLO_DISTRIBUIDOR) || GLO_F_D.integer() <= 0 || GLO_F_H.integer() <= 0)
        return refuse("Debe Indicar Campos de Pantalla ", "", "?BUTTON2", Icon::Exclamation);
      return PasoParametros(RptDespacho);
    });
  }

 private:
  WindowResource declare() override {
    return {"Informe de Despachos",
            "Dara4:WinRptDespacho",
            {
                button("?BUTTON7", "..."),
                prompt("Distribuidor :", "?PROMPT1"),
                entry("?GLO:DISTRIBUIDOR", "@s20", bind(GLO_DISTRIBUIDOR)),
                group("Seleccione Fechas", "?GROUP1"),
                label("Desde :", "?STRING1"),
                label("Hasta :", "?STRING2"),
                entry("?GLO:F_D", "@d6.", bind(GLO_F_D)),
                button("?BUTTON5", "C"),
                entry("?GLO:F_H", "@d6.", bind(GLO_F_H)),
                button("?BUTTON6", "C"),
                button("?BUTTON2", "Reporte"),
                button("?CANCEL", "Salir").with_icon("Exits.ico"),
            }};
  }

  // Leaves each of the three values in the state that ?BUTTON2 refuses.
  void defaults() override {
    GLO_DISTRIBUIDOR = "";
    GLO_F_D = 0;
    GLO_F_H = 0;
  }

  // The typed tax id is looked up as a request consecutive, as the window always did; the list
  // gives back the picked request's tax id.
  report_frame::Lookup distributor_lookup() {
    // Carries no follow-up, unlike the guide lookup, because a single distributor has no end of a
    // range to fill.
    return {.variable = GLO_DISTRIBUIDOR, .prime = {{"PAF:CNSPAF"}}, .key = "PAF:PAFLLAVE", .number = 1, .picked = "PAF:IDCONTRATANTE"};
  }
};

// Built on the first call and kept until the program ends, so the window's reference stays valid.
// Members not named here, such as prime, key and zero_start_clears_end, keep the defaults of
// VentanaGuiasDef.
const VentanaGuiasDef& guias() {
  static const VentanaGuiasDef def{.name = "WinRptGuias",
                                   .title = "Informe Para Nros de Guias",
                                   .mode_by_number = "Nro de Guia",
                                   .mode_by_date = "Fecha",
                                   .picked = "PAF:IDNAVEGACION",
                                   .list = SlcPAF,
                                   .report = RptGuias};
  return def;
}

// Differs from guias() in name and report only; as the title is the same, the name is what sets
// the two windows' "Dara4:" identifiers apart.
const VentanaGuiasDef& torna_guia() {
  static const VentanaGuiasDef def{.name = "WinRptTornaGuia",
                                   .title = "Informe Para Nros de Guias",
                                   .mode_by_number = "Nro de Guia",
                                   .mode_by_date = "Fecha",
                                   .picked = "PAF:IDNAVEGACION",
                                   .list = SlcPAF,
                                   .report = RptTornaGuia};
  return def;
}

}  // namespace

// Takes any definition, so another guide window needs just its own VentanaGuiasDef, alive until
// this call returns.
void run_guide_window(const VentanaGuiasDef& def) { report_frame::run_window<VentanaGuias>(def); }

void WinRptGuias() { run_guide_window(guias()); }
void WinRptTornaGuia() { run_guide_window(torna_guia()); }
void WinRptDespacho() { report_frame::run_window<VentanaDespacho>(); }

}  // namespace dara::dispatch
