// The pending requests: their launch window (WinRptPendient, the guide window over its own table,
// with four modes) and their report (RptPAFPendient). The report lists the pending requests of the
// user's company and warehouse chosen by guide number, invoice, distributor or date, in distributor
// order, each with its lines still pending. A break on the guide number carries the page heading
// and the request's data: a spacer band printed before a request's first line makes the engine
// print it, so a request without pending lines prints nothing and a page continued within a
// request has no heading.
#include <optional>
#include <string>
#include <string_view>

#include "dispatch/additional_data.h"
#include "dispatch/kept_rows.h"
#include "dispatch/launch_windows.h"
#include "dispatch/procedures.h"
#include "dispatch/rows.h"
#include "frame/parameters.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/report/layout.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "report_frame/bands.h"
#include "report_frame/fields.h"
#include "report_frame/layouts.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"
#include "report_frame/statements.h"

namespace dara::dispatch {

using namespace frame;
using report_frame::field_value;
using report_frame::variable_value;

namespace {

using report_frame::lit;
std::string glo(const CStringVar& v) { return rt::clip(v.text()); }


// The request statement of the mode in GLO:CLASIFICA (its exact text); none for another mode.
std::string request_statement() {
  std::string mode = rt::clip(GLO_CLASIFICA.text());
  auto range = [](const char* column) {
    return std::string("SELECT * FROM PAF  WHERE (") + column + " BETWEEN " + lit(glo(GLO_DESDE)) + " AND " +
           lit(glo(GLO_HASTA)) + ")";
  };
  std::string start;
  if (mode == "Distribuidor") start = range("PAF.IDCONTRATANTE");
  else if (mode == "Factura") start = range("PAF.IDMEDICO");
  else if (mode == "Nro de Guia") start = range("PAF.IDNAVEGACION");
  else if (mode == "Fecha")
    start = "SELECT * FROM PAF  WHERE (PAF.F_PEDIDO BETWEEN CAST(" + lit(year_day_month(GLO_F_D.integer())) +
            " AS DATETIME) AND CAST(" + lit(year_day_month(GLO_F_H.integer())) + " AS DATETIME))";
  else
    return "";
  // Requests of one distributor follow one another in the order of their consecutive.
  return start + " AND PAF.COMPANIA = " + lit(glo(zb55::GLO_CIAUSR)) + " AND PAF.BODEGA = " + lit(glo(zb55::GLO_BODEGA)) +
         " AND (PAF.TRAMITE = " + lit("5") + " OR PAF.TRAMITE = " + lit("4") + ")" +
         " ORDER BY PAF.IDCONTRATANTE, PAF.CNSPAF";
}

class RptPAFPendientReport : public report_frame::GestorReporte {
 public:
  RptPAFPendientReport()
      : GestorReporte({.name = "RptPAFPendient",
                       .view = report_frame::ViewKind::Bodega,
                       .geometry = "#REPORT,AT(302,469,8146,9719),PAPER(PAPER:USER,8500,11000)#DETAIL,AT()",
                       .export_title = "Report the BDG",
                       .relations = {"PAF", "ART"},
                       .files = {"BDG", "WAD", "PAFD"},
                       .names = {{"glo:desde"}, {"glo:hasta"}}}) {}

 private:
  report::Layout build_layout() override;

  void ProcesaInforme() override {
    write_header("ARTICULO|DESCRIPCION|PRESENTACION|CANTIDAD SOLICITADA|");
    std::string statement = request_statement();
    // Another mode than the window's four sends nothing and prints nothing.
    if (statement.empty()) return;
    zb55::GLO_FILTRADO = statement;
    // "Abort" at a refusal cancels the report, as "Cancel" after a row does; a request whose lines
    // were aborted ends the rows.
    static_cast<void>(report_frame::Statement("PAF", report_frame::refusal::kDriverText, this)
                          .rows(statement, [this] { return request() && !report_frame::cancel_pressed(); }));
  }

  bool request() {
    std::string type = gunt::VERTGE("Tge:PafIDNAVEGACION", {}, {}, 0, 0);
    GLO_TIPOWAD = type;
    LeeDatoAdicional(rt::clip(type), report_frame::clipped("PAF:IDNAVEGACION"));
    bool first_printed = false;
    std::string lines = "SELECT * FROM PAFD WHERE PAFD.CNSPAF = " + lit(report_frame::clipped("PAF:CNSPAF")) +
                        " AND PAFD.ESTADO = " + lit("2");
    report_frame::Outcome read = report_frame::Statement("PAFD", report_frame::refusal::kDriverText, this).rows(lines, [&] {
      Lookups& l = lookups();
      if (!first_printed) {
        l.bdg.fetch({zb55::GLO_CIAUSR.get(), zb55::GLO_BODEGA.get()});
        print("spacer");
        first_printed = true;
      }
      data::Record& pafd = data::buffer("PAFD");
      l.art.fetch({zb55::GLO_CIAUSR.get(), zb55::GLO_BODEGA.get(), pafd.get("ARTICULO")});
      print("line");
      CapturaExportacion();
      if (archivo()) {
        data::Record& art = data::buffer("ART");
        write_line(report_frame::delimited_field(rt::clip(pafd.text("ARTICULO"))) + "|" + report_frame::delimited_field(rt::clip(art.text("DESCRIPCION"))) + "|" +
                   report_frame::delimited_field(rt::clip(art.text("PRESENTACION"))) + "|" + rt::format_picture("@n9.2", pafd.get("Q_P_SOLICITA")) + "|");
      }
      return !report_frame::cancel_pressed();
    });
    return read.end == report_frame::End::Done;
  }

