// The inventory calendar listing: the launch window WinRptCAI and the report RptCAI, one line per
// period of the user's company and current warehouse, optionally within a range of periods.
#include "frame/parameters.h"
#include "listings/page_heading.h"
#include "listings/procedures.h"
#include "platform/data/record.h"
#include "platform/data/view.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/suite/tosk/tosk.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/request.h"
#include "report_frame/bands.h"
#include "report_frame/controls.h"
#include "report_frame/fields.h"
#include "report_frame/launch_window.h"
#include "report_frame/layouts.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"

namespace dara::listings {

using namespace frame;
using namespace window;
using namespace report_frame;
using zb55::GLO_ANO;
using zb55::GLO_MES;

namespace {

// Gives the shared CAI record, the buffer that the lookups, take_period and the report's rows all
// read, so a period read by one of them replaces what another left there.
data::Record& cai() { return data::buffer("CAI"); }

// Collects the range of periods, checks it and starts RptCAI. Nothing is passed as an argument:
// the bounds stay in the GLO variables, and ArmaFiltro leaves the order and filter as text in
// zb55::GLO_ORDEN and zb55::GLO_FILTRADO.
class WinRptCAIWindow : public report_frame::VentanaReporte {
 public:
  WinRptCAIWindow()
      : VentanaReporte("WinRptCAI",
                       {"?GLO:ANO", "?GLO:MES", "?CallLookup", "?glo:ano_final", "?glo:mes_final", "?CallLookup:2",
                        "?Button2", "?Close"},
                       {"CAI"}) {
    for (int number = 1; number <= 4; ++number) add_lookup(number, tosk1::SLCCAIG);
    // A typed entry goes through SeleccionRegistro with its own control's name, a button through
    // SeleccionRegistroBoton. The Lookup is built anew at each acceptance.
    on_accepted("?GLO:ANO", [this] { return SeleccionRegistro(first_year(), "?GLO:ANO"); });
    on_accepted("?GLO:MES", [this] { return SeleccionRegistro(period_lookup(GLO_MES, "CAI:MES"), "?GLO:MES"); });
    on_accepted("?CallLookup", [this] { return SeleccionRegistroBoton(first_year()); });
    on_accepted("?glo:ano_final", [this] { return SeleccionRegistro(last_year(false), "?glo:ano_final"); });
    on_accepted("?glo:mes_final",
                [this] { return SeleccionRegistro(period_lookup(GLO_MES_FINAL, "CAI:MES"), "?glo:mes_final"); });
    on_accepted("?CallLookup:2", [this] { return SeleccionRegistroBoton(last_year(true)); });
    range_shown_by("?GLO:TODAS_CUE");
    on_accepted("?Button2", [this] { return reporte(); });
  }

 private:
  // The order of the controls matters: MuestraRango hides and shows them as runs from a first to a
  // last one. A control inserted within a run follows the check box as well.
  WindowResource declare() override {
    return {"Calendarios de Inventario",
            "Dorp2:WinRptCAI",
            numbered({
                {periods_, prompt(rt::utf8_to_cp1252("Período :"))},
                entry("?GLO:ANO", "@s4", bind(GLO_ANO)),
                entry("?GLO:MES", "@s2", bind(GLO_MES)),
                button("?CallLookup", "..."),
                entry("?glo:ano_final", "@s4", bind(GLO_ANO_FINAL)).with_tip(rt::utf8_to_cp1252("Año final")),
                entry("?glo:mes_final", "@s2", bind(GLO_MES_FINAL)).with_tip("Mes Final"),
                button("?CallLookup:2", "..."),
                check("?GLO:TODAS_CUE", "Seleccionar Periodos", bind(GLO_TODAS_CUE)).with_tip("Todas las Cuentas"),
                {bounds_, label("Desde :")},
                {bounds_end_, label("Hasta :")},
                button("?Button2", "Reporte").with_icon("Aceptar.ICO"),
                button("?Close", "&Salir").with_icon("Exits.ico"),
            })};
  }

  // The cancel control is set only when the base start-up returned NivelBenigno. Another level
  // goes back to the caller unchanged.
  Level init() override {
    Level level = VentanaReporte::init();
    if (level == NivelBenigno) set_cancel_control(control("?Close"));
    return level;
  }

