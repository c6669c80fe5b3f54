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
#include "report_frame/layouts.h"
#include "report_frame/page_heading.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"
#include "stock_control/procedures.h"

namespace dara::stock_control {

using namespace frame;
using report_frame::caption;
using report_frame::column_title;
using report_frame::Piece;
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
  // "2024" and "03" give "202403", which sorts before "202406" as plain text. The order is that of
  // the calendar only while months have the same width: "9" would sort after "10".
  return rt::upper(rt::clip(year)) + rt::upper(rt::clip(month));
}

// Reads an article's balances in up to two passes. The first goes through its rows, counts the
// stocked periods from start to end and remembers the last stocked one before the start; a count
// above 0 drops the article. The second brings the remembered period's row back into the SAI
// buffer, from which the detail and the delimited line take their figures.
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
    // The outer join keeps an article whose warehouse has no BDG row; an inner one would leave it
    // out of the report.
    view_.join("BDG", "BDG:BDGLLAVE", {"ART:COMPANIA", "ART:BODEGA"}, data::JoinKind::Outer);
    // The caller's filter names warehouses only: the articles are the user's company's, whatever
    // it says, as a warehouse code may exist in two companies.
    view_.add_range("ART:COMPANIA", [] { return zb55::GLO_CIAUSR.get(); });
  }

 private:
  data::View view_{"ART"};
  std::string empresa_;      // LOC:EMPRESA
  // Q_INICIAL plus EXIST of the printed row, so 12 and -4 give 8; 0 when there is no such row.
  double existr_ = 0;        // LOC:EXISTR
  // Year and month of the last stocked period before the start, both empty when the article has
  // none.
  std::string ano_ultimo_;   // LOC:ANO_ULTIMO
  std::string mes_ultimo_;   // LOC:MES_ULTIMO
  // Stocked balance rows from the start to the end period, both included.
  int periodos_ = 0;         // LOC:PERIODOS
  // Gives the detail band and the delimited line LOC:EXISTR by name. The function reads existr_
  // when called, so existr_ must be set before print().
  report_frame::Names names_{{"LOC:EXISTR", [this] { return Value(existr_); }}};

  data::View* data_view() override { return &view_; }

  Level init() override {
    Level level = GestorReporte::init();
    if (level == NivelBenigno) {
      progress_text("");
      empresa_ = report_frame::company_heading();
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
    l.add(report_frame::page_heading({.title = "Control de Articulos sin Movimiento",
                                      .ref = "Ref - Dara4:RptARTm",
                                      .items = {Piece::company,
                                                Piece::page_number,
                                                Piece::logo,
                                                Piece::system,
                                                Piece::title,
                                                Piece::date_label,
                                                Piece::date,
                                                column_title("COSTOS", {kCostoIX + 900, 760}),
                                                column_title("Ultimas", {kAnoX, 760}),
                                                column_title("Real", {kRealX + 300, 940}),
                                                column_title("Periodo", {kExistX + 300, 940}),
                                                column_title("Mes", {kMesX, 940}),
                                                column_title("Ano", {kAnoX, 940}),
                                                column_title("Periodo", {kCostoX + 300, 940}),
                                                column_title("Inicial", {kCostoIX + 300, 940}),
                                                Piece::ref,
                                                Piece::user,
                                                caption("Del :", {0, 540}),
                                                shown(variable_value(GLO_F_D), "@d6.", {400, 540}),
                                                caption("Al :", {1300, 540}),
                                                shown(variable_value(GLO_F_H), "@d6.", {1650, 540}),
                                                Piece::time_label,
                                                Piece::time,
                                                column_title("EXISTENCIAS", {kExistX, 760}),
                                                column_title("Inicial", {kInicialX + 300, 940})},
                                      .band = {kArea.x, 150},
                                      .height = 1150,
                                      .company = [this] { return Value(empresa_); }}));
    l.add(report_frame::break_header());
    l.add(report::group_header(kArticulo, 200,
                               {caption("BODEGA :", {0, 20}), shown(field_value("ART:BODEGA"), "@s2", {800, 20}),
                                shown(field_value("BDG:DESCRIPCION"), "@s40", {1100, 20})}));
    l.add(report::group_header(kBodega, 200,
                               {caption("ARTICULO :", {0, 20}), shown(field_value("ART:ARTICULO"), "@s16", {800, 20}),
                                shown(field_value("ART:DESCRIPCION"), "@s60", {2000, 20}),
                                shown(field_value("ART:PRESENTACION"), "@s30", {5600, 20})}));
    // The b at the end of a picture leaves a zero blank, so an article with no earlier stocked
    // period prints a line without figures.
    l.add(report_frame::detail_band(kDetalle, 167,
                                    {{"SAI:Q_INICIAL", "@n-12.2b", {kInicialX, 0}},
                                     {"SAI:ANO", "@s4", {kAnoX, 0}},
                                     {"SAI:MES", "@s2", {kMesX, 0}},
                                     {"SAI:EXIST", "@n-12.2b", {kExistX, 0}},
                                     {"SAI:COSTO_I", "@n14.2b", {kCostoIX, 0}},
                                     {"SAI:COSTO", "@n14.2b", {kCostoX, 0}},
                                     {"LOC:EXISTR", "@n-12.2b", {kRealX, 0}}},
                                    &names_));
    l.add(report_frame::footer_band(kArticulo, 60));
    // Starts where the print area ends: 1354 + 9135 = 10489.
    l.add(report::page_footer(100, {}).at({kArea.x, kArea.y + kArea.h}));
    return l;
  }

  // The balance rows of the current article in key order (company, warehouse, article, period),
  // those of the last stocked period only when `un_periodo`.
  void abre_saldos(data::View& v, bool un_periodo) const {
    // Company, warehouse and article fix the rows; the last two come from the ART buffer, so it
    // must still hold the article in progress.
    v.add_range("SAI:COMPANIA", zb55::GLO_CIAUSR.get());
    v.add_range("SAI:BODEGA", data::buffer("ART").get("BODEGA"));
    v.add_range("SAI:ARTICULO", data::buffer("ART").get("ARTICULO"));
    if (un_periodo) {
      v.add_range("SAI:ANO", Value(ano_ultimo_));
      v.add_range("SAI:MES", Value(mes_ultimo_));
    }
    // ProcesaInforme overwrites the remembered period with each earlier stocked row, so it takes
    // ascending key order to leave the latest one there.
    static_cast<void>(v.set_order("SAI:SAILLAVE1"));
    if (v.open() != NivelBenigno) throw classes::ReportFailure::reading("SAI", v.error_text());
  }

  // Keeps a failed read apart from the end of the rows; otherwise a broken read would cut the
  // count of stocked periods short and could list an article that had stock.
  static bool lee(data::View& v) {
    data::Read read = v.next();
    if (read.failed()) throw classes::ReportFailure::reading("SAI", v.error_text());
    return read.row();
  }

  // LeeSaldosArticulo.
  void ProcesaInforme() override {
    if (archivo()) write_line(rt::utf8_to_cp1252("AÑO |MES |INICIAL |PERIODO |REAL |INICIAL |PERIODO"));
    progress_text(clipped_view("ART:DESCRIPCION"));
    // The report object serves article after article, so the previous one's count and period must
    // go first.
    periodos_ = 0;
    ano_ultimo_.clear();
    mes_ultimo_.clear();
    data::Record& sai = data::buffer("SAI");
    const std::string inicio = periodo(GLO_ANO_INCIAL.text(), GLO_MES_INICIAL.text());
    const std::string fin = periodo(GLO_ANO_FINAL.text(), GLO_MES_FINAL.text());
    {
      // The fields every balance row is read for, found once an article.
      const int ano = sai.index_of("ANO"), mes = sai.index_of("MES"), inicial = sai.index_of("Q_INICIAL"),
                exist = sai.index_of("EXIST");
      // The view lives in this block only, so it is gone before the second one opens on SAI; its
      // rows arrive in the buffer that sai refers to.
      data::View v("SAI");
      abre_saldos(v, false);
      while (lee(v)) {
        // Initial 5 with -5 in the period gives 0 and is passed over; 5 with -3 gives 2 and
        // counts.
        if (sai.held(inicial).to_number() + sai.held(exist).to_number() <= 0) continue;  // only stocked periods count
        const std::string& year = sai.held(ano).text();
        const std::string& month = sai.held(mes).text();
        std::string p = periodo(year, month);
        // With start 202403 and end 202406, stocked rows 202401, 202402 and 202407 leave 2024/02
        // remembered and the count at 0, so the article prints. A stocked 202404 makes the count
        // 1. Rows after the end, such as 202407, change nothing.
        if (p < inicio) {
          // Kept in the row's own letter case, not upper-cased as in p, because abre_saldos()
          // ranges on these values.
          ano_ultimo_ = rt::clip(year);
          mes_ultimo_ = rt::clip(month);
        } else if (p <= fin) {
          ++periodos_;
        }
      }
    }
    if (periodos_ > 0) return;
    // The first row of the last stocked period before the start; none leaves the record cleared.
    sai.clear();
    {
      // The first pass ran on to the article's last row, past the wanted period, so that period's
      // row has to be read again.
      data::View v("SAI");
      abre_saldos(v, true);
      if (!lee(v)) sai.clear();
    }
    existr_ = sai.number("Q_INICIAL") + sai.number("EXIST");
    // Set before DISRMPTOARTCTL(), which takes no arguments and so cannot be given the prefix in
    // the call.
    GLO_PREFIJORMPTO = "ART.";
    DISRMPTOARTCTL();
    report_frame::fetch_or_clear("BDG", "BDG:BDGLLAVE1",
                                 {{"BDG:COMPANIA", data::buffer("ART").get("COMPANIA")},
                                  {"BDG:BODEGA", data::buffer("ART").get("BODEGA")}});
    // The printed detail and the delimited line read the same SAI buffer and existr_, so nothing
    // that moves SAI may come between them.
    print(kDetalle);
    CapturaExportacion();
    // The fields follow the heading written above, with the real stock fifth, whereas the printed
    // detail has it last. These pictures lack the b, so zeros are written out.
    if (archivo())
      write_line(report_frame::delimited_line({{"SAI:ANO"},
                                               {"SAI:MES"},
                                               {"SAI:Q_INICIAL", "@n12.2"},
                                               {"SAI:EXIST", "@n12.2"},
                                               {"LOC:EXISTR", "@n12.2"},
                                               {"SAI:COSTO_I", "@n14.2"},
                                               {"SAI:COSTO", "@n14.2"}},
                                              &names_));
  }
};

}  // namespace

// Other source files start the report here; its class is in an unnamed namespace and they cannot
// name it.
void RptARTm() { report_frame::run_report<RptARTmReport>(); }

namespace {
// The layouts, for the checks over every report's layout.
[[maybe_unused]] const bool registered = report_frame::register_report<RptARTmReport>();
}  // namespace

}  // namespace dara::stock_control
