// RptMVM, "Movimiento de Inventarios por Articulos": the movements of the user's company and
// warehouse in the launch window's period, one line per movement with its unit cost, quantity and
// signed value, grouped by the break of the classification chosen, with subtotals per group and
// running signed totals at the foot of every page.
#include <string>

#include "frame/parameters.h"
#include "movements/movement_report.h"
#include "movements/procedures.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/report/layout.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "report_frame/bands.h"
#include "report_frame/fields.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"

namespace dara::movements {

using namespace frame;
using report_frame::caption;
using report_frame::field_value;
using report_frame::line_at;
using report_frame::shown;
using report_frame::variable_value;
using report_frame::width_of;

namespace {

constexpr const char* kRompimiento = "GLO:RPMTO";
// The numbers: right-aligned, thousands grouped, a negative with its leading minus.
constexpr const char* kCosto = "@n-_16.2";
constexpr const char* kCantidad = "@n-_12.2";
constexpr const char* kSubCosto = "@n-_18.2";

// Where each column stands.
constexpr int kFecha = 0, kArticulo = 800, kTrans = 3600, kCostoX = 4700, kCantidadX = 5750, kTotal = 6450,
              kUnd = 7600, kUndCial = 7900;

// The statement over MVM with the launch window's filter and order.
std::string sentencia() {
  std::string s = "SELECT * FROM MVM ";
  if (!rt::clip(zb55::GLO_FILTRADO.text()).empty()) s = rt::clip(s) + " WHERE " + rt::clip(zb55::GLO_FILTRADO.text());
  return rt::clip(s) + " ORDER BY " + rt::clip(zb55::GLO_ORDEN.text());
}

class RptMVMReport : public InformeMovimientos {
 public:
  RptMVMReport()
      : InformeMovimientos({.name = "RptMVM",
                       .view = report_frame::ViewKind::Logo,
                       .progress_title = "Generando Reporte...",
                       .geometry = "#REPORT,AT(281,1458,8156,8948),PAPER(PAPER:LETTER)#DETAIL,AT(,,8094,208)",
                       .export_title = "Report the VSV",
                       .relations = {"VSV"},
                       .files = {"MVM", "TRA", "ART", "EPR", "PRO", "GRA", "ASBG", "DTS", "DTX"},
                       .break_group = kRompimiento}) {}

 private:
  double valor_ = 0;       // LOC:VALOR
  double costo_t_ = 0;     // LOC:COSTO_T
  double cantidad_t_ = 0;  // LOC:CANTIDAD_T

