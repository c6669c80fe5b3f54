// The cancelled requests: the launch window WinRptAnulada (the guide window over them), the list
// SlcPAFAnula its lookups open, and the report RptPAFAnula.
//
// The report reads every line of the user's requests through a view of PAF joined to PAFD, in
// PAF:PAFLLAVE0 order; its record validation keeps the cancelled requests of the user's company
// and warehouse in the window's range and does the lookups the bands print, and its record step
// prints the line under the group header the engine prints whenever the guide number changes.
#include <optional>
#include <string>
#include <string_view>

#include "dispatch/additional_data.h"
#include "dispatch/kept_rows.h"
#include "dispatch/launch_windows.h"
#include "dispatch/procedures.h"
#include "dispatch/selection_list.h"
#include "frame/parameters.h"
#include "platform/data/record.h"
#include "platform/data/view.h"
#include "platform/report/layout.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/zb55/zb55.h"
#include "report_frame/bands.h"
#include "report_frame/fields.h"
#include "report_frame/layouts.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"

namespace dara::dispatch {

using namespace frame;
using report_frame::caption;
using report_frame::field_value;
using report_frame::shown;

namespace {

constexpr const char* kCancelled = "3";

// The text a request list shows for a request state (PAF:TRAMITE); empty for any other code.
std::string state_text(std::string_view state) {
  std::string code = rt::clip(state);
  return code == "1" ? "Por Despachar" : code == "2" ? "Despachado" : code == "3" ? "Anulada" : code == "4" ? "Pendiente" : "";
}

// A cancelled request of the user's company and warehouse (the request in this thread's buffer).
bool cancelled_of_user() {
  const data::Record& paf = data::buffer("PAF");
  return rt::clip(paf.text("TRAMITE")) == kCancelled && rt::clip(paf.text("BODEGA")) == rt::clip(zb55::GLO_BODEGA.text()) &&
         rt::clip(paf.text("COMPANIA")) == rt::clip(zb55::GLO_CIAUSR.text());
}

thread_local std::string g_estado;  // LOC:ESTADO, the state text of the list's row

const ListaSeleccionDef& slc_paf_anula() {
  static const ListaSeleccionDef list{
      .name = "SlcPAFAnula",
      .title = "Seleccionar  Nro Guia",
      .help_id = "Dara4:SlcPAF",
      .table = "PAF",
      .tabs = {"Por Pedido", "Por Fecha"},
      .orders = {"PAF:PAFLLAVE1", "PAF:PAFLLAVE2", "PAF:PAFLLAVE"},
      .locators = {"PAF:COMPANIA", "PAF:COMPANIA", "PAF:COMPANIA"},
      .columns = {{"Bodega", 29, "@s2", "PAF:BODEGA"},
                  {"Nro de Guia", 67, "@s20", "PAF:IDNAVEGACION"},
                  {"Pedido", 59, "@s16", "PAF:PEDIDO"},
                  {"Fecha", 46, "@d6.", "PAF:F_PEDIDO"},
                  {"Solicitado Por", 80, "@s20", "PAF:COD_PIDIO"},
                  {"", 11, "@s1", "PAF:TRAMITE"},
                  {"Estado", 80, "@s20", "", [] { return Value(g_estado); }}},
      .keeps = cancelled_of_user,
      .fill = [] { g_estado = rt::fit_cstring(state_text(data::buffer("PAF").text("TRAMITE")), 21); },
      .tables = {"PAF"},
      .names = {{"loc:estado", [] { return Value(g_estado); }}}};
  return list;
}

const VentanaGuiasDef& win_rpt_anulada() {
  static const VentanaGuiasDef def{.name = "WinRptAnulada",
                                   .title = "Informe de Solicitudes Anuladas",
                                   .mode_by_number = "Nro de Guia",
                                   .mode_by_date = "Fecha",
                                   .picked = "PAF:IDNAVEGACION",
                                   .list = SlcPAFAnula,
                                   .report = RptPAFAnula};
  return def;
}

data::Record& paf() { return data::buffer("PAF"); }
data::Record& pafd() { return data::buffer("PAFD"); }

class RptPAFAnulaReport : public report_frame::GestorReporte {
 public:
  RptPAFAnulaReport()
      : GestorReporte({.name = "RptPAFAnula",
                       .geometry = "#REPORT,AT(302,1677,8146,8510),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,188)",
                       .export_title = "Report the PAF",
                       .relations = {"PAF", "ART"},
                       .files = {"PAFD", "WAD", "BDG"},
                       .captures_export = false,
                       .names = {{"glo:desde"}, {"glo:hasta"}}}) {
    // Inner: a cancelled request without lines prints nothing. The lines of a request follow
    // their article, as ties of the key are broken the same way on every engine.
    view_.join("PAFD", "PAFD:PAFDLLAVE0", {"PAF:CNSPAF"});
    if (view_.set_order("PAF:PAFLLAVE0,PAFD:ARTICULO,PAFD:Q_P_SOLICITA") != NivelBenigno)
      throw std::logic_error(view_.error_text());
    // The rows the record validation keeps are of these; the tests below stay.
    view_.add_range("PAF:COMPANIA", [] { return zb55::GLO_CIAUSR.get(); });
    view_.add_range("PAF:BODEGA", [] { return zb55::GLO_BODEGA.get(); });
    view_.add_range("PAF:TRAMITE", Value(kCancelled));
  }

