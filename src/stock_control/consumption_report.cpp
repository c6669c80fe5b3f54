// RptArtConsumos, "Consumo de Articulos": every article of the window's filter with the quantity
// and the value a grouping of transaction types consumed in a period, grouped by the
// classification's break, the page footer carrying the running totals of the whole report.
#include <string>

#include "frame/parameters.h"
#include "platform/data/record.h"
#include "platform/data/view.h"
#include "platform/report/layout.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/suite/guntfi/guntfi.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "report_frame/bands.h"
#include "report_frame/fields.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"
#include "stock_control/procedures.h"

namespace dara::stock_control {

using namespace frame;
using report_frame::caption;
using report_frame::clipped;
using report_frame::clipped_view;
using report_frame::field_value;
using report_frame::shown;
using report_frame::variable_value;

namespace {

constexpr const char* kRompimiento = "GLO:RPMTO";
constexpr const char* kDetalle = "RPT:DETAIL";
constexpr report::Rect kArea{250, 1260, 7948, 8615};

// Where each column stands, in the detail and under its title.
constexpr int kPresentacionX = 0, kArticuloX = 2000, kDescripcionX = 2950, kCantidadX = 5600, kValorX = 6750;

// The year of a day number as four digits, its month without a leading zero.
std::string year_of(const Var& date) { return std::to_string(rt::ymd(date.integer()).year); }
std::string month_of(const Var& date) { return std::to_string(rt::ymd(date.integer()).month); }

class RptArtConsumosReport : public report_frame::GestorReporte {
 public:
  RptArtConsumosReport()
      : GestorReporte({.name = "RptArtConsumos",
                       .progress_title = "Generando Reporte...",
                       .geometry = "#REPORT,AT(250,1260,7948,8615),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,208)",
                       .export_title = "Report the ART",
                       .relations = {"ART"},
                       // The break's description tables too.
                       .files = {"BDG", "EPR", "AAT", "DTS", "DTX", "ETN", "UNI", "UEP"},
                       .break_group = kRompimiento,
                       .names = {{"glo:ciausr"}, {"glo:bodega"}}}) {}

 private:
  data::View view_{"ART"};
  std::string empresa_;  // LOC:EMPRESA
  double cantidad_ = 0;  // LOC:Q_COMSUMO
  double valor_ = 0;     // LOC:V_COMSUMO

  data::View* data_view() override { return &view_; }

  Level init() override {
    Level level = GestorReporte::init();
    if (level == window::NivelBenigno) {
      report_frame::fetch_or_clear("EPR", "EPR:EPRLLAVE", {{"EPR:COMPANIA", zb55::GLO_CIAUSR.get()}});
      empresa_ = clipped("EPR:NOMBRE") + "  " + clipped("EPR:NIT") + " - " + clipped("EPR:DV");
    }
    return level;
  }

  report::Control suma(double* of, int x) {
    return report::sum([of] { return Value(*of); }, kDetalle, "@n-15.2",
                       report_frame::line_at({x, 20}, report_frame::width_of(15)));
  }

