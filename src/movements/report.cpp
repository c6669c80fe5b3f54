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
#include "report_frame/layouts.h"
#include "report_frame/page_heading.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"

namespace dara::movements {

using namespace frame;
using report_frame::caption;
using report_frame::Column;
using report_frame::column_title;
using report_frame::Piece;
using report_frame::field_value;
using report_frame::line_at;
using report_frame::shown;
using report_frame::variable_value;
using report_frame::width_of;

namespace {

// This one name ties the break together: it goes to the base as break_group and names the group in
// add_group, the subtotals' reset and the group footer. A different spelling in one place would
// detach that part from the break.
constexpr const char* kRompimiento = "GLO:RPMTO";
// The numbers: right-aligned, thousands grouped, a negative with its leading minus.
constexpr const char* kCosto = "@n-_16.2";
// Shared by the page and the delimited file of RptMVM, and by the file line of RptMVMTRA, whose
// page prints the quantity as plain text instead.
constexpr const char* kCantidad = "@n-_12.2";
// Two positions wider than kCosto, because it prints sums of costs: the group subtotal and the
// page footer's running total.
constexpr const char* kSubCosto = "@n-_18.2";

// Where each column stands.
constexpr int kFecha = 0, kArticulo = 800, kTrans = 3600, kCostoX = 4700, kCantidadX = 5750, kTotal = 6520,
              kUnd = 7600, kUndCial = 7900;

// The statement over MVM with the launch window's filter and order.
std::string statement() {
  // With a filter F and an order O the result is "SELECT * FROM MVM WHERE F ORDER BY O"; with a
  // blank filter it is "SELECT * FROM MVM ORDER BY O". Both reports send this same text.
  std::string s = "SELECT * FROM MVM ";
  // A filter of nothing but blanks counts as none, which avoids a WHERE with no condition after
  // it.
  if (!rt::clip(zb55::GLO_FILTRADO.text()).empty()) s = rt::clip(s) + " WHERE " + rt::clip(zb55::GLO_FILTRADO.text());
  // ORDER BY is added unconditionally, so GLO:ORDEN must hold an order by the time a report runs.
  // The order also decides the breaks: rows of one group have to arrive together, or the group
  // closes and opens again.
  return rt::clip(s) + " ORDER BY " + rt::clip(zb55::GLO_ORDEN.text());
}

// A movement's line, on the page and in the delimited file.
const std::vector<Column> kDetalle = {
    {"MVM:F_TRANS", "@d6.", {kFecha, 0}},        {"LOC:ARTICULO", "@s40", {kArticulo, 0}},
    {"MVM:TRANS", "@s2", {kTrans, 0}},           {"TRA:DESCRIPCION", "@s15", {kTrans + 200, 0}},
    {"MVM:COSTO", kCosto, {kCostoX, 0}},         {"MVM:Q_MVMES", kCantidad, {kCantidadX, 0}},
    {"LOC:VALOR", kCosto, {kTotal, 0}},          {"MVM:UND", "@s4", {kUnd, 0}},
    {"MVM:UNDCIAL", "@s4", {kUndCial, 0}}};
// The nine fields stand in the order of the header text that ProcesaInforme writes, from FECHA to
// CIALES; a column added or moved here needs the same change there. The texts carry no picture, so
// the article is not held to the 40 characters of the page.
const std::vector<Column> kLinea = {{"MVM:F_TRANS", "@d6."}, {"LOC:ARTICULO"},         {"MVM:TRANS"},
                                    {"TRA:DESCRIPCION"},     {"MVM:COSTO", kCosto},    {"MVM:Q_MVMES", kCantidad},
                                    {"LOC:VALOR", kCosto},   {"MVM:UND"},              {"MVM:UNDCIAL"}};

// The layout holds functions, not values: they read the record buffers, valor_ and the running
// totals when a band is printed. ProcesaInforme therefore has to bring all of these up to date for
// a row before it calls print. The functions capture this, so the object must outlive the layout
// and stay where it is.
class RptMVMReport : public InformeMovimientos {
 public:
  // The four numbers of the REPORT area in the geometry text are repeated in build_layout as
  // l.area, and the page footer's position is computed from them. Change them together.
  RptMVMReport()
      : InformeMovimientos({.name = "RptMVM",
                       .view = report_frame::ViewKind::Logo,
                       .progress_title = "Generando Reporte...",
                       .geometry = "#REPORT,AT(281,1458,8156,8948),PAPER(PAPER:LETTER)#DETAIL,AT(,,8094,208)",
                       .export_title = "Report the VSV",
                       .relations = {"VSV"},
                       .files = {"MVM", "TRA", "ART", "EPR", "PRO", "GRA", "ASBG", "DTS", "DTX"},
                       .break_group = kRompimiento}) {
    // Lets kDetalle and kLinea refer to the computed value by name, as if it were a field; both
    // are given names_ when they are resolved.
    names_["LOC:VALOR"] = [this] { return Value(valor_); };
  }