  // The warehouse and the articles the lines read, kept for the report (found on its thread).
  struct Lookups {
    KeptRows bdg{"BDG", "BDG:BDGLLAVE", {"COMPANIA", "BODEGA"}};
    KeptRows art{"ART", "ART:ARTLLAVE", {"COMPANIA", "BODEGA", "ARTICULO"}};
  };
  Lookups& lookups() {
    if (!lookups_) lookups_.emplace();
    return *lookups_;
  }
  std::optional<Lookups> lookups_;
};

report::Control at(std::string_view utf8, int x, int y) { return report_frame::caption(utf8, {x, y}); }
report::Control fld(std::string_view qualified, std::string picture, int x, int y) {
  return report_frame::shown(field_value(qualified), std::move(picture), {x, y});
}
report::Control var(Var& v, std::string picture, int x, int y) {
  return report_frame::shown(variable_value(v), std::move(picture), {x, y});
}
report::Font font(int points, bool bold = false, bool underline = false) {
  report::Font f;
  f.points = points;
  if (bold) f.weight = report::Font::bold;
  f.underline = underline;
  return f;
}
report::Control styled(report::Control c, const report::Font& f) { return std::move(c).with_font(f); }

report::Layout RptPAFPendientReport::build_layout() {
  report::Layout l;
  l.paper_width = 8500;
  l.paper_height = 11000;
  l.area = {302, 469, 8146, 9719};
  l.add_group("guide", field_value("PAF:IDNAVEGACION"));
  l.add(report::page_header(115, {}).at({302, 323}));
  const report::Font small = font(8), heading = font(8, true, true), title = font(12, true);
  l.add(report::group_header(
      "guide", 2969,
      {styled(at("Sistema - Norvadex", 52, 52), small), report::image("", {6900, 52, 1000, 500}).named("?LOGO"),
       styled(at("Solicitudes Pendientes", 3100, 250), title), styled(at("Ref - Dara4:RptPAFPendient", 52, 210), small),
       at("Bodega :", 52, 700), var(zb55::GLO_BODEGA, "@s2", 700, 700), fld("BDG:DESCRIPCION", "@s40", 950, 700),
       report::page_number("@pPagina <<<#p", {6900, 700, 1000, 177}), at("Fecha :", 52, 900),
       var(zb55::GLO_FECHA, "@d6.", 700, 900), var(zb55::GLO_USUARIO, "@s12", 1700, 900), at("Hora :", 6900, 900),
       var(zb55::GLO_HORA, "@t4.", 7400, 900), report::box({52, 1150, 8000, 1450}),
       styled(at("Nro de Guia : ", 150, 1250), heading), fld("PAF:IDNAVEGACION", "@s20", 1200, 1250),
       styled(at("Solicitud No.", 3300, 1250), heading), fld("PAF:PEDIDO", "@s16", 4300, 1250),
       styled(at("Fecha :", 6000, 1250), heading), fld("PAF:F_PEDIDO", "@d6.", 6600, 1250),
       at("Factura :", 150, 1550), fld("PAF:IDMEDICO", "@s20", 1200, 1550), at("Vales :", 3300, 1550),
       fld("WAD:CAMPO_9", "@s40", 4300, 1550), at("Distribuidor :", 150, 1850), fld("PAF:IDCONTRATANTE", "@s20", 1200, 1850),
       fld("WAD:CAMPO_4", "@s60", 3300, 1850), styled(at("Articulo  ", 52, 2750), heading),
       styled(at("Descripción  ", 1300, 2750), heading), styled(at("Presentación", 4500, 2750), heading),
       styled(at("Cantidad Solicitada", 6900, 2750), heading)}));
  l.add(report::detail("spacer", 83, {}));
  l.add(report::detail("line", 177,
                       {fld("PAFD:ARTICULO", "@s16", 52, 0), fld("ART:DESCRIPCION", "@s60", 1300, 0),
                        report::field(field_value("ART:PRESENTACION"), "@s80", {4500, 0, 2350, 177}),
                        fld("PAFD:Q_P_SOLICITA", "@n9.2", 7200, 0)}));
  l.add(report::page_footer(271, {}).at({302, 10198}));
  return l;
}

const VentanaGuiasDef& pendient() {
  static const VentanaGuiasDef def{.name = "WinRptPendient",
                                   .title = "Informe de Solicitudes Pendientes",
                                   .mode_by_number = "Nro de Guia",
                                   .mode_by_date = "Fecha",
                                   .picked = "PAF:IDNAVEGACION",
                                   .list = SlcPAFPendient,
                                   .report = RptPAFPendient,
                                   .more_text_modes = {{"Distribuidor", "PAF:IDCONTRATANTE"}, {"Factura", "PAF:IDMEDICO"}},
                                   .lookups = 3};
  return def;
}

}  // namespace

void WinRptPendient() { run_guide_window(pendient()); }
void RptPAFPendient() { report_frame::run_report<RptPAFPendientReport>(); }

namespace {
// The layouts, for the checks over every report's layout.
[[maybe_unused]] const bool registered = report_frame::register_report<RptPAFPendientReport>();
}  // namespace

}  // namespace dara::dispatch
