// The warehouse listing: the launch window WinRptBDG and the report RptBDG, one or two lines per
// warehouse of the table BDG, in the order of the chosen classification field.
//
// The example of a procedure in the library's shape: the window declares its controls and says
// by equate what accepting each does; the report gives its frame its files and the names its
// filters read, its layout and its ProcesaInforme. Everything else is the frames'.
#include <string>

#include "frame/parameters.h"
#include "listings/procedures.h"
#include "platform/data/record.h"
#include "platform/data/view.h"
#include "platform/report/layout.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/suite/tosk/tosk.h"
#include "platform/suite/zb55/zb55.h"
#include "report_frame/controls.h"
#include "report_frame/fields.h"
#include "report_frame/launch_window.h"
#include "report_frame/layouts.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"

namespace dara::listings {

using namespace frame;
using namespace window;
using report::Rect;
using report_frame::blank;
using report_frame::field_value;
using report_frame::variable_value;

namespace {

// The warehouse field each classification ranges on, and its name for the view's order.
struct Classification {
  // Matched without regard to case against GLO_CLASIFICA, so it has to be spelled like an item of
  // the list that LlenaListaClasificacion fills.
  const char* name;
  // Without the table prefix; warehouse_lookup puts "BDG:" before it.
  const char* field;
  // With the prefix, since ArmaFiltro uses it as it stands, both as the order and inside CLIP() in
  // the filter.
  const char* order;
};
// Found by name, so the order here need not follow the order of the drop list, which does differ.
constexpr Classification kClassifications[] = {
    {"Codigo", "BODEGA", "bdg:bodega"},
    {"Comprobante", "CBTE_NORMAL", "bdg:cbte_normal"},
    {"Descripcion", "DESCRIPCION", "bdg:descripcion"},
    {"Ubicacion", "UBICACION", "bdg:ubicacion"},
};

// Finds the row for the current choice, ignoring trailing blanks and case. It gives nullptr when
// nothing matches, and its callers have to test for that.
const Classification* classification() {
  for (const auto& c : kClassifications)
    if (rt::equal_nocase(rt::clip(GLO_CLASIFICA.text()), c.name)) return &c;
  return nullptr;
}

// The table's record buffer, returned by reference so that ProcesaInforme reads the current record
// from it without a copy.
data::Record& bdg() { return data::buffer("BDG"); }

// The launch window. Its controls are bound to the GLO_ variables, and those variables, with the
// order and filter built in ArmaFiltro, are what the report works from.
class WinRptBDGWindow : public report_frame::VentanaReporte {
 public:
  // Each handler builds its lookup when it runs, not here, so a lookup follows the classification
  // chosen at that moment.
  WinRptBDGWindow()
      : VentanaReporte("WinRptBDG", {"?glo:desde", "?Button3", "?glo:hasta", "?Button4", "?Button2", "?Cancel"}, {"BDG"}) {
    range_shown_by("?GLO:TODAS_CUE");
    // The second argument tells an entry from a "..." button, the third whether an empty Hasta may
    // take the value. Only the two Desde handlers pass true for the latter.
    on_accepted("?GLO:DESDE", [this] { return SeleccionRegistro(warehouse_lookup(GLO_DESDE, true, true), "?GLO:DESDE"); });
    on_accepted("?GLO:HASTA", [this] { return SeleccionRegistro(warehouse_lookup(GLO_HASTA, true, false), "?GLO:HASTA"); });
    on_accepted("?Button3", [this] { return SeleccionRegistroBoton(warehouse_lookup(GLO_DESDE, false, true)); });
    on_accepted("?Button4", [this] { return SeleccionRegistroBoton(warehouse_lookup(GLO_HASTA, false, false)); });
    on_accepted("?Button2", [this] { return reporte(); });
  }

