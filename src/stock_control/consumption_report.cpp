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

// Turns the filtered ART records into a consumption listing, one detail per article, broken by
// classification and totalled in the page footer. The base class drives the run: init reads the
// company heading, build_layout declares the bands, and ProcesaInforme handles one article,
// working out its figures and break before it prints. The bands hold no values of their own: they
// read buffers, globals and the members cantidad_ and valor_ when printed, so those have to be
// filled first. For a text file each article also gives three lines.
constexpr const char* kRompimiento = "GLO:RPMTO";
// The detail band, the footer's sums and the print call find each other through this one name.
constexpr const char* kDetalle = "RPT:DETAIL";
// The same four numbers stand in the constructor's geometry string, and the page footer is placed
// at 1260 + 8615 = 9875, right under this area. Change them together.
constexpr report::Rect kArea{250, 1260, 7948, 8615};

// Where each column stands, in the detail and under its title.
constexpr int kPresentacionX = 0, kArticuloX = 2000, kDescripcionX = 2950, kCantidadX = 5600, kValorX = 6750;

// The year of a day number as four digits, its month without a leading zero.
std::string year_of(const Var& date) { return std::to_string(rt::ymd(date.integer()).year); }
std::string month_of(const Var& date) { return std::to_string(rt::ymd(date.integer()).month); }

class RptArtConsumosReport : public report_frame::GestorReporte {
 public:
  // The 208 in the geometry is also the detail band's height in build_layout, and the break group
  // has to be the one added there.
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
  // The two figures belong to the current article only and are overwritten for the next; the
  // running totals are kept by the footer's sums.
  double cantidad_ = 0;  // LOC:Q_COMSUMO
  double valor_ = 0;     // LOC:V_COMSUMO
  // Lets the bands and the text lines name the two members like fields. The getters capture this,
  // so they read the figure at the time of use and hold good only while this object stays where it
  // is.
  report_frame::Names names_{{"LOC:Q_COMSUMO", [this] { return Value(cantidad_); }},
                             {"LOC:V_COMSUMO", [this] { return Value(valor_); }}};

  data::View* data_view() override { return &view_; }

  // The heading is read only after the base has started well; on another level empresa_ stays
  // empty and the level goes back unchanged.
  Level init() override {
    Level level = GestorReporte::init();
    if (level == window::NivelBenigno) empresa_ = report_frame::company_heading();
    return level;
  }

  // Takes a pointer, not a value: the member changes with the article, and the sum has to read it
  // anew at each detail. With 26.00 and then 2.50 it reaches 28.50.
  report::Control suma(double* of, int x) {
    return report::sum([of] { return Value(*of); }, kDetalle, "@n-15.2",
                       report_frame::line_at({x, 20}, report_frame::width_of(15)));
  }

  report::Layout build_layout() override {
    report::Layout l;
    l.area = kArea;
    // A change in GLO_RPMTO between two details closes one group and opens the next.
    l.add_group(kRompimiento, variable_value(zb55::GLO_RPMTO));
    // The titles share the detail's x constants. The figures are padded on the left, so their
    // titles are shifted right, by 500 for the value and 300 for the quantity.
    l.add(report_frame::page_heading({.title = "Consumo de Articulos",
                                      .ref = "Ref - Dara4:RptArtConsumos",
                                      .items = {Piece::company,
                                                Piece::page_number,
                                                Piece::system,
                                                {Piece::title, {2400, 180}},
                                                Piece::logo,
                                                Piece::date_label,
                                                Piece::date,
                                                column_title("VALOR", {kValorX + 500, 900}),
                                                column_title("CANTIDAD", {kCantidadX + 300, 900}),
                                                Piece::ref,
                                                Piece::user,
                                                Piece::company_label,
                                                Piece::company_code,
                                                {Piece::warehouse_label, {0, 540}},
                                                {Piece::warehouse_code, {700, 540}},
                                                {Piece::warehouse_name, {1000, 540}},
                                                Piece::time_label,
                                                Piece::time,
                                                column_title("PRESENTACION", {kPresentacionX, 900}),
                                                column_title("ARTICULO", {kArticuloX, 900})},
                                      .band = {kArea.x, 150},
                                      .height = 1100,
                                      .company = [this] { return Value(empresa_); },
                                      .company_code = field_value("ART:COMPANIA"),
                                      .warehouse_code = field_value("ART:BODEGA")}));
    l.add(report_frame::break_header());
    l.add(report_frame::detail_band(kDetalle, 208,
                                    {{"ART:PRESENTACION", "@s40", {kPresentacionX, 10}},
                                     {"ART:ARTICULO", "@s16", {kArticuloX, 10}},
                                     {"ART:DESCRIPCION", "@s60", {kDescripcionX, 10}},
                                     {"LOC:Q_COMSUMO", "@n-15.2", {kCantidadX, 10}},
                                     {"LOC:V_COMSUMO", "@n-15.2", {kValorX, 10}}},
                                    &names_));
    l.add(report_frame::footer_band(kRompimiento, 100));
    // The sums are never reset: the last page shows the report's totals.
    l.add(report::page_footer(250, {caption("TOTALES  >>>", {3000, 20}), suma(&cantidad_, kCantidadX),
                                    suma(&valor_, kValorX)})
              .at({kArea.x, kArea.y + kArea.h}));
    return l;
  }

