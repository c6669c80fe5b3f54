// The finished-product receipts: the launch window WinRptBRPT (the guide window over movement
// documents, by consecutive or by date), the list SlcMVM its lookups open (the documents of the
// control with the lines of the highlighted one under them) and the report RptBRPT.
//
// The report runs once over the user's warehouse: it reads the documents of the range by a
// statement of its own, skips those whose transaction type is not marked for the control, reads
// each one's lines by a second statement and prints a line each with its article, the location of
// its lot and its quantity.
#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>

#include "dispatch/kept_rows.h"
#include "dispatch/launch_windows.h"
#include "dispatch/procedures.h"
#include "dispatch/selection_list.h"
#include "frame/parameters.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/report/layout.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/message.h"
#include "report_frame/bands.h"
#include "report_frame/fields.h"
#include "report_frame/layouts.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"
#include "report_frame/statements.h"

namespace dara::dispatch {

using namespace frame;
using report_frame::caption;
using report_frame::clipped;
using report_frame::clipped_view;
using report_frame::field_value;
using report_frame::shown;

namespace {

std::string user_company() { return rt::clip(zb55::GLO_CIAUSR.text()); }
std::string user_warehouse() { return rt::clip(zb55::GLO_BODEGA.text()); }

// The transaction type of the document in the MVI buffer, fetched into TRA (cleared when missing);
// whether it is marked for the finished-product control.
bool marked_for_control() {
  report_frame::fetch_or_clear("TRA", "TRA:TRALLAVE", {{"COMPANIA", zb55::GLO_CIAUSR.get()}, {"TRANS", data::buffer("MVI").get("TRANS")}});
  return clipped("TRA:INDCNS") == "1";
}

const ListaRelacionadaDef& document_lines() {
  static const ListaRelacionadaDef lines{
      .table = "MVM",
      .key = "MVM:MVMLLAVE",
      .locator = "MVM:CNSMVI",
      .joined = {{"TRA", "TRA:TRALLAVE"}},
      .tab = "Por Articulo",
      .columns = {{"Compania", 36, "@s2", "MVM:COMPANIA"},
                  {"Bodega", 31, "@s2", "MVM:BODEGA"},
                  {"Consecutivo", 80, "@s40", "MVM:CNSMVI"},
                  {rt::utf8_to_cp1252("Transacción"), 45, "@s2", "MVM:TRANS"},
                  {rt::utf8_to_cp1252("Fecha Transacción"), 80, "@d5.", "MVM:F_TRANS"},
                  {"Articulo", 68, "@s16", "MVM:ARTICULO"}},
      .keeps = [] { return clipped("MVM:COMPANIA") == user_company() && clipped("MVM:BODEGA") == user_warehouse(); }};
  return lines;
}

const ListaSeleccionDef& slc_mvm() {
  static const ListaSeleccionDef list{
      .name = "SlcMVM",
      .title = "Seleccione Consecutivo",
      .help_id = "Dara4:SlcMVM",
      .table = "MVI",
      .tabs = {},
      .orders = {"MVI:MVILLAVE"},
      .locators = {"MVI:COMPANIA"},
      .columns = {{rt::utf8_to_cp1252("Compañia"), 37, "@s2", "MVI:COMPANIA"},
                  {"Bodega", 31, "@s2", "MVI:BODEGA"},
                  {"Consecutivo", 79, "@s40", "MVI:CNSMVI"},
                  {"Ano", 21, "@s4", "MVI:ANO"},
                  {"Mes", 20, "@s2", "MVI:MES"},
                  {rt::utf8_to_cp1252("Transacción"), 46, "@s2", "MVI:TRANS"},
                  {rt::utf8_to_cp1252("Fecha Transacción"), 40, "@d6.", "MVI:F_TRANS"}},
      .keeps = [] { return clipped("MVI:COMPANIA") == user_company() && clipped("MVI:BODEGA") == user_warehouse() && marked_for_control(); },
      .tables = {"MVI", "MVM", "TRA"},
      .list_tab = "Movimiento",
      .related = &document_lines(),
      .list_equate = "?LIST",
      .select_equate = "?Select"};
  return list;
}

const VentanaGuiasDef& win_rpt_brpt() {
  static const VentanaGuiasDef def{
      .name = "WinRptBRPT",
      .title = "Informe de BRPT",
      .mode_by_number = "Consecutivo",
      .mode_by_date = "Fecha",
      .picked = "MVI:CNSMVI",
      .list = SlcMVM,
      .report = RptBRPT,
      .files = {"MVI", "MVM"},
      .prime = {{"MVI:COMPANIA", [] { return zb55::GLO_CIAUSR.get(); }}, {"MVI:BODEGA", [] { return zb55::GLO_BODEGA.get(); }}, {"MVI:CNSMVI"}},
      .key = "MVI:MVILLAVE",
      .zero_start_clears_end = true};
  return def;
}

// Year, day and month of a day number, as the document statement's CAST reads them.
std::string year_day_month(int64_t day) {
  rt::Ymd d = rt::ymd(day);
  return rt::format_picture("@n04", Value(int64_t{d.year})) + "-" + rt::format_picture("@n02", Value(int64_t{d.day})) + "-" +
         rt::format_picture("@n02", Value(int64_t{d.month}));
}

using report_frame::lit;

// The document statement of the window's mode; empty for any other mode.
std::string document_statement() {
  std::string head = "SELECT * FROM MVI WHERE MVI.COMPANIA = " + lit(user_company()) + " AND MVI.BODEGA = " + lit(user_warehouse());
  std::string mode = rt::clip(GLO_CLASIFICA.text());
  if (mode == "Fecha")
    return head + " AND (MVI.F_TRANS BETWEEN CAST(" + lit(year_day_month(GLO_F_D.integer())) + " AS DATETIME) AND CAST(" +
           lit(year_day_month(GLO_F_H.integer())) + " AS DATETIME))" + " ORDER BY MVI.F_TRANS";
  if (mode == "Consecutivo")
    return head + " AND (MVI.CNSMVI BETWEEN " + lit(rt::clip(GLO_DESDE.text())) + " AND " + lit(rt::clip(GLO_HASTA.text())) +
           ") " + " ORDER BY MVI.F_TRANS";
  return "";
}

class RptBRPTReport : public report_frame::GestorReporte {
 public:
  RptBRPTReport()
      : GestorReporte({.name = "RptBRPT",
                       .view = report_frame::ViewKind::Bodega,
                       .geometry = "#REPORT,AT(115,2469,8302,7406),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(10,10,8167,208)",
                       .export_title = "Report the BDG",
                       .files = {"BDG", "MVI", "MVM", "TRA", "ART", "LIV", "DTS"}}) {}

