/*
 * Runs the launch window and the report of a table of codes from one CodeListing, so a listing
 * such as ETN supplies data and no classes of its own. The window takes an order and a range of
 * codes, leaves both as text in zb55::GLO_ORDEN and zb55::GLO_FILTRADO, and then starts the
 * listing's report procedure. The report reads the table through a view, prints a detail per row
 * and, for a delimited file, writes a line as well. Both classes keep only a reference to the
 * CodeListing, so it must outlive the run; etn.cpp holds its own in a function static.
 */
#include "listings/code_listing.h"

#include "frame/parameters.h"
#include "platform/data/record.h"
#include "platform/data/view.h"
#include "platform/runtime/text.h"
#include "platform/suite/zb55/zb55.h"
#include "report_frame/controls.h"
#include "report_frame/fields.h"
#include "report_frame/kept_rows.h"
#include "report_frame/launch_window.h"
#include "report_frame/layouts.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"

namespace dara::listings {

using namespace frame;
using namespace window;
using report_frame::blank;

namespace {

// The launch window of a code listing: a classification, a check box that shows the range of
// codes, the range's entries with their lookups, and the report button.
class CodeListingWindow : public report_frame::VentanaReporte {
 public:
  // The base is built from the parameter, because listing_ is not bound until the base is
  // complete. The label ETN makes the procedure WinRptETN.
  explicit CodeListingWindow(const CodeListing& listing)
      : VentanaReporte("WinRpt" + listing.label,
                       {"?glo:desde", "?CallLookup", "?glo:hasta", "?CallLookup:2", "?Button2", "?Cancel"},
                       {listing.label}),
        listing_(listing) {
    add_lookup(1, listing.selection);
    add_lookup(2, listing.selection);
    range_shown_by("?GLO:TODAS_CUE");
    // Typing a code and pressing its button share one Lookup per bound; only the Desde pair asks
    // for the follow-up that fills Hasta.
    on_accepted("?glo:desde", [this] { return SeleccionRegistro(code_lookup(GLO_DESDE, true), "?glo:desde"); });
    on_accepted("?glo:hasta", [this] { return SeleccionRegistro(code_lookup(GLO_HASTA, false), "?glo:hasta"); });
    on_accepted("?CallLookup", [this] { return SeleccionRegistroBoton(code_lookup(GLO_DESDE, true)); });
    on_accepted("?CallLookup:2", [this] { return SeleccionRegistroBoton(code_lookup(GLO_HASTA, false)); });
    on_accepted("?Button2", [this] { return reporte(); });
  }

 private:
  WindowResource declare() override {
    return {listing_.title,
            "Tosk0:SlcIndice",
            report_frame::numbered({
                prompt("Clasificacion :"),
                drop_list("?GLO:CLASIFICA", "Codigo|Descripcion", bind(GLO_CLASIFICA)).with_tip("Clasificacion"),
                check("?GLO:TODAS_CUE", "Seleccionar Campos", bind(GLO_TODAS_CUE)).with_tip("Todas las Cuentas"),
                {range_, prompt("Desde")},
                entry("?glo:desde", "@s20", bind(GLO_DESDE)).with_tip("Desde"),
                button("?CallLookup", "..."),
                prompt("Hasta"),
                entry("?glo:hasta", "@s20", bind(GLO_HASTA)).with_tip("Hasta"),
                label(listing_.range_label),
                button("?CallLookup:2", "..."),
                button("?Button2", "Reporte").with_icon("Aceptar.ICO"),
                button("?Cancel", "Salir").with_icon("Exits.ico"),
            })};
  }

  // The text has to be one of the drop list's entries, and ArmaFiltro has to recognise it, or the
  // listing would start with no order.
  void defaults() override {
    GLO_CLASIFICA = "Codigo";
    GLO_TODAS_CUE = 0;
  }

  void MuestraRango() override {
    // One run is enough here: it goes from the Desde prompt to the last lookup button and takes in
    // the Hasta controls between them. The check box is declared before it and stays visible.
    window().hide(range_, control("?CallLookup:2"));
    if (GLO_TODAS_CUE.integer() == 1) window().unhide(range_, control("?CallLookup:2"));
    window().display();
  }

  // The bound is a code of the table: typed and found, or picked from the list. An empty Hasta
  // then takes Desde.
  report_frame::Lookup code_lookup(Var& bound, bool from_desde) const {
    // For ETN this primes ETN:ESTANTE and searches by ETN:ETNLLAVE, so a new listing's key has to
    // follow that naming.
    report_frame::Lookup lookup{.variable = bound,
                                .prime = {{listing_.code}},
                                .key = listing_.label + ":" + listing_.label + "LLAVE",
                                .number = 1,
                                .picked = listing_.code};
    if (from_desde) lookup.follow_up = [] { end_takes_start({{GLO_HASTA, GLO_DESDE}}); };
    return lookup;
  }