 private:
  static constexpr const char* kGuide = "guide";

  data::View* data_view() override { return &view_; }

  // The view's records in order, each offered to the record validation; the order and filter
  // texts of other reports are not this one's.
  data::Read next() override {
    while (true) {
      data::Read read = classes::ReportManager::next();
      if (!read.row() || ValidateRecord()) return read;
    }
  }

  // The files and fields every line reads, found by name once for the report (on its thread).
  struct Lookups {
    data::Record& paf = data::buffer("PAF");
    data::Record& pafd = data::buffer("PAFD");
    int tramite = paf.index_of("TRAMITE"), bodega = paf.index_of("BODEGA"), compania = paf.index_of("COMPANIA"),
        f_pedido = paf.index_of("F_PEDIDO"), idnavegacion = paf.index_of("IDNAVEGACION"),
        articulo = pafd.index_of("ARTICULO");
    KeptRows art{"ART", "ART:ARTLLAVE", {"COMPANIA", "BODEGA", "ARTICULO"}};
    KeptRows bdg{"BDG", "BDG:BDGLLAVE", {"COMPANIA", "BODEGA"}};
    DatosAdicionales wad;
    // A range bound as the guide is compared with it: clipped and in capitals, made again only
    // when the variable's text changes.
    struct Bound {
      std::string text, upper;
      const std::string& of(const CStringVar& v) {
        if (upper.empty() || text != v.text()) text = v.text(), upper = rt::upper(rt::clip(text));
        return upper;
      }
    } desde, hasta;
  };