  // Starts with the range off. The four bounds are not reset here, so values already in those
  // variables stay.
  void defaults() override { GLO_TODAS_CUE = 0; }

  // Hides first and shows again only when the box holds 1, so the outcome does not depend on what
  // was visible before. Two runs are needed because the check box is declared between them and has
  // to stay visible.
  void MuestraRango() override {
    window().hide(periods_, control("?CallLookup:2"));
    window().hide(bounds_, bounds_end_);
    if (GLO_TODAS_CUE.integer() == 1) {
      window().unhide(periods_, control("?CallLookup:2"));
      window().unhide(bounds_, bounds_end_);
    }
    window().display();
  }

  // The period now in the buffer, whatever brought it there, becomes the first (or last) period.
  static void take_period(Var& year, Var& month) {
    year = cai().get("ANO");
    month = cai().get("MES");
  }
  // Each pair names the end first and the start second. An empty end takes its start, so a single
  // picked period becomes a range of one month.
  static void last_defaults_to_first() { end_takes_start({{GLO_ANO_FINAL, GLO_ANO}, {GLO_MES_FINAL, GLO_MES}}); }

  // A year or a month typed, looked up as a period with that one field primed.
  static report_frame::Lookup period_lookup(Var& value, const char* field, std::function<void()> follow_up = {}) {
    // Only the named field is primed; the other key fields keep what the buffer holds. After March
    // 2024 is picked, a last year of 2025 is therefore looked up in that same company and
    // warehouse. The months pass no follow_up, so finding one leaves the year alone.
    return {.variable = value, .prime = {{field}}, .key = "CAI:CAILLAVE", .number = 1, .picked = field,
            .follow_up = std::move(follow_up)};
  }
  static report_frame::Lookup first_year() {
    // take_period has to run first, because the second step copies the values it has just stored.
    // With both last bounds empty, picking March 2024 gives 2024/03 to 2024/03.
    return period_lookup(GLO_ANO, "CAI:ANO", [] {
      take_period(GLO_ANO, GLO_MES);
      last_defaults_to_first();
    });
  }
  // The button passes true and the typed entry false, so only the button goes on to fill an end
  // that is still empty from the first period.
  static report_frame::Lookup last_year(bool defaults_to_first) {
    return period_lookup(GLO_ANO_FINAL, "CAI:ANO", [defaults_to_first] {
      take_period(GLO_ANO_FINAL, GLO_MES_FINAL);
      if (defaults_to_first) last_defaults_to_first();
    });
  }

  // The bound names are read when the view is, so the filter holds no typed value.
  void ArmaFiltro() override {
    // The filter holds company and warehouse fixed, so the rows come out by year, then month, with
    // the description deciding between equal periods.
    zb55::GLO_ORDEN = "CAI:COMPANIA,CAI:BODEGA,CAI:ANO,CAI:MES,CAI:DESCRIPCION";
    std::string filter = "UPPER(CAI:COMPANIA) = UPPER(glo:ciausr) AND UPPER(CAI:BODEGA) = UPPER(glo:bodega)";
    // Year and month are separate conditions, each compared on its own: 2024/03 to 2025/06 selects
    // March to June of both years, not the months from July 2024 to February 2025.
    if (GLO_TODAS_CUE.integer() != 0)
      filter +=
          " AND UPPER(CAI:ANO) >= UPPER(glo:ano) and Upper(CAI:MES) >=  Upper(glo:mes) AND UPPER(CAI:ANO) <= "
          "UPPER(glo:ano_final) and Upper(CAI:MES) <=  Upper(glo:mes_final)";
    zb55::GLO_FILTRADO = filter;
  }

  // Only the two years are required. A first year of 2025 with an empty last year is refused,
  // while an empty first month is accepted and lets every month pass the lower bound.
  Level reporte() {
    update();
    if (GLO_TODAS_CUE.integer() == 1 && (blank(GLO_ANO) || blank(GLO_ANO_FINAL)))
      return refuse("Debe Indicar los Periodos de Inventarios ", "Error", "?CallLookup:2");
    return PasoParametros(RptCAI);
  }