  // Asks for one figure of the article in the ART buffer: kind "C" gives the quantity and "V" the
  // value. Only years and months are passed, so the days of the period have no effect: 15.02.2025
  // to 03.02.2025 goes out as 2025, 2 to 2025, 2 and covers all of February. The warehouse comes
  // from the global, not from the record.
  double consumo(std::string_view kind) const {
    return guntfi::OCONSUMO(zb55::GLO_BODEGA.text(), data::buffer("ART").text("ARTICULO"), GLO_AGRUPACION.text(),
                            year_of(zb55::GLO_F_INICIAL), month_of(zb55::GLO_F_INICIAL), year_of(zb55::GLO_F_FINAL),
                            month_of(zb55::GLO_F_FINAL), "UNICO", kind);
  }

  // Runs with the article in the ART buffer. Figures, break and warehouse come first because the
  // band and the lines read them from members, globals and buffers.
  void ProcesaInforme() override {
    // Written for each article, not once per file, so three articles give nine lines: titles,
    // bar-separated line and comma-separated line for each.
    if (archivo())
      write_line("BODEGA |DESCRIPCION |CAMPO ROMPIMIENTO |ROMPIMIENTO |DESCRIPCION RMPIMIENTO |ARTICULO |"
                 "DESCRIPCION |PRESENTACION |CANTIDAD |VALOR");
    cantidad_ = 0;
    valor_ = 0;
    cantidad_ = consumo("C");
    valor_ = consumo("V");
    // Has to precede print: it works out this article's break, which decides whether a new group
    // header is due.
    DISRMPTOARTCONS();
    progress_text(clipped_view("ART:DESCRIPCION"));
    // The warehouse key is the company and the warehouse: both are primed.
    report_frame::fetch_or_clear("BDG", "BDG:BDGLLAVE",
                                 {{"BDG:COMPANIA", data::buffer("ART").get("COMPANIA")},
                                  {"BDG:BODEGA", data::buffer("ART").get("BODEGA")}});
    print(kDetalle);
    CapturaExportacion();
    // Outputs other than a text file end here, with the detail printed and the export row
    // captured.
    if (!archivo()) return;
    // Every field ends in a bar, the last one too. The figures are padded to 15 places: 26 comes
    // out as ten blanks and 26.00.
    write_line(report_frame::delimited_line({{"ART:BODEGA"},
                                             {"BDG:DESCRIPCION"},
                                             {.variable = &zb55::GLO_CAMRPMTO},
                                             {.variable = &zb55::GLO_RPMTO},
                                             {.variable = &zb55::GLO_DESCPMTO},
                                             {"ART:ARTICULO"},
                                             {"ART:DESCRIPCION"},
                                             {"ART:PRESENTACION"},
                                             {"LOC:Q_COMSUMO", "@n15.2"},
                                             {"LOC:V_COMSUMO", "@n15.2"}},
                                            &names_));
    // Then the article and its figures again, comma-separated and zero-filled.
    auto coma = [](std::string_view f) { return report_frame::delimited_field(clipped(f), ','); };
    // The picture fills 15 places with zeros and puts the minus first: 26 gives 000000000026.00
    // and -3 gives -00000000003.00. This line ends in a comma.
    write_line(coma("ART:PRESENTACION") + "," + coma("ART:ARTICULO") + "," + coma("ART:DESCRIPCION") + "," +
               rt::format_picture("@n015.2", Value(cantidad_)) + "," + rt::format_picture("@n015.2", Value(valor_)) +
               ",");
  }
};

}  // namespace

void RptArtConsumos() { report_frame::run_report<RptArtConsumosReport>(); }

namespace {
// The layouts, for the checks over every report's layout.
[[maybe_unused]] const bool registered = report_frame::register_report<RptArtConsumosReport>();
}  // namespace

}  // namespace dara::stock_control
