// The stock-control reports, one engine and a table each: RptARTctlpp (the articles at their
// reorder point, with the quantity to request up to the maximum) and RptARTctlsm (the articles
// whose latest balance lies before the start month). Both read the articles of the launch
// window's filter and evaluate each either as a whole or, when a process classification has a
// priority, once per location row of each process that uses it; they print under four nested
// breaks: warehouse, article classification, article, process classification.
//
// The stock comes from the inventory-functions library's VEREXIST, restricted to the process
// row's location group (PCTO). GLO:BODEGA follows the article being read and is given back its
// value on every way out.
#include <fmt/format.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "classification/filter.h"
#include "frame/parameters.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/report/layout.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/guntfi/guntfi.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/progress.h"
#include "report_frame/bands.h"
#include "report_frame/fields.h"
#include "report_frame/layouts.h"
#include "report_frame/page_heading.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"
#include "report_frame/statements.h"
#include "stock_control/breaks.h"
#include "stock_control/procedures.h"
#include "stock_control/reorder_point.h"

namespace dara::stock_control {

using namespace frame;
using report_frame::caption;
using report_frame::Column;
using report_frame::HeadingItem;
using report_frame::Piece;
using report_frame::variable_value;
using report_frame::clipped;
using report_frame::clipped_view;
using report_frame::Place;
using report_frame::shown;

// The location group of the stock query: one for the module, shared by every thread.
guntfi::LocationGroup PCTO;

// Everything after UBICACION is read by position, so the order of the record's columns and that of
// the list below have to agree. A column slipped in between would shift the later values into the
// wrong members.
void CargaUbicacionProceso(const data::Record& pore) {
  PCTO.clear();
  int at = pore.index_of("UBICACION");
  // The seven classification values that follow the location, by their place in the record.
  std::string* to[] = {&PCTO.CCOSTO, &PCTO.AREA, &PCTO.DPTO, &PCTO.GRUPO, &PCTO.SUBGRUPO, &PCTO.SECCION, &PCTO.SUCURSAL};
  auto cut = [](std::string_view s) { return rt::cut(rt::clip(s), 20); };
  PCTO.UBICACION = cut(pore.get(at).to_text());
  for (int i = 0; i < 7; ++i) *to[i] = cut(pore.get(at + 1 + i).to_text());
}

namespace {

// How a report evaluates a row.
enum class Evaluacion {
  PuntoPedido,    // two stock queries; printed below the reorder point
  SinMovimiento,  // one stock query; printed when the latest balance is before the start month
};

// What tells the two reports apart: Informe holds the code, a Table the wording, the columns and
// the kind of evaluation. Informe keeps it by reference, so it has to outlive the report.
struct Table {
  std::string name;
  std::string title;
  std::string geometry;
  Evaluacion evaluacion;
  int detail_height;
  std::vector<HeadingItem> heading;  // the page heading's pieces after the reference
  std::string company_code;          // the heading's company code, by name
  std::vector<Column> detail;
  // These names and the columns of line are matched by position alone, so a column moved in one
  // has to move in the other.
  std::string header;                // the delimited file's header line (UTF-8)
  std::vector<Column> line;
};

// The same four numbers stand in each Table's geometry text, so both change together. The page
// footer hangs at the lower edge, 1333 + 9188 = 10521.
constexpr report::Rect kArea{250, 1333, 7948, 9188};

// A run goes from the articles (ProcesaArticulos) to the level of each (SeleccionaNivel), then to
// stock, breaks, decision and print. These steps hand their results on in members, global
// variables and file buffers rather than as arguments, so their order matters.
class Informe : public report_frame::GestorReporte {
 public:
  explicit Informe(const Table& t)
      : GestorReporte({.name = t.name,
                       .view = report_frame::ViewKind::Logo,
                       .progress_title = "Report Progress...",
                       .geometry = t.geometry,
                       .export_title = "Report the VSV",
                       .relations = {"ART", "VSV"},
                       // The break's description tables too: a report run alone still describes
                       // the list's entries.
                       .files = {"SAI", "BDG", "PORE", "PORA", "DTS", "DTX", "ETN", "UNI", "UEP"},
                       .break_group = "ART:ARTICULO"}),
        t_(t) {
    // Each entry is a function, not a value: the bands and the file line see what the member holds
    // when they ask. A member therefore needs its final value before print_detail. Since entries
    // capture this, the object must not be copied or moved.
    locales_ = {
        {"LOC:EXIST", [this] { return Value(exist_); }},
        {"LOC:EXISTR", [this] { return Value(existr_); }},
        {"LOC:Q_PEDIDO", [this] { return Value(q_pedido_); }},
        {"LOC:Q_SOLICITADA", [this] { return Value(q_solicitada_); }},
        {"LOC:OBS", [this] { return Value(obs_); }},
        {"LOC:RPMTOART", [this] { return Value(rpmto_art_); }},
        {"LOC:CAMRPMTOART", [this] { return Value(camrpmto_art_); }},
        {"LOC:DESCPMTOART", [this] { return Value(descpmto_art_); }},
        {"LOC:RPMTOPORA", [this] { return Value(rpmto_pora_); }},
        {"LOC:CAMRPMTOPORA", [this] { return Value(camrpmto_pora_); }},
        {"LOC:DESCPMTOPORA", [this] { return Value(descpmto_pora_); }},
        {"GLO:EMPRESA", [] { return zb55::GLO_EMPRESA.get(); }},
        {"GLO:FECHA", [] { return zb55::GLO_FECHA.get(); }},
        {"GLO:HORA", [] { return zb55::GLO_HORA.get(); }},
        {"GLO:USUARIO", [] { return zb55::GLO_USUARIO.get(); }},
        {"GLO:CIAUSR", [] { return zb55::GLO_CIAUSR.get(); }},
        {"GLO:F_D", [] { return GLO_F_D.get(); }},
        {"GLO:F_H", [] { return GLO_F_H.get(); }},
    };
  }

