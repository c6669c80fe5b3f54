// The load-control sheet: its launch window (WinRptPlanilla, the guide window over its own
// table) and its report (RptPlanilla). For each dispatched request of the range the sheet prints a
// heading, one line per picking line with the quantity split into whole pallets, whole boxes and
// loose units, and the request's totals; the heading and the totals are the header and footer of
// a break on the request, so a request without picking lines prints nothing.
#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "dispatch/additional_data.h"
#include "dispatch/kept_rows.h"
#include "dispatch/launch_windows.h"
#include "dispatch/planilla.h"
#include "dispatch/procedures.h"
#include "dispatch/rows.h"
#include "frame/parameters.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/report/layout.h"
#include "platform/report/text_box.h"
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

namespace {

// The report variables of one run (LOC:), on the report's thread.
struct Locales {
  int64_t hora = 0;
  std::string articulo, ubicacion;
  Estibas split;
};
thread_local Locales g_loc;

using report_frame::lit;
std::string glo(const CStringVar& v) { return rt::clip(v.text()); }

std::string request_statement() {
  std::string states = " AND (PAF.TRAMITE = " + lit("2") + " OR PAF.TRAMITE = " + lit("5") + ")";
  std::string store = "PAF.COMPANIA = " + lit(glo(zb55::GLO_CIAUSR)) + " AND PAF.BODEGA = " + lit(glo(zb55::GLO_BODEGA));
  if (glo(GLO_CLASIFICA) == "Solicitud")
    return "SELECT * FROM PAF WHERE (PAF.PEDIDO BETWEEN " + lit(glo(GLO_DESDE)) + " AND " + lit(glo(GLO_HASTA)) + ")" +
           " AND " + store + states;
  return "SELECT * FROM PAF WHERE " + store + " AND (PAF.F_PEDIDO BETWEEN CAST(" + lit(year_day_month(GLO_F_D.integer())) +
         " AS DATETIME) AND CAST(" + lit(year_day_month(GLO_F_H.integer())) + " AS DATETIME))" + states +
         " ORDER BY PAF.PEDIDO, PAF.CNSPAF";
}

class RptPlanillaReport : public report_frame::GestorReporte {
 public:
  RptPlanillaReport()
      : GestorReporte({.name = "RptPlanilla",
                       .view = report_frame::ViewKind::Bodega,
                       .geometry = "#REPORT,AT(94,52,8146,10938),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,292)",
                       .export_title = "Report the BDG",
                       .relations = {"PAF", "ART", "UNC"},
                       .files = {"BDG", "WAD", "PAFM"}}) {
    g_loc = {};
  }

 private:
  report::Layout build_layout() override;

  void ProcesaInforme() override {
    write_header("PRODUCTO|UBICACION|ESTIBAS|CAJAS|UNIDADES|");
    std::string statement = request_statement();
    zb55::GLO_FILTRADO = statement;
    // "Abort" at a refusal cancels the report, as "Cancel" after a row does; a request whose lines
    // were aborted ends the rows.
    static_cast<void>(report_frame::Statement("PAF", report_frame::refusal::kDriverText, this).rows(statement, [this] {
      return request() && !report_frame::cancel_pressed();
    }));
  }

  // One request: the clock, the additional data, the totals reset, its picking lines.
  bool request() {
    g_loc.hora = rt::clock_now();
    std::string type = gunt::VERTGE("Tge:PafIDNAVEGACION", {}, {}, 0, 0);
    GLO_TIPOWAD = type;
    lookups().wad.lee(rt::clip(type), report_frame::clipped_view("PAF:IDNAVEGACION"));
    g_loc.split.total_estibas = g_loc.split.total_cajas_linea = g_loc.split.total_unidades = g_loc.split.total_cajas = 0;
    std::string lines = "SELECT * FROM PAFM WHERE PAFM.CNSPAF = " + lit(report_frame::clipped("PAF:CNSPAF"));
    return report_frame::Statement("PAFM", report_frame::refusal::kDriverText, this)
               .rows(lines, [this] { return line() && !report_frame::cancel_pressed(); })
               .end == report_frame::End::Done;
  }

