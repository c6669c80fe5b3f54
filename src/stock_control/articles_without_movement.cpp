// RptARTm, "Control de Articulos sin Movimiento": the articles of the caller's filter that had no
// stocked balance period from the start to the end period, each with the figures of its last
// stocked period before the start. It reads the balances by key, period by period.
#include <string>

#include "frame/parameters.h"
#include "platform/data/record.h"
#include "platform/data/view.h"
#include "platform/report/layout.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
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
constexpr const char* kArticulo = "ART:ARTICULO";
constexpr const char* kBodega = "ART:BODEGA";
constexpr const char* kDetalle = "RPT:DETAIL";
constexpr report::Rect kArea{250, 1354, 7948, 9135};

// Where the detail's figures stand, under their captions.
constexpr int kInicialX = 0, kAnoX = 1300, kMesX = 1800, kExistX = 2300, kCostoIX = 3700, kCostoX = 5100,
              kRealX = 6500;

// A period as the balances compare it: year and month, each upper-cased and clipped.
std::string periodo(std::string_view year, std::string_view month) {
  return rt::upper(rt::clip(year)) + rt::upper(rt::clip(month));
}

class RptARTmReport : public report_frame::GestorReporte {
 public:
  RptARTmReport()
      : GestorReporte({.name = "RptARTm",
                       .progress_title = "Generando Reporte...",
                       .geometry = "#REPORT,AT(250,1354,7948,9135),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,167)",
                       .export_title = "Report the ART",
                       .relations = {"ART", "BDG"},
                       // The break's description tables too.
                       .files = {"SAI", "EPR", "DTS", "DTX", "ETN", "UNI", "UEP"},
                       .break_group = kArticulo,
                       .names = {{"glo:artd"}, {"glo:arth"}, {"glo:bdgd"}, {"glo:bdgh"}, {"glo:ano_incial"},
                                 {"glo:ano_final"}, {"glo:mes_inicial"}, {"glo:mes_final"}, {"glo:ciausr"},
                                 {"glo:bodega"}}}) {
    view_.join("BDG", "BDG:BDGLLAVE", {"ART:COMPANIA", "ART:BODEGA"}, data::JoinKind::Outer);
    // The caller's filter names warehouses only: the articles are the user's company's, whatever
    // it says, as a warehouse code may exist in two companies.
    view_.add_range("ART:COMPANIA", [] { return zb55::GLO_CIAUSR.get(); });
  }

 private:
  data::View view_{"ART"};
  std::string empresa_;      // LOC:EMPRESA
  double existr_ = 0;        // LOC:EXISTR
  std::string ano_ultimo_;   // LOC:ANO_ULTIMO
  std::string mes_ultimo_;   // LOC:MES_ULTIMO
  int periodos_ = 0;         // LOC:PERIODOS

  data::View* data_view() override { return &view_; }

  Level init() override {
    Level level = GestorReporte::init();
    if (level == window::NivelBenigno) {
      progress_text("");
      report_frame::fetch_or_clear("EPR", "EPR:EPRLLAVE", {{"EPR:COMPANIA", zb55::GLO_CIAUSR.get()}});
      empresa_ = clipped("EPR:NOMBRE") + "  " + clipped("EPR:NIT") + " - " + clipped("EPR:DV");
    }
    return level;
  }

  report::Layout build_layout() override {
    report::Layout l;
    l.area = kArea;
    l.default_font.typeface = "Tahoma";
    l.add_group(kRompimiento, variable_value(zb55::GLO_RPMTO));
    l.add_group(kArticulo, field_value(kArticulo));
    l.add_group(kBodega, field_value(kBodega));
    auto titulo = [](const char* text, int x, int y) {
      return caption(text, {x, y}).with_font(report_frame::bold_underlined());
    };
    std::vector<report::Control> header = {
        shown([this] { return Value(empresa_); }, "@s100", {0, 0}),
        report::page_number("@pPagina <<<#p", report_frame::line_at({6400, 0}, report_frame::width_of(11))),
        report::image("", {5200, 180, 800, 500}),
        caption("Sistema - Norvadex", {0, 180}),
        caption("Control de Articulos sin Movimiento", {2000, 180}).with_font(report_frame::bold_underlined()),
        caption("Fecha :", {6200, 180}),
        shown(variable_value(zb55::GLO_FECHA), "@d6.", {6750, 180}),
        titulo("COSTOS", kCostoIX + 900, 760),
        titulo("Ultimas", kAnoX, 760),
        titulo("Real", kRealX + 300, 940),
        titulo("Periodo", kExistX + 300, 940),
        titulo("Mes", kMesX, 940),
        titulo("Ano", kAnoX, 940),
        titulo("Periodo", kCostoX + 300, 940),
        titulo("Inicial", kCostoIX + 300, 940),
        caption("Ref - Dara4:RptARTm", {0, 360}),
        shown(variable_value(zb55::GLO_USUARIO), "@s12", {1900, 360}),
        caption("Del :", {0, 540}),
        shown(variable_value(GLO_F_D), "@d6.", {400, 540}),
        caption("Al :", {1300, 540}),
        shown(variable_value(GLO_F_H), "@d6.", {1650, 540}),
        caption("Hora :", {6200, 360}),
        shown(variable_value(zb55::GLO_HORA), "@t4.", {6750, 360}),
        titulo("EXISTENCIAS", kExistX, 760),
        titulo("Inicial", kInicialX + 300, 940),
    };
    l.add(report::page_header(1150, std::move(header)).at({kArea.x, 150}));
    l.add(report::group_header(kRompimiento, 220,
                               {shown(variable_value(zb55::GLO_CAMRPMTO), "@s255", {0, 20}),
                                shown(variable_value(zb55::GLO_RPMTO), "@s255", {2600, 20}),
                                shown(variable_value(zb55::GLO_DESCPMTO), "@s255", {4600, 20})}));
    l.add(report::group_header(kArticulo, 200,
                               {caption("BODEGA :", {0, 20}), shown(field_value("ART:BODEGA"), "@s2", {800, 20}),
                                shown(field_value("BDG:DESCRIPCION"), "@s40", {1100, 20})}));
    l.add(report::group_header(kBodega, 200,
                               {caption("ARTICULO :", {0, 20}), shown(field_value("ART:ARTICULO"), "@s16", {800, 20}),
                                shown(field_value("ART:DESCRIPCION"), "@s60", {2000, 20}),
                                shown(field_value("ART:PRESENTACION"), "@s30", {5600, 20})}));
    l.add(report::detail(kDetalle, 167,
                         {shown(field_value("SAI:Q_INICIAL"), "@n-12.2b", {kInicialX, 0}),
                          shown(field_value("SAI:ANO"), "@s4", {kAnoX, 0}),
                          shown(field_value("SAI:MES"), "@s2", {kMesX, 0}),
                          shown(field_value("SAI:EXIST"), "@n-12.2b", {kExistX, 0}),
                          shown(field_value("SAI:COSTO_I"), "@n14.2b", {kCostoIX, 0}),
                          shown(field_value("SAI:COSTO"), "@n14.2b", {kCostoX, 0}),
                          shown([this] { return Value(existr_); }, "@n-12.2b", {kRealX, 0})}));
    report::Band footer = report::group_footer(kArticulo, 60, {});
    footer.name = "RPT:FOOTER";
    l.add(std::move(footer));
    l.add(report::page_footer(100, {}).at({kArea.x, kArea.y + kArea.h}));
    return l;
  }