 private:
  const Table& t_;
  report_frame::Names locales_;
  std::string ano_, mes_;  // the period of the stock queries
  // exist_ first holds the stock that decides; in the reorder-point report exist_impresa_ replaces
  // it just before printing. q_pedido_ is set once per article and shared by its process rows.
  double q_pedido_ = 0, exist_ = 0, exist_impresa_ = 0, existr_ = 0, q_solicitada_ = 0;
  std::string obs_;
  std::string rpmto_art_, camrpmto_art_, descpmto_art_, rpmto_pora_, camrpmto_pora_, descpmto_pora_;
  bool fin_ = false;  // the user ended the report (a stop prompt's "Abort", the progress' "Cancel")

  std::function<Value()> valor(const std::string& name) const {
    auto found = locales_.find(name);
    if (found != locales_.end()) return found->second;
    return report_frame::field_value(name);
  }

  report::Layout build_layout() override {
    report::Layout l;
    l.area = kArea;
    // Outermost group first. The two classification groups take their values from members, which
    // have to be set before the detail prints.
    l.add_group("ART:BODEGA", valor("ART:BODEGA"));
    l.add_group("LOC:RPMTOART", valor("LOC:RPMTOART"));
    l.add_group("ART:ARTICULO", valor("ART:ARTICULO"));
    l.add_group("LOC:RPMTOPORA", valor("LOC:RPMTOPORA"));
    report_frame::PageHeading heading{
        .title = t_.title,
        .ref = "Ref - Dara4:RptARTctlse",
        .items = {Piece::company,
                  {Piece::page_number, {6800, 0}},
                  Piece::system,
                  {Piece::title, {1900, 180}},
                  {Piece::date_label, {6400, 180}},
                  {Piece::date, {6950, 180}},
                  {Piece::logo, {5300, 150}},
                  Piece::ref},
        .band = {kArea.x, 150},
        .height = 1150,
        .company = valor("GLO:EMPRESA"),
        .logo_file = "KELBRA.JPG",
        .company_code = valor(t_.company_code),
    };
    heading.items.insert(heading.items.end(), t_.heading.begin(), t_.heading.end());
    l.add(report_frame::page_heading(heading));
    l.add(report::group_header("ART:BODEGA", 220,
                               {caption("Bodega :", {0, 20}), shown(valor("ART:BODEGA"), "@s2", {600, 20}),
                                shown(valor("BDG:DESCRIPCION"), "@s40", {900, 20})}));
    l.add(report_frame::break_header("LOC:RPMTOART",
                                     {{"LOC:RPMTOART", "@s255", {200, 20}},
                                      {"LOC:CAMRPMTOART", "@s255", {2600, 20}},
                                      {"LOC:DESCPMTOART", "@s255", {4600, 20}}},
                                     &locales_));
    l.add(report::group_header("ART:ARTICULO", 220,
                               {caption("ARTICULO :", {300, 20}), shown(valor("ART:ARTICULO"), "@s16", {1100, 20}),
                                shown(valor("ART:DESCRIPCION"), "@s60", {2400, 20}),
                                shown(valor("ART:PRESENTACION"), "@s30", {5600, 20})}));
    l.add(report_frame::break_header("LOC:RPMTOPORA",
                                     {{"LOC:CAMRPMTOPORA", "@s255", {400, 20}},
                                      {"LOC:RPMTOPORA", "@s255", {2600, 20}},
                                      {"LOC:DESCPMTOPORA", "@s255", {4600, 20}}},
                                     &locales_));
    l.add(report_frame::detail_band("RPT:DETAIL", t_.detail_height, t_.detail, &locales_));
    l.add(report::group_footer("ART:ARTICULO", 40, {}));
    l.add(report::page_footer(100, {}).at({kArea.x, kArea.y + kArea.h}));
    return l;
  }