 private:
  // The "Bodega :" label has no equate, so range_ keeps its number. MuestraRango hides and shows
  // everything from that label to ?Button4, so a control declared between them joins the range and
  // one moved out of it stays visible.
  WindowResource declare() override {
    return {"Informes de Bodegas",
            "Dorp2:WinRptBDG",
            report_frame::numbered({
                label("Tipo de Informe :"),
                drop_list("?GLO:TIP_INF", "Resumido|Detallado", bind(GLO_TIP_INF)).with_tip("Tipo de Informe"),
                prompt("Clasificacion :"),
                drop_list("?GLO:CLASIFICA", "", bind(GLO_CLASIFICA)).with_tip("Clasificacion"),
                check("?GLO:TODAS_CUE", "Seleccionar Campos", bind(GLO_TODAS_CUE)).with_tip("Todas las Cuentas"),
                {range_, label("Bodega :")},
                prompt("Desde"),
                entry("?GLO:DESDE", "@s30", bind(GLO_DESDE)).with_tip("Desde"),
                button("?Button3", "..."),
                prompt("Hasta"),
                entry("?GLO:HASTA", "@s30", bind(GLO_HASTA)).with_tip("Hasta"),
                button("?Button4", "..."),
                button("?Button2", "Reporte").with_icon("Aceptar.ICO"),
                button("?Cancel", "Salir").with_icon("Exits.ico"),
            })};
  }

  // Starts the window as a summary by code with the range off, so accepting Reporte at once lists
  // every warehouse. The list is filled here because its declaration leaves the items empty.
  void defaults() override {
    GLO_TIP_INF = "Resumido";
    GLO_CLASIFICA = "Codigo";
    LlenaListaClasificacion();
    GLO_TODAS_CUE = 0;
  }

  // Fills the classification list and selects item 1, "Codigo", the value defaults() has just
  // given the variable. An item without a namesake in kClassifications would leave the report with
  // neither order nor filter.
  void LlenaListaClasificacion() {
    int list = control("?GLO:CLASIFICA");
    window().set_items(list, "Codigo|Descripcion|Ubicacion|Comprobante");
    window().set_selected_item(list, 1);
  }

  // Hides the range first and shows it again only when the check box holds 1, so the result does
  // not depend on what was visible before.
  void MuestraRango() override {
    window().hide(range_, control("?Button4"));
    if (GLO_TODAS_CUE.integer() == 1) window().unhide(range_, control("?Button4"));
    window().display();
  }

  // The warehouse lookups are the frame's, with this window's exceptions: the entry is looked up
  // also when empty, the list is called directly (outside the rights rule of RUN), the typed value
  // and the value copied back are the classification's field, and the "..." buttons prime nothing.
  // An empty Hasta then takes Desde.
  report_frame::Lookup warehouse_lookup(CStringVar& value, bool entry, bool copies_to_hasta) {
    const Classification* c = classification();
    // With "Ubicacion" chosen this is "BDG:UBICACION"; without a matching classification it stays
    // empty and nothing is primed below.
    std::string field = c ? std::string("BDG:") + c->field : std::string();
    // The key is the same for all four classifications; only the primed and picked field changes.
    report_frame::Lookup lookup{.variable = value, .prime = {}, .key = "BDG:BDGLLAVE", .picked = field};
    if (entry && c) lookup.prime.push_back({field});
    lookup.empty_too = true;
    lookup.selection = tosk1::SLCBDG;
    // The lambda captures nothing: it works on the two global limits, so it can outlive this call.
    if (copies_to_hasta) lookup.follow_up = [] { end_takes_start({{GLO_HASTA, GLO_DESDE}}); };
    return lookup;
  }

  // Both texts are cleared before anything else, so a run without a range cannot pick up the
  // filter of an earlier one. "Descripcion" with the range on gives the order bdg:descripcion and
  // a filter on CLIP(bdg:descripcion) between Desde and Hasta.
  void ArmaFiltro() override {
    zb55::GLO_ORDEN = "";
    zb55::GLO_FILTRADO = "";
    const Classification* c = classification();
    if (c) zb55::GLO_ORDEN = c->order;
    if (GLO_TODAS_CUE.integer() == 1 && c)
      zb55::GLO_FILTRADO = range_filter(std::string("CLIP(") + c->order + ")", GLO_DESDE, GLO_HASTA);
  }

  // Checks the range, then hands the report procedure to the frame. A refusal returns before
  // PasoParametros, so the report's window does not open.
  Level reporte() {
    update();
    // One blank limit is enough to refuse, but only with the range on; otherwise blank limits are
    // normal and the report lists everything.
    if (GLO_TODAS_CUE.integer() == 1 && (blank(GLO_DESDE) || blank(GLO_HASTA)))
      return refuse("Debe Indicar Campos de Pantalla ", "", "?Button3");
    return PasoParametros(RptBDG);
  }