 private:
  // Cost times quantity times sign for the current row: cost 10, quantity 3 and type "02" give
  // -30.
  double valor_ = 0;       // LOC:VALOR
  // Sum of the signed unit costs, not of the values: a row of cost 10 followed by a "02" row of
  // cost 4 leaves 6, whatever their quantities.
  double costo_t_ = 0;     // LOC:COSTO_T
  double cantidad_t_ = 0;  // LOC:CANTIDAD_T

  report::Layout build_layout() override {
    report::Layout l;
    l.area = {281, 1458, 8156, 8948};
    // The group changes when GLO:RPMTO changes between two printed lines, so the variable must
    // already hold the current row's break when print is called.
    l.add_group(kRompimiento, variable_value(zb55::GLO_RPMTO));
    l.add(report_frame::page_heading(
        {.title = "Movimiento de Inventarios por Articulos",
         .ref = "Ref - Dara4:RptMVM",
         .items = {Piece::company,
                   {Piece::page_number, {7000, 0}},
                   {Piece::logo, {5600, 180}},
                   Piece::system,
                   Piece::title,
                   Piece::ref,
                   {Piece::date_label, {6600, 180}},
                   {Piece::date, {7150, 180}},
                   {Piece::time_label, {6600, 360}},
                   {Piece::time, {7150, 360}},
                   Piece::user,
                   Piece::company_label,
                   Piece::company_code,
                   {Piece::warehouse_label, {4000, 360}},
                   {Piece::warehouse_code, {4600, 360}},
                   caption("Del :", {0, 560}),
                   shown(variable_value(GLO_ANO_INCIAL), "@s4", {400, 560}),
                   shown(variable_value(GLO_MES_INICIAL), "@s2", {750, 560}),
                   caption("Al :", {1300, 560}),
                   shown(variable_value(GLO_ANO_FINAL), "@s4", {1650, 560}),
                   shown(variable_value(GLO_MES_FINAL), "@s2", {2000, 560}),
                   caption("Unidades", {kUnd, 820}),
                   column_title("Fecha", {kFecha, 1020}),
                   column_title("Articulo", {kArticulo, 1020}),
                   column_title("Transacción", {kTrans, 1020}),
                   column_title("Costo", {kCostoX + 700, 1020}),
                   column_title("Cantidad", {kCantidadX + 200, 1020}),
                   column_title("Total", {kTotal + 300, 1020}),
                   column_title("Bodega", {kUnd - 100, 1020}),
                   column_title("Ciales", {kUndCial + 50, 1020})},
         .band = {281, 150},
         .height = 1260,
         .company = empresa(),
         .italic_title = true,
         .company_code = field_value("MVM:COMPANIA"),
         .warehouse_code = field_value("MVM:BODEGA")}));
    l.add(report_frame::break_header());
    l.add(report_frame::detail_band("RPT:DETAIL", 208, kDetalle, &names_));
    // Each subtotal adds up its value once per printed RPT:DETAIL and starts again from zero when
    // the break changes. The function v is read at print time, which is why valor_ can be passed
    // through a lambda.
    auto suma = [](std::function<Value()> v, const char* picture, int x) {
      return report::sum(std::move(v), "RPT:DETAIL", picture, line_at({x, 40}, width_of(18)))
          .reset_on_group(kRompimiento);
    };
    // The cost and quantity subtotals add the fields as stored, without the sign of the
    // transaction type; the third adds valor_, which carries it. For a single "02" row of cost 10
    // and quantity 3 the footer shows 10, 3 and -30.
    l.add(report::group_footer(kRompimiento, 280,
                               {caption("SubTotal ... ", {kArticulo, 40}),
                                suma(field_value("MVM:COSTO"), kSubCosto, kCostoX - 200),
                                suma(field_value("MVM:Q_MVMES"), kCantidad, kCantidadX),
                                suma([this] { return Value(valor_); }, kCosto, kTotal)}));
    // The footer starts where the detail area ends, at 1458 + 8948 = 10406, so it takes no room
    // from the lines. The count has no group reset, unlike the subtotals above.
    l.add(report::page_footer(
              420, {caption("Total de Registros ...", {0, 20}),
                    report::count("RPT:DETAIL", "@n7", line_at({1700, 20}, width_of(7))),
                    caption("Totales ... ", {kArticulo, 220}),
                    // The running totals count a line before it prints: a footer that its
                    // overflow prints already includes it.
                    shown([this] { return Value(costo_t_); }, kSubCosto, {kCostoX - 200, 220}).shown_when_printed(),
                    shown([this] { return Value(cantidad_t_); }, kCantidad, {kCantidadX, 220}).shown_when_printed()})
              .at({281, 1458 + 8948}));
    return l;
  }