  // The balance rows of the current article in key order (company, warehouse, article, period),
  // those of the last stocked period only when `un_periodo`.
  void abre_saldos(data::View& v, bool un_periodo) const {
    v.add_range("SAI:COMPANIA", zb55::GLO_CIAUSR.get());
    v.add_range("SAI:BODEGA", data::buffer("ART").get("BODEGA"));
    v.add_range("SAI:ARTICULO", data::buffer("ART").get("ARTICULO"));
    if (un_periodo) {
      v.add_range("SAI:ANO", Value(ano_ultimo_));
      v.add_range("SAI:MES", Value(mes_ultimo_));
    }
    static_cast<void>(v.set_order("SAI:SAILLAVE1"));
    if (v.open() != data::level::Benign) throw classes::ReportFailure("cannot read SAI: " + v.error_text());
  }

  static bool lee(data::View& v) {
    data::Read read = v.next();
    if (read.failed()) throw classes::ReportFailure("cannot read SAI: " + v.error_text());
    return read.row();
  }

  // LeeSaldosArticulo.
  void ProcesaInforme() override {
    if (archivo()) write_line(rt::utf8_to_cp1252("AÑO |MES |INICIAL |PERIODO |REAL |INICIAL |PERIODO"));
    progress_text(clipped_view("ART:DESCRIPCION"));
    periodos_ = 0;
    ano_ultimo_.clear();
    mes_ultimo_.clear();
    data::Record& sai = data::buffer("SAI");
    const std::string inicio = periodo(GLO_ANO_INCIAL.text(), GLO_MES_INICIAL.text());
    const std::string fin = periodo(GLO_ANO_FINAL.text(), GLO_MES_FINAL.text());
    {
      data::View v("SAI");
      abre_saldos(v, false);
      while (lee(v)) {
        if (sai.number("Q_INICIAL") + sai.number("EXIST") <= 0) continue;  // only stocked periods count
        std::string p = periodo(sai.text("ANO"), sai.text("MES"));
        if (p < inicio) {
          ano_ultimo_ = rt::clip(sai.text("ANO"));
          mes_ultimo_ = rt::clip(sai.text("MES"));
        } else if (p <= fin) {
          ++periodos_;
        }
      }
    }
    if (periodos_ > 0) return;
    // The first row of the last stocked period before the start; none leaves the record cleared.
    sai.clear();
    {
      data::View v("SAI");
      abre_saldos(v, true);
      if (!lee(v)) sai.clear();
    }
    existr_ = sai.number("Q_INICIAL") + sai.number("EXIST");
    GLO_PREFIJORMPTO = "ART.";
    DISRMPTOARTCTL();
    report_frame::fetch_or_clear("BDG", "BDG:BDGLLAVE1",
                                 {{"BDG:COMPANIA", data::buffer("ART").get("COMPANIA")},
                                  {"BDG:BODEGA", data::buffer("ART").get("BODEGA")}});
    print(kDetalle);
    CapturaExportacion();
    if (archivo())
      write_line(rt::clip(sai.text("ANO")) + "|" + rt::clip(sai.text("MES")) + "|" +
                 rt::format_picture("@n12.2", sai.get("Q_INICIAL")) + "|" +
                 rt::format_picture("@n12.2", sai.get("EXIST")) + "|" + rt::format_picture("@n12.2", Value(existr_)) +
                 "|" + rt::format_picture("@n14.2", sai.get("COSTO_I")) + "|" +
                 rt::format_picture("@n14.2", sai.get("COSTO")) + "|");
  }
};

}  // namespace

void RptARTm() { report_frame::run_report<RptARTmReport>(); }

}  // namespace dara::stock_control