  // The files and fields every request and line reads, found by name once for the report (on its
  // thread).
  struct Lookups {
    DatosAdicionales wad;
    data::Record& pafm = data::buffer("PAFM");
    int ubicacion = pafm.index_of("UBICACION"), articulo = pafm.index_of("ARTICULO"), und = pafm.index_of("UND"),
        undcial = pafm.index_of("UNDCIAL"), cantidad = pafm.index_of("CANTIDAD");
    KeptRows art{"ART", "ART:ARTLLAVE", {"COMPANIA", "BODEGA", "ARTICULO"}};
    int art_articulo = art.record().index_of("ARTICULO"), descripcion = art.record().index_of("DESCRIPCION"),
        presentacion = art.record().index_of("PRESENTACION"), und_epq = art.record().index_of("UND_EPQ"),
        peso_neto = art.record().index_of("PESO_NETO");
    report_frame::RelatedRow unc{"UNC", "UNC:UNCLLAVE", {"COMPANIA", "BODEGA", "UND", "UNDCIAL"}};
    int factor = data::buffer("UNC").index_of("FACTOR");
  };
  Lookups& lookups() {
    if (!lookups_) lookups_.emplace();
    return *lookups_;
  }

  // A held value's text, without its blanks on the right.
  static std::string clipped(const Value& v) { return v.is_text() ? rt::clip(v.text()) : rt::clip(v.to_text()); }

  bool line() {
    Lookups& l = lookups();
    const data::Record& pafm = l.pafm;
    g_loc.ubicacion = clipped(pafm.held(l.ubicacion));
    l.art.fetch({zb55::GLO_CIAUSR.get(), zb55::GLO_BODEGA.get(), pafm.held(l.articulo)});
    const data::Record& art = l.art.record();
    g_loc.articulo = (clipped(art.held(l.art_articulo)) + "  " + clipped(art.held(l.descripcion)) + "  " +
                      clipped(art.held(l.presentacion)))
                         .substr(0, 80);
    // CalculaEstibas: the commercial unit's factor, then the split.
    const data::Record& unc = l.unc.fetch_or_clear(
        {zb55::GLO_CIAUSR.get(), zb55::GLO_BODEGA.get(), pafm.held(l.und), pafm.held(l.undcial)});
    g_loc.split.split(pafm.held(l.cantidad).to_number(), packing_number(art.held(l.und_epq).to_text()),
                      art.held(l.peso_neto).to_number(), unc.held(l.factor).to_number());
    print("line");
    CapturaExportacion();
    if (archivo()) {
      auto n10 = [](double v) { return rt::format_picture("@n10", Value(v)); };
      write_line(report_frame::delimited_field(rt::clip(g_loc.articulo)) + "|" +
                 report_frame::delimited_field(g_loc.ubicacion) + "|" + n10(g_loc.split.estibas) + "|" +
                 n10(g_loc.split.cajas) + "|" + n10(g_loc.split.unidades) + "|");
    }
    return true;
  }