  // For each row the order is: related records, sign and value, break, totals, print, export. The
  // later steps read what the earlier ones left in the buffers and members.
  void ProcesaInforme() override {
    if (archivo()) write_header("FECHA|ARTICULO|TRANSACCION|DESCRIPCION|COSTO|CANTIDAD|TOTAL|BODEGA|CIALES|");
    costo_t_ = 0;
    cantidad_t_ = 0;
    // When the statement fails no row is read; the totals are already zero and the file, if there
    // is one, has only its header line.
    if (!send_movements(statement())) return;
    report_frame::RelatedRow tra("TRA", "TRA:TRALLAVE", {"TRA:COMPANIA", "TRA:TRANS"});
    const report_frame::BufferField trans("MVM:TRANS"), tipo("TRA:TIPO"), costo_mvm("MVM:COSTO"), cantidad_mvm("MVM:Q_MVMES"),
        descripcion("ART:DESCRIPCION");
    while (next_movement()) {
      // The transaction is looked up for every row, because its type gives the sign and its
      // description is printed on the line.
      tra.fetch_or_clear({zb55::GLO_CIAUSR.get(), trans.get()});
      fetch_article();
      // Only type "02" subtracts; any other type, a blank one included, adds.
      double signo = rt::upper(tipo.text()) == "02" ? -1 : 1;
      double costo = costo_mvm.held().to_number();
      double cantidad = cantidad_mvm.held().to_number();
      valor_ = costo * cantidad * signo;
      // Has to come before print, which compares the group's value to decide whether to close the
      // previous group.
      DISRMPTOMVM();
      progress_text(descripcion.text());
      costo_t_ += costo * signo;
      cantidad_t_ += cantidad * signo;
      print("RPT:DETAIL");
      CapturaExportacion();
      if (archivo()) write_line(report_frame::delimited_line(kLinea, &names_));
      // Tested after the row is finished, so a cancelled run never leaves a line printed but
      // missing from the file.
      if (cancelled()) return;
    }
  }
};

// RptMVMTRA, "Movimiento de Inventarios por Transaccion": the same movements grouped by
// transaction type and, inside each, by the classification's break, with each movement's
// document; "HABILITAR" 1 prints only the lines without cost.
class RptMVMTRAReport : public InformeMovimientos {
 public:
  // As in RptMVM, the area in the geometry text is repeated in build_layout and in the page
  // footer's position.
  RptMVMTRAReport()
      : InformeMovimientos({.name = "RptMVMTRA",
                            .view = report_frame::ViewKind::Logo,
                            .progress_title = "Generando Reporte...",
                            .geometry = "#REPORT,AT(250,1583,8146,8760),PAPER(PAPER:LETTER)#DETAIL,AT(,,,177)",
                            .export_title = "Report the VSV",
                            .relations = {"VSV"},
                            .files = {"MVM", "BDG", "TRA", "MVI", "ART", "EPR", "PRO", "GRA", "ASBG", "DTS", "DTX"},
                            .break_group = kRompimiento}) {
    names_["LOC:DOCTO"] = [this] { return Value(docto_); };
  }