  report::Layout build_layout() override {
    report::Layout l;
    l.area = {281, 1458, 8156, 8948};
    l.add_group(kRompimiento, variable_value(zb55::GLO_RPMTO));
    auto titulo = [](std::string_view t, int x, int y) {
      return caption(t, {x, y}).with_font(report_frame::bold_underlined());
    };
    l.add(report::page_header(
              1260,
              {shown([this] { return Value(empresa_); }, "@s100", {0, 0}),
               report::page_number("@pPagina <<<#p", line_at({7000, 0}, width_of(11))),
               report::image("", {5600, 180, 800, 500}),
               caption("Sistema - Norvadex", {0, 180}),
               caption("Movimiento de Inventarios por Articulos", {2000, 180}).with_font(report_frame::bold_underlined(true)),
               caption("Ref - Dara4:RptMVM", {0, 360}),
               caption("Fecha :", {6600, 180}),
               shown(variable_value(zb55::GLO_FECHA), "@d6.", {7150, 180}),
               caption("Hora :", {6600, 360}),
               shown(variable_value(zb55::GLO_HORA), "@t4.", {7150, 360}),
               shown(variable_value(zb55::GLO_USUARIO), "@s12", {1900, 360}),
               caption("Compañia :", {3000, 360}),
               shown(field_value("MVM:COMPANIA"), "@s2", {3700, 360}),
               caption("Bodega :", {4000, 360}),
               shown(field_value("MVM:BODEGA"), "@s2", {4600, 360}),
               caption("Del :", {0, 560}),
               shown(variable_value(GLO_ANO_INCIAL), "@s4", {400, 560}),
               shown(variable_value(GLO_MES_INICIAL), "@s2", {750, 560}),
               caption("Al :", {1300, 560}),
               shown(variable_value(GLO_ANO_FINAL), "@s4", {1650, 560}),
               shown(variable_value(GLO_MES_FINAL), "@s2", {2000, 560}),
               caption("Unidades", {kUnd, 820}),
               titulo("Fecha", kFecha, 1020),
               titulo("Articulo", kArticulo, 1020),
               titulo("Transacción", kTrans, 1020),
               titulo("Costo", kCostoX + 700, 1020),
               titulo("Cantidad", kCantidadX + 200, 1020),
               titulo("Total", kTotal + 300, 1020),
               titulo("Bodega", kUnd - 100, 1020),
               titulo("Ciales", kUndCial, 1020)})
              .at({281, 150}));
    l.add(report::group_header(kRompimiento, 220,
                               {shown(variable_value(zb55::GLO_CAMRPMTO), "@s255", {0, 20}),
                                shown(variable_value(zb55::GLO_RPMTO), "@s255", {2600, 20}),
                                shown(variable_value(zb55::GLO_DESCPMTO), "@s255", {4600, 20})}));
    l.add(report::detail("RPT:DETAIL", 208,
                         {shown(field_value("MVM:F_TRANS"), "@d6.", {kFecha, 0}),
                          shown([this] { return Value(articulo_); }, "@s40", {kArticulo, 0}),
                          shown(field_value("MVM:TRANS"), "@s2", {kTrans, 0}),
                          shown(field_value("TRA:DESCRIPCION"), "@s15", {kTrans + 200, 0}),
                          shown(field_value("MVM:COSTO"), kCosto, {kCostoX, 0}),
                          shown(field_value("MVM:Q_MVMES"), kCantidad, {kCantidadX, 0}),
                          shown([this] { return Value(valor_); }, kCosto, {kTotal, 0}),
                          shown(field_value("MVM:UND"), "@s4", {kUnd, 0}),
                          shown(field_value("MVM:UNDCIAL"), "@s4", {kUndCial, 0})}));
    auto suma = [](std::function<Value()> v, const char* picture, int x) {
      return report::sum(std::move(v), "RPT:DETAIL", picture, line_at({x, 40}, width_of(18)))
          .reset_on_group(kRompimiento);
    };
    l.add(report::group_footer(kRompimiento, 280,
                               {caption("SubTotal ... ", {kArticulo, 40}),
                                suma(field_value("MVM:COSTO"), kSubCosto, kCostoX - 200),
                                suma(field_value("MVM:Q_MVMES"), kCantidad, kCantidadX),
                                suma([this] { return Value(valor_); }, kCosto, kTotal)}));
    l.add(report::page_footer(
              420, {caption("Total de Registros ...", {0, 20}),
                    report::count("RPT:DETAIL", "@n7", line_at({1700, 20}, width_of(7))),
                    caption("Totales ... ", {kArticulo, 220}),
                    shown([this] { return Value(costo_t_); }, kSubCosto, {kCostoX - 200, 220}),
                    shown([this] { return Value(cantidad_t_); }, kCantidad, {kCantidadX, 220})})
              .at({281, 1458 + 8948}));
    return l;
  }