  report::Layout build_layout() override {
    report::Layout l;
    l.area = kArea;
    l.add_group(kRompimiento, variable_value(zb55::GLO_RPMTO));
    auto titulo = [](const char* text, int x, int y) {
      return caption(text, {x, y}).with_font(report_frame::bold_underlined());
    };
    std::vector<report::Control> header = {
        shown([this] { return Value(empresa_); }, "@s100", {0, 0}),
        report::page_number("@pPagina <<<#p", report_frame::line_at({6400, 0}, report_frame::width_of(11))),
        caption("Sistema - Norvadex", {0, 180}),
        caption("Consumo de Articulos", {2400, 180}).with_font(report_frame::bold_underlined()),
        report::image("", {5200, 180, 800, 500}),
        caption("Fecha :", {6200, 180}),
        shown(variable_value(zb55::GLO_FECHA), "@d6.", {6750, 180}),
        titulo("VALOR", kValorX + 500, 900),
        titulo("CANTIDAD", kCantidadX + 300, 900),
        caption("Ref - Dara4:RptArtConsumos", {0, 360}),
        shown(variable_value(zb55::GLO_USUARIO), "@s12", {1900, 360}),
        caption("Compañia :", {3000, 360}),
        shown(field_value("ART:COMPANIA"), "@s2", {3700, 360}),
        caption("Bodega :", {0, 540}),
        shown(field_value("ART:BODEGA"), "@s2", {700, 540}),
        shown(field_value("BDG:DESCRIPCION"), "@s40", {1000, 540}),
        caption("Hora :", {6200, 360}),
        shown(variable_value(zb55::GLO_HORA), "@t4.", {6750, 360}),
        titulo("PRESENTACION", kPresentacionX, 900),
        titulo("ARTICULO", kArticuloX, 900),
    };
    l.add(report::page_header(1100, std::move(header)).at({kArea.x, 150}));
    l.add(report::group_header(kRompimiento, 220,
                               {shown(variable_value(zb55::GLO_CAMRPMTO), "@s255", {0, 20}),
                                shown(variable_value(zb55::GLO_RPMTO), "@s255", {2600, 20}),
                                shown(variable_value(zb55::GLO_DESCPMTO), "@s255", {4600, 20})}));
    l.add(report::detail(kDetalle, 208,
                         {shown(field_value("ART:PRESENTACION"), "@s40", {kPresentacionX, 10}),
                          shown(field_value("ART:ARTICULO"), "@s16", {kArticuloX, 10}),
                          shown(field_value("ART:DESCRIPCION"), "@s60", {kDescripcionX, 10}),
                          shown([this] { return Value(cantidad_); }, "@n-15.2", {kCantidadX, 10}),
                          shown([this] { return Value(valor_); }, "@n-15.2", {kValorX, 10})}));
    report::Band footer = report::group_footer(kRompimiento, 100, {});
    footer.name = "RPT:FOOTER";
    l.add(std::move(footer));
    // The sums are never reset: the last page shows the report's totals.
    l.add(report::page_footer(250, {caption("TOTALES  >>>", {3000, 20}), suma(&cantidad_, kCantidadX),
                                    suma(&valor_, kValorX)})
              .at({kArea.x, kArea.y + kArea.h}));
    return l;
  }

  double consumo(std::string_view kind) const {
    return guntfi::OCONSUMO(zb55::GLO_BODEGA.text(), data::buffer("ART").text("ARTICULO"), GLO_AGRUPACION.text(),
                            year_of(zb55::GLO_F_INICIAL), month_of(zb55::GLO_F_INICIAL), year_of(zb55::GLO_F_FINAL),
                            month_of(zb55::GLO_F_FINAL), "UNICO", kind);
  }

  void ProcesaInforme() override {
    if (archivo())
      write_line("BODEGA |DESCRIPCION |CAMPO ROMPIMIENTO |ROMPIMIENTO |DESCRIPCION RMPIMIENTO |ARTICULO |"
                 "DESCRIPCION |PRESENTACION |CANTIDAD |VALOR");
    cantidad_ = 0;
    valor_ = 0;
    cantidad_ = consumo("C");
    valor_ = consumo("V");
    DISRMPTOARTCONS();
    progress_text(clipped_view("ART:DESCRIPCION"));
    // The warehouse key is the company and the warehouse: both are primed.
    report_frame::fetch_or_clear("BDG", "BDG:BDGLLAVE",
                                 {{"BDG:COMPANIA", data::buffer("ART").get("COMPANIA")},
                                  {"BDG:BODEGA", data::buffer("ART").get("BODEGA")}});
    print(kDetalle);
    CapturaExportacion();
    if (!archivo()) return;
    auto texto = [](std::string_view v) { return report_frame::campo(rt::clip(v)); };
    auto coma = [](std::string_view f) { return report_frame::campo(clipped(f), ','); };
    auto campo = [](std::string_view f) { return report_frame::campo(clipped(f)); };
    write_line(campo("ART:BODEGA") + "|" + campo("BDG:DESCRIPCION") + "|" + texto(zb55::GLO_CAMRPMTO.text()) +
               "|" + texto(zb55::GLO_RPMTO.text()) + "|" + texto(zb55::GLO_DESCPMTO.text()) + "|" +
               campo("ART:ARTICULO") + "|" + campo("ART:DESCRIPCION") + "|" + campo("ART:PRESENTACION") + "|" +
               rt::format_picture("@n15.2", Value(cantidad_)) + "|" + rt::format_picture("@n15.2", Value(valor_)) +
               "|");
    write_line(coma("ART:PRESENTACION") + "," + coma("ART:ARTICULO") + "," + coma("ART:DESCRIPCION") + "," +
               rt::format_picture("@n015.2", Value(cantidad_)) + "," + rt::format_picture("@n015.2", Value(valor_)) +
               ",");
  }
};

}  // namespace

void RptArtConsumos() { report_frame::run_report<RptArtConsumosReport>(); }

}  // namespace dara::stock_control