  // The setting is read once per run, and only after the base has initialised well; otherwise
  // solo_costo0_ stays 0 and the level is passed on unchanged.
  Level init() override {
    Level level = InformeMovimientos::init();
    if (level == window::NivelBenigno)
      solo_costo0_ = Value(gunt::LEERVSV("HABILITAR", 0, "Habilitar Solo Impresion de Mmv con costo 0", "Numerica", "0"))
                         .to_int();
    return level;
  }

 private:
  // The document's text for the current row, set before print because the detail band reads it
  // through names_.
  std::string docto_;        // LOC:DOCTO
  int64_t solo_costo0_ = 0;  // LOC:SOLO_COSTO0

  report::Layout build_layout() override {
    report::Layout l;
    l.area = {250, 1583, 8146, 8760};
    // Groups are added from the outside in: transaction first, then the break inside it. The
    // query's order must therefore keep a transaction's rows together; the sequence 01, 01, 02, 01
    // would print the heading of 01 twice.
    l.add_group("MVM:TRANS", field_value("MVM:TRANS"));
    l.add_group(kRompimiento, variable_value(zb55::GLO_RPMTO));
    l.add(report_frame::page_heading({.title = "Movimiento de Inventarios por Transaccion",
                                      .ref = "Ref - Dara4:RpMVMTRA",
                                      .items = {Piece::company,
                                                {Piece::page_number, {7000, 0}},
                                                Piece::system,
                                                Piece::title,
                                                {Piece::logo, {5600, 180}},
                                                Piece::ref,
                                                {Piece::date_label, {6600, 180}},
                                                {Piece::date, {7150, 180}},
                                                {Piece::time_label, {6600, 360}},
                                                {Piece::time, {7150, 360}},
                                                Piece::user,
                                                {Piece::warehouse_label, {0, 560}},
                                                {Piece::warehouse_code, {650, 560}},
                                                Piece::warehouse_name,
                                                caption("Unidades", {7350, 940}),
                                                column_title("Fecha", {0, 1140}),
                                                column_title("Articulo", {800, 1140}),
                                                column_title("Documento", {4300, 1140}),
                                                column_title("Cantidad", {6300, 1140}),
                                                column_title("Bodega", {7250, 1140}),
                                                column_title("Cial", {7750, 1140})},
                                      .band = {250, 150},
                                      .height = 1380,
                                      .company = empresa(),
                                      .italic_title = true,
                                      .warehouse_code = field_value("MVM:BODEGA")}));
    l.add(report::group_header("MVM:TRANS", 240,
                               {caption("Transaccion :", {0, 20}), shown(field_value("MVM:TRANS"), "@s2", {1000, 20}),
                                shown(field_value("TRA:DESCRIPCION"), "@s40", {1300, 20})}));
    l.add(report_frame::break_header());
    // The quantity has no field name but its own function, which prints the stored number as text
    // in up to 12 characters, without grouped thousands or fixed decimals.
    l.add(report_frame::detail_band(
        "RPT:DETAIL", 177,
        {{"MVM:F_TRANS", "@d6.", {0, 0}},
         {"LOC:ARTICULO", "@s80", {800, 0}},
         {"LOC:DOCTO", "@s40", {4300, 0}},
         {.picture = "@s12", .at = {6300, 0}, .value = [] { return Value(rt::clip(mvm("Q_MVMES").to_text())); }},
         {"MVM:UND", "@s4", {7250, 0}},
         {"MVM:UNDCIAL", "@s4", {7750, 0}}},
        &names_));
    // Has no content: it only leaves 120 units of space after each break group.
    l.add(report::group_footer(kRompimiento, 120, {}));
    l.add(report::page_footer(200, {}).at({250, 1583 + 8760}));
    return l;
  }