  // Sends `text` as `statement`. A statement the database refuses shows the two stop prompts;
  // "Abort" ends the report, "Ignore" goes on reading nothing.
  bool sent(report_frame::Statement& statement, const std::string& text) {
    if (statement.send(text)) return true;
    // False comes back for both answers and fin_ tells them apart, so a caller with a fallback has
    // to test fin_ before using it.
    if (statement.outcome().end == report_frame::End::Stopped) fin_ = true;
    return false;
  }
  report_frame::Statement statement_on(std::string_view file) {
    return report_frame::Statement(file, report_frame::refusal::kStatementAndReason, this);
  }

  // Prints the band, then writes the delimited line if there is a file, both from the same current
  // values. Breaks and figures must be set by now.
  void print_detail() {
    print("RPT:DETAIL");
    CapturaExportacion();
    if (archivo()) write_line(report_frame::delimited_line(t_.line, &locales_));
  }

  void ProcesaInforme() override {
    // Written before any article is read, so a run without matching articles still has its header.
    // The text leaves as code page 1252, where the Ñ of AÑO is the single byte D1.
    if (archivo()) write_header(rt::utf8_to_cp1252(t_.header));
    // The destructor gives the warehouse back, which covers the early return in ProcesaArticulos
    // and an exception passing through.
    struct Restaura {
      Value bodega = zb55::GLO_BODEGA.get();
      ~Restaura() { zb55::GLO_BODEGA = bodega; }
    };
    {
      // The inner block ends before BDG is fetched below. By then GLO:BODEGA holds the caller's
      // warehouse again, and the fetch replaces the row the last article left in the buffer.
      Restaura restaura;
      ProcesaArticulos();
    }
    report_frame::fetch_or_clear("BDG", "BDG:BDGLLAVE",
                                 {{"BDG:COMPANIA", zb55::GLO_CIAUSR.get()}, {"BDG:BODEGA", zb55::GLO_BODEGA.get()}});
  }