  // The first control of the periods, and the two captions of their bounds.
  int periods_ = 0, bounds_ = 0, bounds_end_ = 0;
};

// Prints one detail per row of CAI and, when the output is a delimited file, writes the same row
// as a line of text. It builds no order or filter of its own; those come from the window.
class RptCAIReport : public report_frame::GestorReporte {
 public:
  // names_first has to cover each glo: name that ArmaFiltro writes, since the filter refers to the
  // variables by name. The figures in the geometry text appear again in build_layout, as the area
  // and the detail height of 260, and the two must agree.
  RptCAIReport()
      : GestorReporte({.name = "RptCAI",
                       .geometry = "#REPORT,AT(271,1240,7958,8604),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,260)",
                       .export_title = "Report the CAI",
                       .relations = {"CAI"},
                       .names_first = {{"glo:ciausr"}, {"glo:bodega"}, {"GLO:ANO"}, {"GLO:MES"}, {"glo:ano_final"},
                                       {"glo:mes_final"}}}) {}

 private:
  data::View view_{"CAI"};
  const report_frame::BufferField description_{"CAI:DESCRIPCION"};

  data::View* data_view() override { return &view_; }

  report::Layout build_layout() override {
    report::Layout l;
    l.area = {271, 1240, 7958, 8604};
    l.add(page_heading({.table = "CAI",
                        .title = "Calendario de Inventarios",
                        .ref = "Ref - Dorp2:RptCAI",
                        .headings = {{"AÑO", {300, 896}},
                                     {"MES", {900, 896}},
                                     {"DESCRIPCION", {1500, 896}},
                                     {"FECHA INICIAL", {3300, 896}},
                                     {"FECHA FINAL", {4700, 896}}},
                        .band = {281, 125},
                        .empresa_picture = "@s100",
                        .logo = {5177, 156, 833, 656},
                        .logo_file = "KELBRA.JPG",
                        .title_at = {2500, 188},
                        .fecha_label = {6198, 198}},
                       {shown(variable_value(zb55::GLO_USUARIO), "@s12", {1896, 560})}));
    // The horizontal positions 300, 900, 1500, 3300 and 4700 are those of the headings above, so
    // moving a column means changing both lists.
    l.add(detail_band("detail", 260,
                      {{"CAI:ANO", "@s4", {300, 31}},
                       {"CAI:MES", "@s2", {900, 31}},
                       {"CAI:DESCRIPCION", "@s15", {1500, 31}},
                       {"CAI:F_INI", "@d5.", {3300, 31}},
                       {"CAI:F_FIN", "@d5.", {4700, 31}}}));
    l.add(page_footing({.band = {271, 9854}, .count_width = width_of(15)}));
    return l;
  }

  void ProcesaInforme() override {
    // Converted once and kept, since this method runs for each row. The trailing bar matches the
    // data lines, which also end each field with one.
    static const std::string header = rt::utf8_to_cp1252("AÑO|MES|DESCRIPCION|FECHA INICIAL|FECHA FINAL|");
    // Reached at every row, yet the file carries the header once. A filter that selects no rows
    // never gets here, which leaves the file empty, without a header.
    write_header(header);
    data::Record& c = cai();
    progress_text(description_.clipped_view());
    print("detail");
    CapturaExportacion();
    if (archivo()) {
      // The file's picture has no final point, unlike the printed one: the same day reads 01/03/24
      // in the file and 01.03.24 on the page.
      auto day = [&](const char* f) { return rt::format_picture("@d5", c.get(f)); };
      // The description loses its padding before it is delimited. A finished line reads
      // 2024|03|Marzo 2024|01/03/24|31/03/24| with the bar after the last field too.
      write_line(report_frame::delimited_field(c.text("ANO")) + "|" + report_frame::delimited_field(c.text("MES")) +
                 "|" + report_frame::delimited_field(rt::clip(c.text("DESCRIPCION"))) + "|" + day("F_INI") + "|" +
                 day("F_FIN") + "|");
    }
  }
};

}  // namespace

void WinRptCAI() { run_window<WinRptCAIWindow>(); }
void RptCAI() { run_report<RptCAIReport>(); }

namespace {
// The layouts, for the checks over every report's layout.
[[maybe_unused]] const bool registered = report_frame::register_report<RptCAIReport>();
}  // namespace

}  // namespace dara::listings
