// The article groupings listing: the launch window WinRptAAT and the report RptAAT, each grouping
// of the user's company and warehouse with its lines, the description of each line's article or
// transaction type, and line counts per grouping and in all.
#include <array>
#include <string>
#include <string_view>

#include "frame/parameters.h"
#include "listings/page_heading.h"
#include "listings/procedures.h"
#include "platform/data/record.h"
#include "platform/data/view.h"
#include "platform/runtime/text.h"
#include "platform/suite/tosk/tosk1_masters.h"
#include "platform/suite/zb55/zb55.h"
#include "report_frame/bands.h"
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
using namespace report_frame;

namespace {

// Both texts must equal the entries of the ?LOC:TP_TABLA drop list letter for letter, because
// by_grouping compares the chosen text with them.
constexpr const char* kGeneral = "General";
constexpr const char* kPorAgrupacion = "Por Agrupacion";

// Offers all groupings or a range of them. The choice in tp_tabla_ governs three things that have
// to agree: whether the range is shown, whether reporte() demands it and whether ArmaFiltro
// applies it.
class WinRptAATWindow : public report_frame::VentanaReporte {
 public:
  WinRptAATWindow()
      : VentanaReporte("WinRptAAT",
                       {"?glo:agrupacion", "?CallLookup", "?glo:agrupacion_fin", "?CallLookup:2", "?Button2", "?Cancel"},
                       {"AAI", "AAT"}) {
    // Both ends of the range open the same selection list, which is why grouping_lookup can use
    // number 1 for either.
    add_lookup(1, tosk1::SLCAATG);
    add_lookup(2, tosk1::SLCAATG);
    on_accepted("?Button2", [this] { return reporte(); });
    range_shown_by("?LOC:TP_TABLA");
    // The typed code is checked from the entry itself and the button beside it opens the choice;
    // both share one lookup, so either way an empty end is filled from the start.
    on_accepted("?glo:agrupacion",
                [this] { return SeleccionRegistro(grouping_lookup(GLO_AGRUPACION, true), "?glo:agrupacion"); });
    on_accepted("?CallLookup", [this] { return SeleccionRegistroBoton(grouping_lookup(GLO_AGRUPACION, true)); });
    on_accepted("?glo:agrupacion_fin", [this] {
      return SeleccionRegistro(grouping_lookup(GLO_AGRUPACION_FIN, false), "?glo:agrupacion_fin");
    });
    on_accepted("?CallLookup:2", [this] { return SeleccionRegistroBoton(grouping_lookup(GLO_AGRUPACION_FIN, false)); });
  }

 private:
  // The order of the controls is part of the behaviour: MuestraRango hides everything from "Hasta"
  // to ?CallLookup:2, so a control placed between them disappears with the range, and the report
  // and exit buttons must stay after it.
  WindowResource declare() override {
    return {"Seleccionar Tipo de Tablas de Agruaciones",
            "",
            numbered({
                check("?GLO:SALTO", rt::utf8_to_cp1252("Salto de Pagina por Agrupación ?"), bind(GLO_SALTO))
                    .with_tip("Salto de Pagina por Rompimiento"),
                prompt("Tipo de Informe : "),
                drop_list("?LOC:TP_TABLA", "General|Por Agrupacion", bind(tp_tabla_)).with_tip("Tipo de Tabla"),
                {range_, label("Hasta")},
                label("Desde"),
                prompt("Agrupacion :"),
                entry("?glo:agrupacion", "@s4", bind(GLO_AGRUPACION)).with_tip("Agrupacion"),
                button("?CallLookup", "..."),
                entry("?glo:agrupacion_fin", "@s4", bind(GLO_AGRUPACION_FIN)).with_tip("Agrupacion"),
                button("?CallLookup:2", "..."),
                button("?Button2", "Reporte").with_icon("Aceptar.ICO"),
                button("?Cancel", "Salir").with_icon("cancelar.ico"),
            })};
  }

  // Trailing blanks are clipped before comparing; any text but "Por Agrupacion" counts as the
  // general listing.
  bool by_grouping() const { return rt::clip(tp_tabla_) == kPorAgrupacion; }