  // A held value's text without its blanks on the right is `s`.
  static bool clipped_is(const Value& v, std::string_view s) {
    if (!v.is_text()) return rt::clip(v.to_text()) == s;
    std::string_view t = v.text();
    return t.size() >= s.size() && t.substr(0, s.size()) == s && t.find_first_not_of(' ', s.size()) == std::string_view::npos;
  }
  static std::string_view clipped(std::string_view s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

  // Record validation: the request's state, warehouse, company and range; then the lookups.
  bool ValidateRecord() {
    if (!lookups_) lookups_.emplace();
    Lookups& l = *lookups_;
    // cancelled_of_user(), by position.
    if (!clipped_is(l.paf.held(l.tramite), kCancelled) || !clipped_is(l.paf.held(l.bodega), clipped(zb55::GLO_BODEGA.text())) ||
        !clipped_is(l.paf.held(l.compania), clipped(zb55::GLO_CIAUSR.text())))
      return false;
    if (clipped(GLO_CLASIFICA.text()) == "Fecha") {
      int64_t day = l.paf.held(l.f_pedido).to_int();
      if (day < GLO_F_D.integer() || day > GLO_F_H.integer()) return false;
    } else {
      std::string guide = rt::upper(rt::clip(l.paf.held(l.idnavegacion).to_text()));
      if (guide < l.desde.of(GLO_DESDE) || guide > l.hasta.of(GLO_HASTA)) return false;
    }
    l.art.fetch({zb55::GLO_CIAUSR.get(), zb55::GLO_BODEGA.get(), l.pafd.held(l.articulo)});
    std::string type = gunt::VERTGE("Tge:PafIDNAVEGACION", {}, {}, 0, 0);
    GLO_TIPOWAD = type;
    l.wad.lee(rt::clip(type), rt::clip(l.paf.held(l.idnavegacion).to_text()));
    l.bdg.fetch({zb55::GLO_CIAUSR.get(), zb55::GLO_BODEGA.get()});
    return true;
  }

  // The record step: the line (after the group header of a new guide number) and its text line.
  void ProcesaInforme() override {
    progress_text(rt::clip(paf().text("CNSPAF")));
    print("line");
    if (archivo())
      write_line(report_frame::delimited_field(report_frame::clipped("ART:DESCRIPCION"), ',') + "," +
                 rt::format_picture("@n015.2", pafd().get("Q_P_SOLICITA")) + "," +
                 report_frame::delimited_field(report_frame::clipped("ART:PRESENTACION"), ',') + "," +
                 report_frame::delimited_field(report_frame::clipped("PAFD:ARTICULO"), ',') + ",");
  }

  report::Layout build_layout() override {
    report::Font title;
    title.points = 12;
    title.weight = report::Font::bold;
    report::Font small;
    small.points = 8;
    report::Font bold;
    bold.weight = report::Font::bold;
    report::Layout l;
    l.area = {302, 1677, 8146, 8510};
    l.add_group(kGuide, field_value("PAF:IDNAVEGACION"));
    l.add(report::page_header(
              1281,
              {
                  report::image("", {10, 10, 1000, 600}).named("?LOGO"),
                  caption("Solicitudes Anuladas", {3000, 80}).with_font(title),
                  caption("Bodega :", {1200, 700}),
                  shown(variable_value(zb55::GLO_BODEGA), "@s2", {1800, 700}),
                  shown(field_value("BDG:DESCRIPCION"), "@s40", {2100, 700}),
                  report::page_number("@pPagina <<<#p", {6800, 700, 1200, 167}),
                  caption("Sistema - Norvadex", {10, 900}).with_font(small),
                  caption("Fecha :", {6300, 900}),
                  shown(variable_value(zb55::GLO_FECHA), "@d6.", {6900, 900}),
                  caption("Ref - Dara4:RptPAFAnula", {10, 1080}).with_font(small),
                  shown(variable_value(zb55::GLO_USUARIO), "@s12", {2000, 1080}),
                  caption("Hora :", {6300, 1080}),
                  shown(variable_value(zb55::GLO_HORA), "@t4.", {6900, 1080}),
              })
              .at({302, 323}));
    report::Font heading = report_frame::bold_underlined();
    l.add(report::group_header(kGuide, 2156,
                               {
                                   report::box({10, 20, 8100, 1750}),
                                   caption("Nro de Guia : ", {100, 100}).with_font(heading),
                                   shown(field_value("PAF:IDNAVEGACION"), "@s20", {1150, 100}),
                                   caption("Solicitud No.", {3000, 100}).with_font(heading),
                                   shown(field_value("PAF:PEDIDO"), "@s16", {4000, 100}),
                                   caption("Fecha :", {5800, 100}).with_font(heading),
                                   shown(field_value("PAF:F_PEDIDO"), "@d6.", {6400, 100}),
                                   caption("Factura :", {100, 420}),
                                   shown(field_value("PAF:IDMEDICO"), "@s20", {1150, 420}),
                                   caption("Vales :", {100, 740}),
                                   shown(field_value("WAD:CAMPO_9"), "@s40", {1150, 740}),
                                   caption("Distribuidor :", {100, 1060}),
                                   shown(field_value("PAF:IDCONTRATANTE"), "@s20", {1150, 1060}),
                                   shown(field_value("WAD:CAMPO_4"), "@s40", {2700, 1060}),
                                   caption("Anulado Por :", {100, 1380}),
                                   caption("Articulo  ", {10, 1900}).with_font(bold),
                                   caption("Descripción  ", {1300, 1900}).with_font(bold),
                                   caption("Presentación", {4200, 1900}).with_font(bold),
                                   caption("Cantidad Solicitada", {6900, 1900}).with_font(bold),
                               }));
    l.add(report::detail("line", 188,
                         {
                             shown(field_value("PAFD:ARTICULO"), "@s16", {10, 10}),
                             shown(field_value("ART:DESCRIPCION"), "@s60", {1300, 10}),
                             shown(field_value("ART:PRESENTACION"), "@s80", {4200, 10}),
                             shown(field_value("PAFD:Q_P_SOLICITA"), "@n9.2", {7000, 10}),
                         }));
    l.add(report::page_footer(271, {}).at({302, 10198}));
    return l;
  }

  static std::function<Value()> variable_value(Var& v) { return report_frame::variable_value(v); }

  data::View view_{"PAF"};
  std::optional<Lookups> lookups_;
};

}  // namespace

void SlcPAFAnula() { run_selection_list(slc_paf_anula()); }
void WinRptAnulada() { run_guide_window(win_rpt_anulada()); }
void RptPAFAnula() { report_frame::run_report<RptPAFAnulaReport>(); }

namespace {
// The layouts, for the checks over every report's layout.
[[maybe_unused]] const bool registered = report_frame::register_report<RptPAFAnulaReport>();
}  // namespace

}  // namespace dara::dispatch