  void ProcesaInforme() override {
    if (archivo()) write_header("FECHA|ARTICULO|TRANSACCION|DESCRIPCION|COSTO|CANTIDAD|TOTAL|BODEGA|CIALES|");
    costo_t_ = 0;
    cantidad_t_ = 0;
    if (!envia(sentencia())) return;
    while (siguiente()) {
      report_frame::fetch_or_clear("TRA", "TRA:TRALLAVE",
                                   {{"TRA:COMPANIA", zb55::GLO_CIAUSR.get()}, {"TRA:TRANS", mvm("TRANS")}});
      trae_articulo();
      double signo = rt::upper(texto("TRA", "TIPO")) == "02" ? -1 : 1;
      double costo = mvm("COSTO").to_number();
      double cantidad = mvm("Q_MVMES").to_number();
      valor_ = costo * cantidad * signo;
      DISRMPTOMVM();
      progress_text(texto("ART", "DESCRIPCION"));
      costo_t_ += costo * signo;
      cantidad_t_ += cantidad * signo;
      print("RPT:DETAIL");
      CapturaExportacion();
      if (archivo())
        write_line(rt::format_picture("@d6.", mvm("F_TRANS")) + "|" + report_frame::campo(rt::clip(articulo_)) + "|" +
                   report_frame::campo(rt::clip(mvm("TRANS").to_text())) + "|" + report_frame::campo(texto("TRA", "DESCRIPCION")) + "|" +
                   rt::format_picture(kCosto, mvm("COSTO")) + "|" + rt::format_picture(kCantidad, mvm("Q_MVMES")) +
                   "|" + rt::format_picture(kCosto, Value(valor_)) + "|" + report_frame::campo(rt::clip(mvm("UND").to_text())) + "|" +
                   report_frame::campo(rt::clip(mvm("UNDCIAL").to_text())) + "|");
      if (cancelado()) return;
    }
  }
};

// RptMVMTRA, "Movimiento de Inventarios por Transaccion": the same movements grouped by
// transaction type and, inside each, by the classification's break, with each movement's
// document; "HABILITAR" 1 prints only the lines without cost.
class RptMVMTRAReport : public InformeMovimientos {
 public:
  RptMVMTRAReport()
      : InformeMovimientos({.name = "RptMVMTRA",
                            .view = report_frame::ViewKind::Logo,
                            .progress_title = "Generando Reporte...",
                            .geometry = "#REPORT,AT(250,1583,8146,8760),PAPER(PAPER:LETTER)#DETAIL,AT(,,,177)",
                            .export_title = "Report the VSV",
                            .relations = {"VSV"},
                            .files = {"MVM", "BDG", "TRA", "MVI", "ART", "EPR", "PRO", "GRA", "ASBG", "DTS", "DTX"},
                            .break_group = kRompimiento}) {}

  Level init() override {
    Level level = InformeMovimientos::init();
    if (level == window::NivelBenigno)
      solo_costo0_ = Value(gunt::LEERVSV("HABILITAR", 0, "Habilitar Solo Impresion de Mmv con costo 0", "Numerica", "0"))
                         .to_int();
    return level;
  }

 private:
  std::string docto_;        // LOC:DOCTO
  int64_t solo_costo0_ = 0;  // LOC:SOLO_COSTO0