  std::optional<Lookups> lookups_;
};

constexpr int kProductWidth = 4396;

report::Control at(std::string_view utf8, int x, int y) { return report_frame::caption(utf8, {x, y}); }
report::Control val(std::function<Value()> v, std::string picture, int x, int y) {
  return report_frame::shown(std::move(v), std::move(picture), {x, y});
}
report::Control fld(std::string_view qualified, std::string picture, int x, int y) {
  return val(field_value(qualified), std::move(picture), x, y);
}
template <typename T>
std::function<Value()> loc(T Locales::*member) {
  return [member] { return Value(g_loc.*member); };
}
std::function<Value()> split(double Estibas::*member) {
  return [member] { return Value(g_loc.split.*member); };
}

report::Layout RptPlanillaReport::build_layout() {
  report::Layout l;
  l.paper_width = 8500;
  l.paper_height = 11000;
  l.area = {94, 52, 8146, 10938};
  l.default_font.points = 10;
  l.add_group("request", field_value("PAF:CNSPAF"));
  l.add(report::page_header(156, {}));
  l.add(report::group_header(
      "request", 2125,
      {report::image("", {813, 135, 1000, 500}).named("?LOGO"), at("PLANILLA CONTROL CARGUE", 3052, 323),
       at("Sistema - Norvadex", 6688, 115), at("Dara4:RptPlanilla", 6688, 260), at("FECHA :", 354, 771),
       fld("PAF:F_PEDIDO", "@d6.", 1083, 771), at("CLIENTE :", 3458, 771), fld("WAD:CAMPO_4", "@s40", 4170, 771),
       at("PLACA VEHICULO :", 354, 979), fld("PAF:IDHABITACION", "@s10", 1680, 979), at("ORDEN DE SALIDA :", 3458, 979),
       fld("PAF:PEDIDO", "@s16", 4813, 979), at("HORA INICIO :", 354, 1219), val(loc(&Locales::hora), "@T3-", 1365, 1219),
       at("FACTURA :", 3458, 1219), fld("PAF:IDMEDICO", "@s20", 4208, 1219), at("NOMBRE AUXILIAR :", 385, 1479),
       fld("PAF:NOM_ENTREGA", "@s80", 1760, 1479), at("PRODUCTO", 188, 1958), at("UBICACION", 4583, 1958),
       at("ESTIBAS", 5667, 1958), at("CAJAS", 6479, 1958), at("UNIDADES", 7190, 1958)}));
  // The product text shows what fits its box, as a control of that width shows it; the
  // delimited file keeps it whole.
  report::Font line_font = l.default_font;
  // The fitted text of each product text met is kept: a run's products are few, and measuring the
  // text a character at a time was the line's largest cost.
  auto fitted = std::make_shared<std::unordered_map<std::string, Value>>();
  auto product = [line_font, fitted] {
    std::string text = rt::format_picture("@s80", Value(g_loc.articulo));
    if (auto it = fitted->find(text); it != fitted->end()) return it->second;
    if (fitted->size() >= 1024) fitted->clear();
    std::string shown = text;
    while (!shown.empty() && report::text_width(shown, line_font) > kProductWidth) shown.pop_back();
    return fitted->emplace(std::move(text), Value(std::move(shown))).first->second;
  };
  l.add(report::detail("line", 292,
                       {report::field(product, "@s80", {94, 73, kProductWidth, 177}),
                        val(loc(&Locales::ubicacion), "@s20", 4552, 73), val(split(&Estibas::estibas), "@n10", 5604, 73),
                        val(split(&Estibas::cajas), "@n10", 6396, 63), val(split(&Estibas::unidades), "@n10", 7190, 52)}));
  l.add(report::group_footer("request", 729,
                             {at("Totales :", 4885, 135), val(split(&Estibas::total_estibas), "@n10.2", 5583, 135),
                              val(split(&Estibas::total_cajas_linea), "@n10.2", 6380, 125),
                              val(split(&Estibas::total_unidades), "@n10.2", 7190, 135), at("Total de Cajas :", 4406, 458),
                              val(split(&Estibas::total_cajas), "@n10.2", 5583, 458)}));
  return l;
}

const VentanaGuiasDef& planilla() {
  static const VentanaGuiasDef def{.name = "WinRptPlanilla",
                                   .title = "Informe Planilla Control Carge",
                                   .mode_by_number = "Solicitud",
                                   .mode_by_date = "Fecha",
                                   .picked = "PAF:PEDIDO",
                                   .list = SlcPlanilla,
                                   .report = RptPlanilla,
                                   .files = {"PAF", "ART"}};
  return def;
}

}  // namespace

void WinRptPlanilla() { run_guide_window(planilla()); }
void RptPlanilla() { report_frame::run_report<RptPlanillaReport>(); }

namespace {
// The layouts, for the checks over every report's layout.
[[maybe_unused]] const bool registered = report_frame::register_report<RptPlanillaReport>();
}  // namespace

}  // namespace dara::dispatch