 private:
  void ProcesaInforme() override {
    write_header("FECHA|ARTICULO|UBICACION|CANTIDAD|CONSECUTIVO|");
    empresa_ = gunt::LEERVSV("ORIGEN:RAZON_SOCIAL", 0, "Razon social de quien despacha", "Alfanumerica", "");
    std::string statement = document_statement();
    if (statement.empty()) return;
    zb55::GLO_FILTRADO = statement;
    report_frame::Statement documents("MVI", report_frame::refusal::kStatementAndReason, this);
    if (!sent(documents, rt::clip(zb55::GLO_FILTRADO.text()))) return;
    while (!stopped_ && documents.next()) {
      if (!marked_for_control()) continue;
      document();
    }
  }

  // The lines of the document in the MVI buffer.
  void document() {
    std::string statement = "SELECT * FROM MVM WHERE MVM.COMPANIA = " + lit(user_company()) + " AND MVM.BODEGA = " +
                            lit(user_warehouse()) + " AND MVM.CNSMVI = " + lit(data::buffer("MVI").get("CNSMVI").to_text());
    report_frame::Statement lines("MVM", report_frame::refusal::kStatementAndReason, this);
    if (!sent(lines, statement)) return;
    while (!stopped_ && lines.next()) {
      line();
      if (progress() && progress()->record_done()) stopped_ = true;
    }
  }

  // The files and fields every line reads, found by name once for the report (on its thread);
  // the articles and warehouses kept.
  struct Lookups {
    data::Record& mvm = data::buffer("MVM");
    int articulo = mvm.index_of("ARTICULO"), bodega = mvm.index_of("BODEGA"), lote = mvm.index_of("LOTENROINTERNO");
    KeptRows art{"ART", "ART:ARTLLAVE", {"COMPANIA", "BODEGA", "ARTICULO"}};
    int art_articulo = art.record().index_of("ARTICULO"), descripcion = art.record().index_of("DESCRIPCION"),
        presentacion = art.record().index_of("PRESENTACION");
    KeptRows bdg{"BDG", "BDG:BDGLLAVE", {"COMPANIA", "BODEGA"}};
    report_frame::RelatedRow liv{"LIV", "LIV:LIVLLAVE", {"COMPANIA", "BODEGA", "LOTENROINTERNO"}};
    data::Record& liv_record = data::buffer("LIV");
    int indice_ubi1 = liv_record.index_of("INDICE_UBI1"), codigo_ubi1 = liv_record.index_of("CODIGO_UBI1"),
        indice_ubi2 = liv_record.index_of("INDICE_UBI2"), codigo_ubi2 = liv_record.index_of("CODIGO_UBI2");
    report_frame::RelatedRow dts{"DTS", "DTS:DTSLLAVE", {"INDICE", "CODIGO"}};
    int dts_descripcion = data::buffer("DTS").index_of("DESCRIPCION");
  };

  // A held value's text without its blanks on the right.
  static std::string_view clipped_of(const Value& v, std::string& made) {
    std::string_view t = v.is_text() ? std::string_view(v.text()) : std::string_view(made = v.to_text());
    return t.substr(0, t.find_last_not_of(' ') + 1);  // npos + 1 is 0: blanks give ""
  }