  int range_ = 0;  // the first control of the warehouse range
};

// The report itself. The view supplies the warehouses, build_layout describes the bands, and
// ProcesaInforme handles one record: it prints the bands by name and writes the matching lines of
// the delimited file.
class RptBDGReport : public report_frame::GestorReporte {
 public:
  // The geometry text becomes the first line of the page image index. It repeats the paper size,
  // area and detail height that build_layout sets as numbers, so a change in one place needs the
  // same change in the other.
  RptBDGReport()
      : GestorReporte({.name = "RptBDG",
                       .view = report_frame::ViewKind::Filtrada,
                       .geometry = "#REPORT,AT(271,1240,8125,8917),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(10,10,7896,427)",
                       .export_title = "Report the BDG",
                       .relations = {"BDG"},
                       .names = {{"glo:ciausr"}}}) {}

 private:
  // Held as a member because data_view() gives out its address, which has to stay valid while the
  // report runs.
  data::View view_{"BDG"};
  const report_frame::BufferField description_{"BDG:DESCRIPCION"};

  data::View* data_view() override { return &view_; }

  // Returns a function, not a value: the layout is built once, and the field is read later for the
  // record being printed.
  static std::function<Value()> field(const char* name) { return field_value(std::string("BDG:") + name); }

  // The vertical positions depend on one another. The header starts at 200 and is 1000 high,
  // ending at 1200, above the area's top at 1240. The area ends at 1240 + 8917 = 10157, which is
  // where the footer is placed.
  report::Layout build_layout() override {
    report::Layout l;
    l.paper_width = 8500;
    l.paper_height = 11000;
    l.area = {271, 1240, 8125, 8917};
    // The column titles share their left edges with the fields of the "warehouse" band (700, 3500,
    // 5000, 6500, 7400), so a column has to be moved in both. In "Compa\xF1ia" the escape ends at
    // the "i" because that is no hexadecimal digit; a letter from a to f there would be read as
    // part of it.
    l.add(report::page_header(1000, {
                                  report::field(variable_value(zb55::GLO_EMPRESA), "@s40", {0, 0, 4000, 180}),
                                  report::label("Pagina ", {6700, 0, 600, 180}),
                                  report::page_number("@n4", {7300, 0, 500, 180}),
                                  report::image("", {0, 200, 1000, 400}),
                                  report::label("Sistema - Norvadex", {1100, 200, 2000, 180}),
                                  report::label("CATALOGO DE BODEGAS", {2800, 400, 3000, 200}),
                                  report::label("Fecha :", {6200, 200, 600, 180}),
                                  report::field(variable_value(zb55::GLO_FECHA), "@d6.", {6800, 200, 1000, 180}),
                                  report::label("Ref - Dorp2:RptBDG", {1100, 400, 1700, 180}),
                                  report::field(variable_value(zb55::GLO_USUARIO), "@s12", {6200, 400, 1200, 180}),
                                  report::label("Compa\xF1ia :", {1100, 600, 900, 180}),
                                  report::field(variable_value(zb55::GLO_CIAUSR), "@s2", {2000, 600, 300, 180}),
                                  report::label("Hora :", {6200, 600, 600, 180}),
                                  report::field(variable_value(zb55::GLO_HORA), "@t4.", {6800, 600, 1000, 180}),
                                  report::label("BODEGA", {0, 820, 700, 170}),
                                  report::label("DESCRIPCION", {700, 820, 2800, 170}),
                                  report::label("UBICACION", {3500, 820, 1500, 170}),
                                  report::label("COMPROBANTE", {5000, 820, 1500, 170}),
                                  report::label("Tipo de Costo", {6500, 820, 900, 170}),
                                  report::label("Modelo", {7400, 820, 600, 170}),
                              })
                  .at({271, 200}));
    // The band's name is what print() and the footer's count refer to, so renaming it means
    // changing all three.
    l.add(report::detail("warehouse", 427,
                         {
                             report::field(field("BODEGA"), "@s2", {10, 10, 600, 180}),
                             report::field(field("DESCRIPCION"), "@s40", {700, 10, 2800, 180}),
                             report::field(field("UBICACION"), "@s20", {3500, 10, 1500, 180}),
                             report::field(field("CBTE_NORMAL"), "@s20", {5000, 10, 1500, 180}),
                             report::field(field("TIPO_COSTO"), "@s1", {6500, 10, 300, 180}),
                             report::field(field("MBODEGA"), "@s2", {7400, 10, 300, 180}),
                         }));
    // Printed as a band of its own after "warehouse", and only outside the summary. Its values end
    // at 200 + 170 = 370, within the height of 400.
    l.add(report::detail("policies", 400,
                         {
                             report::label("Politica de Venta", {700, 10, 1500, 170}),
                             report::label("Politica de Requisicion", {2700, 10, 1800, 170}),
                             report::label("Politica de Reposicion", {4900, 10, 1800, 170}),
                             report::field(field("POLIT_VTA"), "@n3", {700, 200, 500, 170}),
                             report::field(field("FORMA_REQ"), "@s1", {2700, 200, 300, 170}),
                             report::field(field("POLIT_REPOS"), "@n3", {4900, 200, 500, 170}),
                         }));
    // Counts "warehouse" bands, so the policies lines add nothing. The count runs on over the
    // pages: with 22 warehouses in summary, the first page shows 20 and the second 22.
    l.add(report::page_footer(250, {
                                  report::label("TOTALES DE REGISTROS >>>", {3000, 20, 2200, 180}),
                                  // Shown whole: a count cut to its field would print a wrong total from 100 warehouses on.
                                  report::count("warehouse", "@s10", {5300, 20, 810, 180}),
                              })
                  .at({271, 10157}));
    return l;
  }