  report::Layout build_layout() override {
    report::Layout l;
    l.area = {250, 1583, 8146, 8760};
    l.add_group("MVM:TRANS", field_value("MVM:TRANS"));
    l.add_group(kRompimiento, variable_value(zb55::GLO_RPMTO));
    auto titulo = [](std::string_view t, int x, int y) {
      return caption(t, {x, y}).with_font(report_frame::bold_underlined());
    };
    l.add(report::page_header(
              1380,
              {encabezado_empresa(),
               report::page_number("@pPagina <<<#p", line_at({7000, 0}, width_of(11))),
               caption("Sistema - Norvadex", {0, 180}),
               caption("Movimiento de Inventarios por Transaccion", {2000, 180})
                   .with_font(report_frame::bold_underlined(true)),
               report::image("", {5600, 180, 800, 500}),
               caption("Ref - Dara4:RpMVMTRA", {0, 360}),
               caption("Fecha :", {6600, 180}),
               shown(variable_value(zb55::GLO_FECHA), "@d6.", {7150, 180}),
               caption("Hora :", {6600, 360}),
               shown(variable_value(zb55::GLO_HORA), "@t4.", {7150, 360}),
               shown(variable_value(zb55::GLO_USUARIO), "@s12", {1900, 360}),
               caption("Bodega :", {0, 560}),
               shown(field_value("MVM:BODEGA"), "@s2", {650, 560}),
               shown(field_value("BDG:DESCRIPCION"), "@s40", {950, 560}),
               caption("Unidades", {7350, 940}),
               titulo("Fecha", 0, 1140),
               titulo("Articulo", 800, 1140),
               titulo("Documento", 4300, 1140),
               titulo("Cantidad", 6300, 1140),
               titulo("Bodega", 7250, 1140),
               titulo("Cial", 7750, 1140)})
              .at({250, 150}));
    l.add(report::group_header("MVM:TRANS", 240,
                               {caption("Transaccion :", {0, 20}), shown(field_value("MVM:TRANS"), "@s2", {1000, 20}),
                                shown(field_value("TRA:DESCRIPCION"), "@s40", {1300, 20})}));
    l.add(report::group_header(kRompimiento, 220,
                               {shown(variable_value(zb55::GLO_CAMRPMTO), "@s255", {0, 20}),
                                shown(variable_value(zb55::GLO_RPMTO), "@s255", {2600, 20}),
                                shown(variable_value(zb55::GLO_DESCPMTO), "@s255", {4600, 20})}));
    l.add(report::detail("RPT:DETAIL", 177,
                         {shown(field_value("MVM:F_TRANS"), "@d6.", {0, 0}),
                          shown([this] { return Value(articulo_); }, "@s80", {800, 0}),
                          shown([this] { return Value(docto_); }, "@s40", {4300, 0}),
                          shown([] { return Value(rt::clip(mvm("Q_MVMES").to_text())); }, "@s12", {6300, 0}),
                          shown(field_value("MVM:UND"), "@s4", {7250, 0}),
                          shown(field_value("MVM:UNDCIAL"), "@s4", {7750, 0})}));
    l.add(report::group_footer(kRompimiento, 120, {}));
    l.add(report::page_footer(200, {}).at({250, 1583 + 8760}));
    return l;
  }

  void ProcesaInforme() override {
    if (archivo()) write_header("FECHA|ARTICULO|DOCUMENTO|CANTIDAD|BODEGA|CIAL|");
    if (!envia(sentencia())) return;
    while (siguiente()) {
      DISRMPTOMVM();
      // The article the buffer holds now: the previous row's.
      progress_text(texto("ART", "DESCRIPCION"));
      report_frame::fetch_or_clear("BDG", "BDG:BDGLLAVE",
                                   {{"BDG:COMPANIA", zb55::GLO_CIAUSR.get()}, {"BDG:BODEGA", mvm("BODEGA")}});
      report_frame::fetch_or_clear("TRA", "TRA:TRALLAVE",
                                   {{"TRA:COMPANIA", zb55::GLO_CIAUSR.get()}, {"TRA:TRANS", mvm("TRANS")}});
      report_frame::fetch_or_clear("MVI", "MVI:MVILLAVE",
                                   {{"MVI:COMPANIA", zb55::GLO_CIAUSR.get()}, {"MVI:BODEGA", zb55::GLO_BODEGA.get()},
                                    {"MVI:CNSMVI", mvm("CNSMVI")}});
      trae_articulo();
      docto_ = texto("MVI", "DOCTO");
      if (docto_.empty()) docto_ = std::to_string(data::buffer("MVI").get("CNSMVI").to_int());
      if (docto_.size() > 40) docto_.resize(40);
      if (solo_costo0_ == 1) {
        if (mvm("COSTO").to_number() == 0) print("RPT:DETAIL");
      } else {
        print("RPT:DETAIL");
        CapturaExportacion();
        if (archivo())
          write_line(rt::format_picture("@d6.", mvm("F_TRANS")) + "|" + report_frame::campo(rt::clip(articulo_)) + "|" + report_frame::campo(docto_) + "|" +
                     rt::format_picture("@n12.2", mvm("Q_MVMES")) + "|" + report_frame::campo(rt::clip(mvm("UND").to_text())) + "|" +
                     report_frame::campo(rt::clip(mvm("UNDCIAL").to_text())) + "|");
      }
      if (cancelado()) return;
    }
  }
};

}  // namespace

void RptMVM() { report_frame::run_report<RptMVMReport>(); }
void RptMVMTRA() { report_frame::run_report<RptMVMTRAReport>(); }

}  // namespace dara::movements