  void defaults() override { tp_tabla_ = kGeneral; }

  // Hides the range first and shows it again only when it applies, so the result does not depend
  // on the state before the call.
  void MuestraRango() override {
    window().hide(range_, control("?CallLookup:2"));
    if (by_grouping()) window().unhide(range_, control("?CallLookup:2"));
    window().display();
  }

  // The grouping code typed or picked; an empty end of the range then takes the start.
  static report_frame::Lookup grouping_lookup(Var& code, bool from_start) {
    report_frame::Lookup lookup{
        .variable = code, .prime = {{"AAT:AGRUPACION"}}, .key = "AAT:AATLLAVE", .number = 1, .picked = "AAT:AGRUPACION"};
    // Only the start carries this step. Changing the end must not write back to the start, or a
    // range could not be narrowed from above.
    if (from_start) lookup.follow_up = [] { end_takes_start({{GLO_AGRUPACION_FIN, GLO_AGRUPACION}}); };
    return lookup;
  }

  // The names inside the filter, such as glo:ciausr, are evaluated by the view and not pasted in
  // as values, so the report has to know them: RptAATReport lists them in names and names_first.
  void ArmaFiltro() override {
    // Company, warehouse and grouping lead the order so that the lines of one grouping arrive
    // together; otherwise the group break would print the same grouping more than once.
    zb55::GLO_ORDEN = "AAT:COMPANIA,AAT:BODEGA,AAT:AGRUPACION,AAT:DESCRIPCION,AAT:TIPO";
    std::string filter = "UPPER(AAT:COMPANIA) = UPPER(glo:ciausr) AND UPPER(AAT:BODEGA) = UPPER(glo:bodega)";
    if (!by_grouping()) {
      zb55::GLO_FILTRADO = filter;
      return;
    }
    // Both ends are included and case is ignored: a range from "A1" to "A3" takes "a2" and "A3"
    // but not "A4". Equal ends select a single grouping.
    zb55::GLO_FILTRADO = filter +
                         " AND UPPER(AAT:AGRUPACION) >= UPPER(glo:agrupacion) and Upper(AAT:AGRUPACION) <=  "
                         "Upper(glo:agrupacion_fin)";
  }

  Level reporte() {
    // The general listing ignores the range, so blank codes are refused only when listing by
    // grouping; the refusal names the button that picks the start.
    if (by_grouping() && (blank(GLO_AGRUPACION) || blank(GLO_AGRUPACION_FIN)))
      return refuse("DEBE INDICAR LAS AGRUPACIONES REQUERIDAS ", "ERROR", "?CallLookup");
    return PasoParametros([] {
      RptAAT();
      // The filter names this window's range; no other report is to read it.
      zb55::GLO_FILTRADO = "";
    });
  }

  // Holds the chosen entry of the drop list; defaults() sets it to the general listing.
  std::string tp_tabla_;  // LOC:TP_TABLA
  // Filled when the controls are numbered in declare(), so it has a usable value only after that.
  int range_ = 0;         // the first control of the range of groupings
};

// For each joined line the report first resolves the article or transaction type into two kept
// values, then prints, captures the export row and writes the delimited line from them. The view
// supplies groupings and lines; ART and TRA are read separately, by key.
class RptAATReport : public report_frame::GestorReporte {
 public:
  RptAATReport()
      : GestorReporte({.name = "RptAAT",
                       .geometry = "#REPORT,AT(115,1115,8125,8688),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(10,10,7896,208)",
                       .export_title = "Report the AAT",
                       .relations = {"AAT", "ART"},
                       .files = {"TRA"},
                       .break_group = kGroup,
                       .names_first = {{"glo:agrupacion"}, {"glo:agrupacion_fin"}},
                       .names = {{"glo:ciausr"}, {"glo:bodega"}}}) {
    // A grouping without lines has nothing to list or count.
    view_.join("AAI", "AAI:AAILLAVE", {"AAT:COMPANIA", "AAT:BODEGA", "AAT:AGRUPACION"});
  }