  // Works on the record now in the buffer. Each print() is followed by CapturaExportacion(), so
  // the export gets a row for every detail band.
  void ProcesaInforme() override {
    // Reached for every record, yet the heading stands once in the file. Because it is called from
    // here, a view without records leaves the file empty, without even a heading.
    write_header(
        "BODEGA |DESCRIPCION |UBICACION |COMPROBANTE |TIPO DE COSTO |MODELO |POLITICA DE VENTA |"
        "POLITICA DE REQUISICION |POLITICA DE REPOSICION |");
    data::Record& b = bdg();
    progress_text(description_.clipped_view());
    print("warehouse");
    CapturaExportacion();
    if (archivo()) {
      std::string line;
      // Every value is followed by a bar, the last one too, so a line ends as in "P|01|". The
      // order has to match the heading above.
      for (const char* f : {"BODEGA", "DESCRIPCION", "UBICACION", "CBTE_NORMAL", "TIPO_COSTO", "MBODEGA"})
        line += report_frame::delimited_field(rt::clip(b.text(f))) + "|";
      write_line(line);
    }
    // Tests for the summary, not for "Detallado", so any other value of the type prints the
    // policies.
    if (!rt::is_upper_of(GLO_TIP_INF.text(), "RESUMIDO")) {
      print("policies");
      CapturaExportacion();
      if (archivo()) {
        // Goes through a number to get the zeros in front: 7 becomes "007". Text that is no number
        // counts as zero, so "X" is written as "000".
        auto three_digits = [&](const char* f) { return rt::format_picture("@n03", Value(Value(b.text(f)).to_int())); };
        // The policies form a second line in the file, such as "007|A|015|", although the heading
        // names all nine columns on one line.
        write_line(three_digits("POLIT_VTA") + "|" + report_frame::delimited_field(rt::clip(b.text("FORMA_REQ"))) +
                   "|" + three_digits("POLIT_REPOS") + "|");
      }
    }
  }
};

}  // namespace

void WinRptBDG() { report_frame::run_window<WinRptBDGWindow>(); }
// The procedure that reporte() passes to PasoParametros.
void RptBDG() { report_frame::run_report<RptBDGReport>(); }

namespace {
// The layouts, for the checks over every report's layout.
[[maybe_unused]] const bool registered = report_frame::register_report<RptBDGReport>();
}  // namespace

}  // namespace dara::listings