  void ProcesaArticulos() {
    // The stock is asked for the month of GLO:F_D: 15 March 2025 gives "2025" and "03". The
    // padding matters because SAI keeps the month in two digits. The other report takes its period
    // from GLO:ANO_INCIAL and GLO:MES_INICIAL.
    if (t_.evaluacion == Evaluacion::PuntoPedido) {
      ano_ = fmt::format("{:04}", rt::ymd(GLO_F_D.integer()).year);
      mes_ = fmt::format("{:02}", rt::ymd(GLO_F_D.integer()).month);
    }
    std::string s = "SELECT * FROM ART ";
    std::string filtro = rt::clip(zb55::GLO_FILTRADO.text());
    // An empty GLO:FILTRADO leaves the articles unrestricted, whereas the order is appended
    // untested: GLO:ORDEN has to hold at least one column.
    if (!filtro.empty()) s += " WHERE " + filtro;
    s += " ORDER BY " + rt::clip(zb55::GLO_ORDEN.text());
    s = classification::cut_to_filter(s);  // the statement's text holds what GLO:FILTRADO holds
    report_frame::Statement articles = statement_on("ART");
    data::File& art = articles.file();
    if (!sent(articles, s)) return;
    report_frame::RelatedRow bdg{"BDG", "BDG:BDGLLAVE", {"BDG:COMPANIA", "BDG:BODEGA"}};
    // fin_ is tested first, so after an abort or a cancel no further row is read. The row read
    // becomes the current ART record, which the methods below reach through names such as
    // ART:BODEGA.
    while (!fin_ && articles.next()) {
      progress_text(clipped_view("ART:DESCRIPCION"));
      zb55::GLO_BODEGA = art.record().get("BODEGA");
      bdg.fetch_or_clear({art.record().get("COMPANIA"), art.record().get("BODEGA")});
      // The reorder point is the minimum, or Q_ROP when TIPO_CTL is exactly a capital R. An
      // article with "r", minimum 5 and Q_ROP 80 is judged against 5, so with a stock of 50 and a
      // maximum of 100 it does not print.
      q_pedido_ = art.record().number("Q_MINIMO");
      if (art.record().text("TIPO_CTL") == "R") q_pedido_ = art.record().number("Q_ROP");
      exist_ = 0;
      SeleccionaNivel();
      // Cancel is looked at after the article has been evaluated, so cancelling at the second one
      // keeps the lines of both.
      if (progress() && progress()->record_done()) fin_ = true;
    }
  }

  // GLO:ORDENPORE, the order of the process rows, doubles as the switch: it holds text when a
  // process classification has a priority.
  void SeleccionaNivel() {
    PCTO.clear();
    if (!rt::clip(GLO_ORDENPORE.text()).empty()) LeeProcesosArticulo();
    else NivelArticulo();
  }

  void LeeProcesosArticulo() {
    std::string s = "SELECT * FROM PORA  WHERE  PORA.COMPANIA   = " + report_frame::lit(zb55::GLO_CIAUSR) +
                    " AND " + "PORA.BODEGA = " + gunt::FNSQLFMT(clipped("ART:BODEGA")) + " AND " +
                    "PORA.ARTICULO = " + gunt::FNSQLFMT(clipped("ART:ARTICULO")) + " ORDER BY PORA.PROCESO";
    report_frame::Statement pora = statement_on("PORA");
    // This records links, not printed lines: an article whose processes yield no PORE row, or none
    // that qualifies, does not fall back to the article level.
    bool hay_procesos = false;
    if (sent(pora, s))
      while (!fin_ && pora.next()) {
        hay_procesos = true;
        LeeDatosProceso();
      }
    // Reached when no link was found, and also when the statement was refused and the prompt
    // ignored. fin_ is tested because an aborted statement leaves hay_procesos false too.
    if (!hay_procesos && !fin_) NivelArticulo();
  }