  void ArmaFiltro() override {
    // Both are cleared first because they outlive the window: a classification that matches
    // neither name returns early and must not leave the order or filter of an earlier listing.
    zb55::GLO_ORDEN = "";
    zb55::GLO_FILTRADO = "";
    // Padding and letter case are removed before the comparison, so "Descripcion" followed by
    // blanks still selects the order by name.
    std::string classification = rt::upper(rt::clip(GLO_CLASIFICA.text()));
    if (classification == "CODIGO") zb55::GLO_ORDEN = listing_.order_by_code;
    else if (classification == "DESCRIPCION") zb55::GLO_ORDEN = listing_.order_by_name;
    else return;
    // The range applies to the code whichever order was chosen: 01 to 03 by Descripcion selects
    // shelves by code and lists them by name. For ETN the filtered expression is
    // clip(etn:estante).
    if (GLO_TODAS_CUE.integer() == 1)
      zb55::GLO_FILTRADO = range_filter("clip(" + rt::lower(listing_.code) + ")", GLO_DESDE, GLO_HASTA);
  }

  // With the range off the bounds are not examined, so leftovers in them do no harm. With it on, a
  // blank at either end is refused before the report starts.
  Level reporte() {
    update();
    if (GLO_TODAS_CUE.integer() == 1 && (blank(GLO_DESDE) || blank(GLO_HASTA)))
      return refuse("Debe Indicar Campos de Pantalla ", "", "?CallLookup");
    return PasoParametros(listing_.report);
  }

  const CodeListing& listing_;
  int range_ = 0;  // the first control of the range
};

// Called while the base's arguments are being made, before loc_filter_ is constructed. It may
// therefore only keep a reference to it; the text is read when the getter is called.
std::vector<report_frame::BoundName> first_names(const CodeListing& listing, const std::string& loc_filter) {
  std::vector<report_frame::BoundName> names;
  for (const std::string& name : listing.first_names) {
    if (name == "loc:filter") names.push_back({name, [&loc_filter] { return Value(loc_filter); }});
    else names.push_back({name});
  }
  return names;
}

// The report of a code listing: one detail line per row of the code's table, in the order and with
// the filter the window left.
class CodeListingReport : public report_frame::GestorReporte {
 public:
  explicit CodeListingReport(const CodeListing& listing)
      : GestorReporte({.name = "Rpt" + listing.label,
                       .geometry = listing.geometry,
                       .export_title = "Report the " + listing.label,
                       .relations = listing.relations,
                       .files = listing.files,
                       .captures_export = listing.captures_export,
                       .names_first = first_names(listing, loc_filter_),
                       .names = {{"glo:ciausr"}}}),
        listing_(listing),
        description_(listing.label + ":DESCRIPCION"),
        view_(listing.label) {
    // Without a related table related_ stays empty, and ProcesaInforme skips the fetch.
    if (!listing.related) return;
    const CodeListing::Related& r = *listing.related;
    std::vector<std::string_view> fields(r.fields.begin(), r.fields.end());
    related_.emplace(r.table, r.key, fields);
    // Finds the listing's own fields by the names of the related key's fields, in the same order,
    // since the two lists are paired by position. A shelf's COMPANIA and BODEGA prime BDG:BDGLLAVE
    // this way.
    for (const std::string& f : r.fields) related_from_.push_back(data::buffer(listing.label).index_of(f));
  }

 private:
  data::View* data_view() override { return &view_; }

  report::Layout build_layout() override { return listing_.layout(); }

  void ProcesaInforme() override {
    // This runs at each row, so the count of written lines is what limits the headers to the first
    // one.
    if (archivo() && salida().lines_written() == 0)
      for (const std::string& line : listing_.header_lines) write_line(line);
    // Has to come before the print, because the bands may show the related row: the ETN page
    // heading prints BDG:DESCRIPCION for the shelf that opens the page.
    if (related_) related_->fetch_from(data::buffer(listing_.label), related_from_);
    progress_text(description_.clipped_view());
    print("detail");
    CapturaExportacion();
    if (archivo()) {
      std::string line;
      // Each field is clipped, delimited and closed with a bar, the last one included, as in
      // 03|Jaula de Licores Finos|.
      for (const std::string& field : listing_.line_fields)
        line += report_frame::delimited_field(report_frame::clipped(field)) + "|";
      write_line(line);
    }
  }

  std::string loc_filter_;  // LOC:FILTER, bound for filter texts and never set
  const CodeListing& listing_;
  const report_frame::BufferField description_;  // the field the progress window shows
  data::View view_;
  std::optional<report_frame::KeptRows> related_;
  std::vector<int> related_from_;  // the listing's fields that prime it
};

}  // namespace

void run_code_listing_window(const CodeListing& listing) { report_frame::run_window<CodeListingWindow>(listing); }
void run_code_listing_report(const CodeListing& listing) { report_frame::run_report<CodeListingReport>(listing); }

// Takes a function and not a CodeListing, so registering during static initialisation does not
// build the listing. The constant true lets a caller register from the initialiser of a namespace
// variable.
bool register_code_listing_report(const CodeListing& (*listing)()) {
  report_frame::add_layout_maker([listing] {
    // A report is constructed only to obtain its name and a fresh layout. Both are returned in the
    // NamedLayout, and the report ends with the call.
    CodeListingReport r(listing());
    return report_frame::NamedLayout{r.frame().name, r.fresh_layout()};
  });
  return true;
}

}  // namespace dara::listings