  // This report keeps no totals, so a row needs only its related records, its break and its
  // document before it is printed.
  void ProcesaInforme() override {
    if (archivo()) write_header("FECHA|ARTICULO|DOCUMENTO|CANTIDAD|BODEGA|CIAL|");
    if (!send_movements(statement())) return;
    report_frame::RelatedRow bdg("BDG", "BDG:BDGLLAVE", {"BDG:COMPANIA", "BDG:BODEGA"});
    report_frame::RelatedRow tra("TRA", "TRA:TRALLAVE", {"TRA:COMPANIA", "TRA:TRANS"});
    report_frame::RelatedRow mvi("MVI", "MVI:MVILLAVE", {"MVI:COMPANIA", "MVI:BODEGA", "MVI:CNSMVI"});
    const report_frame::BufferField descripcion("ART:DESCRIPCION"), bodega("MVM:BODEGA"), trans("MVM:TRANS"),
        cnsmvi("MVM:CNSMVI"), docto("MVI:DOCTO"), cnsmvi_mvi("MVI:CNSMVI"), costo("MVM:COSTO");
    while (next_movement()) {
      DISRMPTOMVM();
      // The article the buffer holds now: the previous row's.
      progress_text(descripcion.text());
      bdg.fetch_or_clear({zb55::GLO_CIAUSR.get(), bodega.get()});
      tra.fetch_or_clear({zb55::GLO_CIAUSR.get(), trans.get()});
      // The key takes company and warehouse from the session's variables and only the number from
      // the movement, whereas the BDG lookup above uses the movement's own warehouse.
      mvi.fetch_or_clear({zb55::GLO_CIAUSR.get(), zb55::GLO_BODEGA.get(), cnsmvi.get()});
      fetch_article();
      docto_ = docto.text();
      // A document without text is shown by its number, taken from the MVI record and not from the
      // movement: an empty MVI:DOCTO with number 125 prints "125".
      if (docto_.empty()) docto_ = std::to_string(cnsmvi_mvi.held().to_int());
      // The same 40 characters as the column's picture, so the page and the file show the same
      // text.
      docto_ = rt::cut(docto_, 40);
      // With the setting at 1, rows with a cost are read but skipped, and the rows of zero cost go
      // to the page alone: the export and the delimited file get lines only in the other branch.
      if (solo_costo0_ == 1) {
        if (costo.held().to_number() == 0) print("RPT:DETAIL");
      } else {
        print("RPT:DETAIL");
        CapturaExportacion();
        // Built field by field, since the document and the quantity differ from the page's form.
        // The six fields, each closed by a bar, follow the header written at the start.
        if (archivo())
          write_line(rt::format_picture("@d6.", mvm("F_TRANS")) + "|" +
                     report_frame::delimited_field(rt::clip(articulo_)) + "|" + report_frame::delimited_field(docto_) +
                     "|" + rt::format_picture(kCantidad, mvm("Q_MVMES")) + "|" +
                     report_frame::delimited_field(rt::clip(mvm("UND").to_text())) + "|" +
                     report_frame::delimited_field(rt::clip(mvm("UNDCIAL").to_text())) + "|");
      }
      if (cancelled()) return;
    }
  }
};

}  // namespace

// Both procedures are declared through the list in procedures.h, so the names here must match its
// entries.
void RptMVM() { report_frame::run_report<RptMVMReport>(); }
void RptMVMTRA() { report_frame::run_report<RptMVMTRAReport>(); }

namespace {
// The layouts, for the checks over every report's layout.
[[maybe_unused]] const bool registered1 = report_frame::register_report<RptMVMReport>();
// The call runs while the program's static objects are initialised; the variable exists only to
// trigger it and is never read, hence maybe_unused.
[[maybe_unused]] const bool registered2 = report_frame::register_report<RptMVMTRAReport>();
}  // namespace

}  // namespace dara::movements