 private:
  // One constant for the break in the constructor and for the group, header, footer and count
  // reset in the layout, which all have to name the same field.
  static constexpr const char* kGroup = "AAT:AGRUPACION";

  data::View* data_view() override { return &view_; }

  report::Layout build_layout() override {
    report::Layout l;
    // The same four numbers as in the geometry text. The heading band ends at 10 + 1094 = 1104,
    // above the area's top of 1115; the area ends at 1115 + 8688 = 9803 and the footing starts
    // below it, at 9830.
    l.area = {115, 1115, 8125, 8688};
    l.add_group(kGroup, field_value("AAT:AGRUPACION"));
    l.add(page_heading({.table = "AAT",
                        .title = "AGRUPACIONES",
                        .ref = "Ref - Dorp3:RptAAT",
                        .headings = {{"REFERENCIA", {31, 880}},
                                     {"AGRUPACION", {1400, 880}},
                                     {"DESCRIPCION", {3000, 880}},
                                     {"SIGNO", {6000, 880}}},
                        .band = {125, 10},
                        .height = 1094,
                        .logo = {5115, 198, 833, 600}}));
    l.add(report::group_header(kGroup, 230,
                               {
                                   shown(field_value("AAT:AGRUPACION"), "@s4", {1400, 20}),
                                   shown(kept_value(tipo_agrup_), "@s20", {2000, 20}),
                                   shown(field_value("AAT:DESCRIPCION"), "@s30", {3600, 20}),
                               }));
    l.add(report::detail("line", 208,
                         {
                             shown(field_value("AAI:REFERENCIA"), "@s16", {31, 10}),
                             shown(kept_value(descripcion_), "@s30", {3000, 10}),
                             caption("", {5800, 10}),
                             shown(field_value("AAI:SIGNO"), "@s1", {6100, 10}),
                         }));
    // The count restarts with each grouping, while the page footing is given the same band,
    // "line", for its own count.
    l.add(report::group_footer(kGroup, 260,
                               {
                                   caption("TOTALES DE REGISTROS  >>>", {2906, 30}),
                                   count_of("line", {4600, 30}, 400).reset_on_group(kGroup),
                               }));
    l.add(page_footing({.band = {104, 9830}, .count_width = width_of(16), .counted_band = "line"}));
    return l;
  }

  // The article or transaction type the line names; one not found leaves a blank description.
  // No article belongs to the other lines: the warehouse column they export stays blank.
  void look_up_reference() {
    // The type belongs to the grouping (AAT:TIPO) and not to the line, so all lines of one
    // grouping take the same branch: "A" for articles, "T" for transaction types, the rest
    // undefined.
    const std::string_view kind = tipo_.clipped_view();
    const Value& reference = aai().held(referencia_index_);
    if (kind == "A") {
      // The values follow the key columns given to article_: company, warehouse, article. A
      // different order would search for the wrong row.
      article_.fetch({zb55::GLO_CIAUSR.get(), zb55::GLO_BODEGA.get(), reference});
      // At most 30 characters are kept, the width of the printed field and of the export column; a
      // shorter description is taken whole.
      descripcion_.text_to_fill().assign(article_description_.whole_view().substr(0, 30));
      tipo_agrup_.text_to_fill() = "Articulos";
      return;
    }
    // The export reads ART:BODEGA for every line. Without this, a transaction line would show the
    // warehouse of the last article fetched.
    data::buffer("ART").clear();
    if (kind == "T") {
      // TRA:TRANS holds two characters: a longer reference is looked up by its first two.
      transaction_.fetch({zb55::GLO_CIAUSR.get(), reference});
      descripcion_.text_to_fill().assign(transaction_description_.whole_view().substr(0, 30));
      tipo_agrup_.text_to_fill() = "Transacciones";
    } else {
      descripcion_.text_to_fill().clear();
      tipo_agrup_.text_to_fill() = "No Definido";
    }
  }