  void LeeDatosProceso() {
    std::string s = "SELECT * FROM PORE  WHERE  PORE.COMPANIA  = " + report_frame::lit(zb55::GLO_CIAUSR) +
                    " AND " + " PORE.BODEGA    = " + gunt::FNSQLFMT(clipped("PORA:BODEGA")) + " AND " +
                    " PORE.PROCESO   = " + gunt::FNSQLFMT(clipped("PORA:PROCESO"));
    if (!rt::clip(GLO_FILTRADOPORE.text()).empty()) s += " AND " + rt::clip(GLO_FILTRADOPORE.text());
    if (!rt::clip(GLO_ORDENPORE.text()).empty()) s += " ORDER BY " + rt::clip(GLO_ORDENPORE.text());
    s = classification::cut_to_filter(s);  // the statement's text holds what GLO:FILTRADO holds
    report_frame::Statement pore = statement_on("PORE");
    if (!sent(pore, s)) return;
    while (!fin_ && pore.next()) {
      // PCTO has to be loaded before the stock query that takes it. With a maximum of 200, a point
      // of 80, and 30 units in N1 and 20 in N2, the article prints twice, requesting 170 and 180.
      CargaUbicacionProceso(pore.record());
      if (t_.evaluacion == Evaluacion::PuntoPedido) {
        ExistenciaPuntoPedido();
        RompimientoArticulo();
        RompimientoProceso();
        EvaluaPuntoPedido();
      } else {
        // A row whose balance falls in the start month or later is skipped before its breaks are
        // computed.
        if (!ExistenciaSinMovimiento()) continue;
        RompimientoArticulo();
        RompimientoProceso();
        existr_ = exist_;
        print_detail();
      }
    }
  }

  // The article as a whole: an empty location group, no process break.
  void NivelArticulo() {
    PCTO.clear();
    // Without this, an article evaluated as a whole would print under the process classification
    // the article before it left behind.
    rpmto_pora_.clear();
    camrpmto_pora_.clear();
    descpmto_pora_.clear();
    if (t_.evaluacion == Evaluacion::PuntoPedido) {
      ExistenciaPuntoPedido();
      RompimientoArticulo();
      EvaluaPuntoPedido();
    } else {
      if (!ExistenciaSinMovimiento()) return;
      existr_ = exist_;
      RompimientoArticulo();
      print_detail();
    }
  }

  // The stock printed, then the stock the decision takes; the balance row of the second stays.
  void ExistenciaPuntoPedido() {
    std::string bodega = clipped("ART:BODEGA"), articulo = clipped("ART:ARTICULO");
    // The two calls differ in the last argument alone, but cannot be swapped: the printed year,
    // month, opening and movement, and the "Real" figure, come from the SAI row the later call
    // leaves.
    exist_impresa_ = guntfi::VEREXIST(bodega, articulo, ano_, mes_, PCTO, 2, 0, 1);
    exist_ = guntfi::VEREXIST(bodega, articulo, ano_, mes_, PCTO, 2, 0, 0);
  }

  // The stock at the start month; true when its balance row lies before that month.
  bool ExistenciaSinMovimiento() {
    exist_ = guntfi::VEREXIST(clipped("ART:BODEGA"), clipped("ART:ARTICULO"), rt::clip(GLO_ANO_INCIAL.text()),
                              rt::clip(GLO_MES_INICIAL.text()), PCTO, 2, 0);
    std::string periodo = clipped("SAI:ANO") + clipped("SAI:MES");
    std::string inicio = rt::clip(GLO_ANO_INCIAL.text()) + rt::clip(GLO_MES_INICIAL.text());
    // Compared as text, which follows the calendar while the year has four digits and the month
    // two: "202411" lies before "202503", and "202503" does not. Without a balance the period is
    // empty and sorts before the start month, so the article prints with zeros.
    return periodo < inicio;
  }

  void RompimientoArticulo() {
    // DISRMPTOARTCTL takes no arguments: the prefix is set beforehand and the result comes back in
    // three globals. RompimientoProceso goes through the same ones, so they are copied to members
    // at once.
    GLO_PREFIJORMPTO = "ART.";
    DISRMPTOARTCTL();
    rpmto_art_ = rt::clip(zb55::GLO_RPMTO.text());
    descpmto_art_ = rt::clip(zb55::GLO_DESCPMTO.text());
    camrpmto_art_ = rt::clip(zb55::GLO_CAMRPMTO.text());
  }

  void RompimientoProceso() {
    GLO_PREFIJORMPTO = "PORE.";  // the variable keeps "PORE"
    DISRMPTOARTCTL();
    rpmto_pora_ = rt::clip(zb55::GLO_RPMTO.text());
    descpmto_pora_ = rt::clip(zb55::GLO_DESCPMTO.text());
    camrpmto_pora_ = rt::clip(zb55::GLO_CAMRPMTO.text());
  }