  void line() {
    if (!lookups_) lookups_.emplace();
    Lookups& l = *lookups_;
    const data::Record& mvm = l.mvm;
    if (!l.art.fetch({zb55::GLO_CIAUSR.get(), zb55::GLO_BODEGA.get(), mvm.held(l.articulo)})) return;
    const data::Record& art = l.art.record();
    std::string made;
    progress_text(clipped_of(art.held(l.descripcion), made));
    std::string text(clipped_of(art.held(l.art_articulo), made));
    text += "   ";
    text += clipped_of(art.held(l.descripcion), made);
    text += "   ";
    text += clipped_of(art.held(l.presentacion), made);
    articulo_ = rt::fit_cstring(text, 81);
    l.bdg.fetch({zb55::GLO_CIAUSR.get(), mvm.held(l.bodega)});
    const data::Record& liv = l.liv.fetch_or_clear({zb55::GLO_CIAUSR.get(), zb55::GLO_BODEGA.get(), mvm.held(l.lote)});
    const data::Record& dts = l.dts.fetch_or_clear({liv.held(l.indice_ubi1), liv.held(l.codigo_ubi1)});
    ubicacion_ = rt::fit_cstring(clipped_of(dts.held(l.dts_descripcion), made), 21);
    l.dts.fetch_or_clear({liv.held(l.indice_ubi2), liv.held(l.codigo_ubi2)});
    ubicacion_ = rt::fit_cstring(ubicacion_ + " " + std::string(clipped_of(dts.held(l.dts_descripcion), made)), 21);
    print("line");
    CapturaExportacion();
    if (archivo())
      write_line(
          rt::format_picture("@d6.", mvm.get("F_TRANS")) + "|" + report_frame::delimited_field(rt::clip(articulo_)) +
          "|" + report_frame::delimited_field(rt::clip(ubicacion_)) + "|" +
          rt::format_picture("@n12.2", mvm.get("Q_MVMES")) + "|" + data::buffer("MVI").get("CNSMVI").to_text() + "|");
  }

  // Sends a statement; one the database refused shows the stop prompts (the statement, then why)
  // and reads no rows; "Abort" to either ends the report.
  bool sent(report_frame::Statement& statement, const std::string& text) {
    if (statement.send(text)) return true;
    if (statement.outcome().end == report_frame::End::Stopped) stopped_ = true;
    return false;
  }

  report::Layout build_layout() override {
    report::Layout l;
    l.area = {115, 2469, 8302, 7406};
    report::Font big;
    big.points = 12;
    big.weight = report::Font::bold;
    l.add(report::page_header(2302,
                              {
                                  shown([this] { return Value(empresa_); }, "@s60", {2021, 146}),
                                  report::image("", {490, 229, 1000, 594}).named("?LOGO"),
                                  caption("SISTEMA DE ASEGURAMIENTO DE LA CALIDAD", {2250, 323}).with_font(big),
                                  caption("BODEGAS", {3469, 500}).with_font(big),
                                  caption("CONTROL DE PRODUCTO TERMINADO", {2542, 958}).with_font(big),
                                  caption("Bodega :", {2094, 1417}),
                                  shown(field_value("BDG:DESCRIPCION"), "@s40", {2740, 1417}),
                                  caption("FECHA", {63, 2094}),
                                  caption("ARTICULO", {760, 2094}),
                                  caption("UBICACION", {5365, 2094}),
                                  caption("CANTIDAD", {6333, 2094}),
                                  caption("CONSECUTIVO", {7229, 2094}),
                              })
              .at({125, 125}));
    l.add(report::detail("line", 208,
                         {
                             shown(field_value("MVM:F_TRANS"), "@d6.", {42, 10}),
                             report::field([this] { return Value(articulo_); }, "@s80", {760, 10, 4385, 167}),
                             shown([this] { return Value(ubicacion_); }, "@s20", {5146, 10}),
                             // Right-aligned: its box ends before the consecutive's begins.
                             shown(field_value("MVM:Q_MVMES"), "@n_12.2", {6130, 10}).aligned(report::Align::right),
                             shown(field_value("MVI:CNSMVI"), "@s40", {7229, 10}),
                         }));
    l.add(report::page_footer(0, {}));
    return l;
  }

  std::string empresa_;    // the company line, ORIGEN:RAZON_SOCIAL
  std::string articulo_;   // LOC:ARTICULO
  std::string ubicacion_;  // LOC:UBICACION
  bool stopped_ = false;
  std::optional<Lookups> lookups_;
};

}  // namespace

void SlcMVM() { run_selection_list(slc_mvm()); }
void WinRptBRPT() { run_guide_window(win_rpt_brpt()); }
void RptBRPT() { report_frame::run_report<RptBRPTReport>(); }

namespace {
// The layouts, for the checks over every report's layout.
[[maybe_unused]] const bool registered = report_frame::register_report<RptBRPTReport>();
}  // namespace

}  // namespace dara::dispatch