  // The seven values the export row and the delimited line carry, clipped where they are held.
  std::array<std::string_view, 7> values() const {
    // These are views into the buffers and kept values, not copies. They have to be used before
    // the next record or lookup changes what they point to. Their order must match kHeadings.
    return {agrupacion_.clipped_view(),  description_.clipped_view(),           clip_view(tipo_agrup_.text()), referencia_.clipped_view(),
            clip_view(descripcion_.text()), signo_.clipped_view(), article_warehouse_.clipped_view()};
  }

  void ProcesaInforme() override {
    write_header("AGRUPACION |DESCRIPCION |TIPO AGRUPACION |REFERENCIA |DESCRIPCION |SIGNO");
    progress_text(referencia_.clipped_view());
    // Has to come before print: the line shows descripcion_ and the group header tipo_agrup_, and
    // both would otherwise still hold the previous line's texts. The export row reads them too.
    look_up_reference();
    print("line");
    CapturaExportacion();
    if (archivo()) {
      std::string text;
      for (std::string_view v : values()) text += (text.empty() ? "" : "|") + report_frame::delimited_field(v);
      write_line(text);
    }
  }

  void CapturaExportacion() override {
    report_frame::ExportRow& row = export_data().qdat.emplace_back();
    int column = 0;
    // Columns count from 1, in step with the ids given in OpcionesExportacion: the reference,
    // fourth in values(), lands in column 4.
    for (std::string_view v : values()) row.set(++column, v);
  }

  void OpcionesExportacion() override {
    struct ExportHeading {
      const char* name;
      const char* picture;
    };
    // One entry for each value of values(), in the same order. The widths repeat those of the
    // fields, 30 for descriptions and 16 for the reference.
    static const ExportHeading kHeadings[] = {
        {"AGRUPACION", "s20"},  {"DESCRIPCION", "s30"},     {"tipo_agrup", "s20"},
        {"CóDIGO DE LA REFERENCIA", "s16"}, {"descripcion", "s30"}, {"SI SUMA O RESTA", "s1"},
        {"CóDIGO DE LA BODEGA", "s2"},
    };
    auto& e = export_data();
    // Cleared first so that setting the options again does not append a second set of headings.
    e.qhl.clear();
    int16_t id = 0;
    for (const ExportHeading& h : kHeadings)
      e.qhl.push_back({++id, rt::utf8_to_cp1252(h.name), 100, std::string("@") + h.picture});
    // The list names all seven columns and the second argument repeats their number; a column
    // added to values() and kHeadings needs both changed.
    e.set_options("1,2,3,4,5,6,7,", "7", frame().export_title);
  }

  static data::Record& aai() { return data::buffer("AAI"); }

  data::View view_{"AAT"};
  // Filled by look_up_reference for each line, this and the description below are shown through
  // kept_value, so the layout refers to these members and they must live as long as the report.
  Value tipo_agrup_{""};   // LOC:TIPO_AGRUP
  Value descripcion_{""};  // LOC:DESCRIPCION
  // What every line reads, found once.
  const BufferField agrupacion_{"AAT:AGRUPACION"}, description_{"AAT:DESCRIPCION"}, tipo_{"AAT:TIPO"},
      referencia_{"AAI:REFERENCIA"}, signo_{"AAI:SIGNO"}, article_description_{"ART:DESCRIPCION"},
      article_warehouse_{"ART:BODEGA"}, transaction_description_{"TRA:DESCRIPCION"};
  // The column's position is looked up once here, so each line reads the reference by number
  // instead of by name.
  const int referencia_index_ = aai().index_of("REFERENCIA");
  // Few articles and transaction types, line after line: kept by their keys.
  KeptRows article_{"ART", "ART:ARTLLAVE", {"COMPANIA", "BODEGA", "ARTICULO"}};
  // The column list sets the order in which fetch expects its values: company first, then the
  // code.
  KeptRows transaction_{"TRA", "TRA:TRALLAVE", {"COMPANIA", "TRANS"}};
};

}  // namespace

void WinRptAAT() { run_window<WinRptAATWindow>(); }
void RptAAT() { run_report<RptAATReport>(); }

namespace {
// The layouts, for the checks over every report's layout.
[[maybe_unused]] const bool registered = report_frame::register_report<RptAATReport>();
}  // namespace

}  // namespace dara::listings