  void EvaluaPuntoPedido() {
    double maximo = data::buffer("ART").number("Q_MAXIMO");
    int condicion = 0;
    if (maximo <= 0) condicion = 2;
    // This test may overrule the one above. With maximum 0, point -3 and stock -9 the condition
    // goes from 2 to 1 and 9 units are requested; with point 5 and stock 25 it stays 2. Both
    // bounds are strict: a point of 40 with a stock of 40, or a point equal to the maximum, does
    // not qualify.
    if (q_pedido_ < maximo && q_pedido_ > exist_) condicion = 1;
    if (condicion == 0) return;
    // Taken from the deciding stock, so it comes before exist_ is overwritten with the printed one
    // below. A maximum of 200 and a stock of 50 request 150.
    q_solicitada_ = maximo - exist_;
    obs_ = condicion == 2 ? "Maximo en Cero" : "";
    // Opening and movement of the one balance row left in SAI, while the stock may add several:
    // with rows of 30 and 20 this gives 30 beside a stock of 50.
    existr_ = data::buffer("SAI").number("Q_INICIAL") + data::buffer("SAI").number("EXIST");
    exist_ = exist_impresa_;
    print_detail();
  }
};

Table punto_pedido() {
  Table t;
  t.name = "RptARTctlpp";
  t.title = "Control de Articulos por Bodega en Punto de Pedido";
  // The detail's 188 equals detail_height below. The text also opens the index file written with
  // the page images.
  t.geometry = "#REPORT,AT(250,1333,7948,9188),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,188)";
  t.evaluacion = Evaluacion::PuntoPedido;
  t.detail_height = 188;
  // The captions at height 900 stand over the detail columns by their x, so a column and its
  // caption move together: "Maximo" at 4500 belongs to ART:Q_MAXIMO at 4180.
  t.heading = {{Piece::time, {6950, 360}},
               {Piece::time_label, {6400, 360}},
               Piece::user,
               Piece::company_label,
               Piece::company_code,
               caption("del :", {4000, 360}),
               shown(variable_value(GLO_F_D), "@d6.", {4350, 360}),
               caption("Al :", {5150, 360}),
               shown(variable_value(GLO_F_H), "@d6.", {5450, 360}),
               caption("Ultimas EXISTENCIAS", {0, 700}),
               caption("Inicial", {0, 900}),
               caption("Ano", {950, 900}),
               caption("Mes", {1250, 900}),
               caption("Movimiento", {1600, 900}),
               caption("Real", {2700, 900}),
               caption("Punto de Pedido", {3300, 900}),
               caption("Maximo", {4500, 900}),
               caption("Existencia", {5300, 900}),
               caption("Ctl", {6000, 900}),
               caption("Cantidad", {6400, 700}),
               caption("De lo Solicitado", {6200, 900})};
  t.company_code = "GLO:CIAUSR";
  // The printed order is not the file's: here the maximum comes before the stock, in t.line after
  // it.
  t.detail = {{"SAI:Q_INICIAL", "@n-12.2", {0, 0}},    {"SAI:ANO", "@s4", {900, 0}},
              {"SAI:MES", "@s2", {1250, 0}},           {"SAI:EXIST", "@n-12.2", {1480, 0}},
              {"LOC:EXISTR", "@n-12.2", {2380, 0}},    {"LOC:Q_PEDIDO", "@n12.2", {3280, 0}},
              {"ART:Q_MAXIMO", "@n12.2", {4180, 0}},   {"LOC:EXIST", "@n12.2", {5080, 0}},
              {"ART:TIPO_CTL", "@s1", {5980, 0}},      {"LOC:Q_SOLICITADA", "@n-12.2", {6100, 0}},
              {"LOC:OBS", "@s15", {7000, 0}}};
  t.header =
      "BODEGA |DESCRIPCION |CAMPO ROMPIMIENTO |ROMPIMIENTO |DESCRIPCION ROMPIMIENTO |ARTICULO |DESCRIPCION "
      "|PRESENTACION |CAMPO ROMPIMIENTO 2 |ROMPIMIENTO 2 |DESCRIPCION ROMPIMIENTO 2 |AÑO |MES |INICIAL |MOVIMIENTO "
      "|REALES |PUNTO DE PEDIDO |EXISTENCIA |MAXIMO |CTL |CANTIDAD";
  t.line = {{"ART:BODEGA"},            {"BDG:DESCRIPCION"},         {"LOC:CAMRPMTOART"},
            {"LOC:RPMTOART"},          {"LOC:DESCPMTOART"},         {"ART:ARTICULO"},
            {"ART:DESCRIPCION"},       {"ART:PRESENTACION"},        {"LOC:CAMRPMTOPORA"},
            {"LOC:RPMTOPORA"},         {"LOC:DESCPMTOPORA"},        {"SAI:ANO"},
            {"SAI:MES"},               {"SAI:Q_INICIAL", "@n12.2"}, {"SAI:EXIST", "@n12.2"},
            {"LOC:EXISTR", "@n12.2"},  {"LOC:Q_PEDIDO", "@n12.2"},  {"LOC:EXIST", "@n12.2"},
            {"ART:Q_MAXIMO", "@n12.2"}, {"ART:TIPO_CTL"},           {"LOC:Q_SOLICITADA", "@n12.2"},
            {"LOC:OBS"}};
  return t;
}

Table sin_movimiento() {
  Table t;
  t.name = "RptARTctlsm";
  t.title = "Control de Articulos por Bodega sin Movimiento";
  t.geometry = "#REPORT,AT(250,1333,7948,9188),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,135)";
  t.evaluacion = Evaluacion::SinMovimiento;
  t.detail_height = 135;
  t.heading = {caption("COSTOS", {4300, 700}),
               caption("Real", {6000, 900}),
               caption("Periodo", {5400, 900}),
               caption("Mes", {1250, 900}),
               caption("Ano", {950, 900}),
               caption("Periodo", {1700, 900}),
               caption("Inicial", {4300, 900}),
               Piece::user,
               Piece::company_label,
               Piece::company_code,
               shown(variable_value(GLO_F_D), "@d6.", {4350, 360}),
               caption("Al :", {4000, 360}),
               caption("Ultimas", {0, 700}),
               {Piece::time_label, {6400, 360}},
               {Piece::time, {6950, 360}},
               caption("EXISTENCIAS", {600, 700}),
               caption("Inicial", {0, 900})};
  t.company_code = "ART:COMPANIA";
  // The b in these pictures prints a zero as blank, so an article without a balance shows an empty
  // line on paper. The pictures of t.line lack it and write 0.00 to the file.
  t.detail = {{"SAI:Q_INICIAL", "@n-12.2b", {0, 0}}, {"SAI:ANO", "@s4", {950, 0}},
              {"SAI:MES", "@s2", {1250, 0}},         {"SAI:EXIST", "@n-12.2b", {1500, 0}},
              {"SAI:COSTO_I", "@n14.2b", {3900, 0}},  {"SAI:COSTO", "@n14.2b", {5000, 0}},
              {"LOC:EXISTR", "@n-12.2b", {6100, 0}}};
  t.header = "AÑO |MES |INICIAL |PERIODO |REALES |INICIAL CCO |PERIODO CCO |";
  t.line = {{"SAI:ANO"},         {"SAI:MES"},          {"SAI:Q_INICIAL", "@n12.2"},
            {"SAI:EXIST", "@n12.2"}, {"LOC:EXISTR", "@n12.2"}, {"SAI:COSTO_I", "@n14.2"},
            {"SAI:COSTO", "@n14.2"}};
  return t;
}

}  // namespace

// Both entry points run the same class; the template argument names the function that supplies the
// Table.
void RptARTctlpp() { report_frame::run_table_report<Informe, punto_pedido>(); }
void RptARTctlsm() { report_frame::run_table_report<Informe, sin_movimiento>(); }

namespace {
// The layouts, for the checks over every report's layout.
[[maybe_unused]] const bool registered1 = report_frame::register_report<Informe, punto_pedido>();
// Nothing reads the constant: its initialiser does the registering when the program starts.
[[maybe_unused]] const bool registered2 = report_frame::register_report<Informe, sin_movimiento>();
}  // namespace

}  // namespace dara::stock_control
