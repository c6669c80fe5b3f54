// The dispatch documents of the requests: the dispatch guide of each request (RptGuias), the
// distributor's dispatch report by order number (RptDespacho) and the waybill of each request
// (RptTornaGuia) are one engine over a table of data each; the blank waybill form (RptGuiaBlanco)
// prints the waybill's form without data.
//
// Per request the engine fetches the additional data and splits its observations, resets the
// totals, prints the heading band, reads the request's lines in states 1, 3 and 5 with their
// article and conversion, prints a line band each, and fetches the warehouse again. The closing
// band is the footer of a break on the request (or, for the dispatch report, the order number):
// it prints when the next group begins and at the end, with its group's last values, and ends
// its page.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dispatch/additional_data.h"
#include "dispatch/kept_rows.h"
#include "dispatch/procedures.h"
#include "frame/parameters.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/report/held_value.h"
#include "platform/report/layout.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "report_frame/bands.h"
#include "report_frame/fields.h"
#include "report_frame/layouts.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"
#include "report_frame/statements.h"

namespace dara::dispatch {

using namespace frame;
using report::Rect;
using report_frame::Column;
using report_frame::field_value;

namespace {

// The report variables of one run (LOC:), on the report's thread.
struct Locales {
  int64_t ano = 0, mes = 0, dia = 0;
  double present = 0, total = 0, total_uni = 0, tonelage = 0;
  // The texts the bands print are held as values, which the engine reads where they are.
  std::array<Value, kObservationLines> observaciones{"", "", "", "", ""};
  std::string movilizacion, reenvio, transito;  // the waybill's class marks
  Value articulo = "";                          // the waybill's article text
  // The dispatching company's settings, read once a run.
  Value razon_social = "", nit = "", dir_bodega = "";
};
thread_local Locales g_loc;

data::Record& paf() { return data::buffer("PAF"); }
std::string text_of(std::string_view qualified) { return report_frame::clipped(qualified); }
using report_frame::lit;

// The statement of the lines of the request in the buffer that the documents print.
std::string line_statement() {
  return "SELECT * FROM PAFD WHERE PAFD.CNSPAF = " + lit(text_of("PAF:CNSPAF")) + " AND (PAFD.ESTADO = " + lit("1") +
         " OR PAFD.ESTADO = " + lit("3") + " OR PAFD.ESTADO = " + lit("5") + ")";
}

// The request statement of the guide and the waybill: by guide number, or every request of the
// warehouse for the dates to be tested row by row.
std::string guide_statement() {
  std::string where_warehouse =
      "PAF.COMPANIA = " + lit(rt::clip(zb55::GLO_CIAUSR.text())) + " AND PAF.BODEGA = " + lit(rt::clip(zb55::GLO_BODEGA.text()));
  if (rt::clip(GLO_CLASIFICA.text()) == "Nro de Guia")
    return "SELECT * FROM PAF WHERE PAF.IDNAVEGACION BETWEEN " + lit(rt::clip(GLO_DESDE.text())) + " AND " +
           lit(rt::clip(GLO_HASTA.text())) + " AND " + where_warehouse;
  return "SELECT * FROM PAF WHERE " + where_warehouse;
}

bool guide_dates_keep() {
  if (rt::clip(GLO_CLASIFICA.text()) == "Nro de Guia") return true;
  int64_t day = paf().get("F_PEDIDO").to_int();
  return day >= GLO_F_D.integer() && day <= GLO_F_H.integer();
}

// Year, day and month of a day number as the dispatch report's CAST reads them.
std::string year_day_month(int64_t day) {
  rt::Ymd d = rt::ymd(day);
  return fmt::format("{:04}-{:02}-{:02}", d.year, d.day, d.month);
}

std::string dispatch_statement() {
  return "SELECT * FROM PAF WHERE PAF.IDCONTRATANTE = " + lit(rt::clip(GLO_DISTRIBUIDOR.text())) +
         " AND PAF.COMPANIA = " + lit(rt::clip(zb55::GLO_CIAUSR.text())) + " AND PAF.BODEGA = " +
         lit(rt::clip(zb55::GLO_BODEGA.text())) + " AND (PAF.F_PEDIDO BETWEEN CAST(" +
         lit(year_day_month(GLO_F_D.integer())) + " AS DATETIME) AND CAST(" + lit(year_day_month(GLO_F_H.integer())) +
         " AS DATETIME))" + " ORDER BY PAF.F_PEDIDO";
}

// The report variables the delimited lines' columns name, read on the thread that writes them.
const report_frame::Names kLocales{
    {"LOC:ANO", [] { return Value(g_loc.ano); }},         {"LOC:MES", [] { return Value(g_loc.mes); }},
    {"LOC:DIA", [] { return Value(g_loc.dia); }},         {"LOC:PRESENT", [] { return Value(g_loc.present); }},
    {"LOC:TOTAL", [] { return Value(g_loc.total); }},     {"LOC:TONELAGE", [] { return Value(g_loc.tonelage); }},
    {"LOC:ARTICULO", [] { return g_loc.articulo; }}};

// A document of the engine: what differs between the guide, the dispatch report and the waybill.
struct Documento {
  const char* name;
  const char* geometry;
  const char* break_field;                // the closing band's break
  bool captures_export;                   // an empty export row per heading and line band
  bool class_marks;                       // the waybill's class marks and article text
  bool totals_per_break;                  // the totals run over the break's group, not the request
  std::function<std::string()> statement;
  std::function<bool()> keeps;            // a request row kept by the client's own test
  const char* header;                     // the delimited file's header (Windows-1252)
  std::vector<Column> request_line;       // the delimited file's line per request
  std::vector<Column> article_line;       // and per article line
  bool article_line_closed;               // the article line's last value followed by "|" too
  std::function<report::Layout()> layout;
};

class DocumentoDespacho : public report_frame::GestorReporte {
 public:
  explicit DocumentoDespacho(const Documento& doc)
      : GestorReporte({.name = doc.name,
                       .view = report_frame::ViewKind::Bodega,
                       .geometry = doc.geometry,
                       .export_title = "Report the BDG",
                       .relations = {"ART", "PAF", "UNC"},
                       .files = {"BDG", "WAD", "PAFD"},
                       .captures_export = doc.captures_export}),
        doc_(doc) {
    g_loc = {};
  }

 private:
  report::Layout build_layout() override { return doc_.layout(); }

  Level open_report() override {
    layout().group_footer("request").page_break_after = true;
    return GestorReporte::open_report();
  }

  void ProcesaInforme() override {
    write_header(doc_.header);
    auto setting = [](const char* id, const char* description) {
      return gunt::LEERVSV(id, 0, description, "Alfanumerica", "");
    };
    g_loc.razon_social = setting("ORIGEN:RAZON_SOCIAL", "Razon social de quien despacha");
    g_loc.nit = setting("ORIGEN:NIT", "Nit de quien despacha");
    g_loc.dir_bodega = setting("ORIGEN:DIR_BODEGA", "Direccion de la bodega de despacho");
    std::string previous_break;
    bool first = true;
    read_rows("PAF", doc_.statement(), [&] {
      if (doc_.keeps && !doc_.keeps()) return true;
      // A cancelled request gets no transport papers, though the statements take every state.
      if (text_of("PAF:TRAMITE") == "3") return true;
      std::string this_break = text_of(doc_.break_field);
      bool new_group = first || this_break != previous_break;
      first = false;
      previous_break = this_break;
      return request(new_group || !doc_.totals_per_break);
    });
  }

  // One request: its heading, its lines, the warehouse fetched again.
  bool request(bool reset_totals) {
    rt::Ymd d = rt::ymd(paf().get("F_PEDIDO").to_int());
    g_loc.ano = d.year, g_loc.mes = d.month, g_loc.dia = d.day;
    // The type is copied to GLO:TIPOWAD where the suite leaves it, after it is used from a local.
    std::string type = gunt::VERTGE("Tge:PafIDNAVEGACION", {}, {}, 0, 0);
    GLO_TIPOWAD = type;
    LineFields& l = line_fields();
    l.wad.lee(rt::clip(type), report_frame::clipped_view("PAF:IDNAVEGACION"));
    // Split into texts that keep their room from request to request.
    std::array<std::string, kObservationLines>& lines = l.observaciones;
    for (size_t i = 0; i < kObservationLines; ++i) {
      lines[i].swap(g_loc.observaciones[i].text_to_fill());
      lines[i].clear();
    }
    SeparaObservaciones(l.wad.observaciones(), lines);
    for (size_t i = 0; i < kObservationLines; ++i) lines[i].swap(g_loc.observaciones[i].text_to_fill());
    if (doc_.class_marks) {
      std::string_view klass = paf().held(l.clasetornaguia).text();
      g_loc.movilizacion = klass == "M" ? "X" : "";
      g_loc.reenvio = klass == "R" ? "X" : "";
      g_loc.transito = klass == "T" ? "X" : "";
    }
    if (reset_totals) g_loc.tonelage = g_loc.total = g_loc.total_uni = 0;
    print("heading");
    CapturaExportacion();
    if (archivo()) write_line(report_frame::delimited_line(doc_.request_line, &kLocales));
    bool go_on = read_rows("PAFD", line_statement(), [&] {
      line();
      return true;
    }).end == report_frame::End::Done;
    // The warehouse of the buffer's company again (the buffer cleared when there is none).
    l.bdg.fetch({l.bdg.record().held(l.bdg_compania), zb55::GLO_BODEGA.get()});
    return go_on;
  }

  // The files and fields every request and line reads, found by name once for the report.
  struct LineFields {
    DatosAdicionales wad;
    std::array<std::string, kObservationLines> observaciones;  // the split's room
    KeptRows art{"ART", "ART:ARTLLAVE", {"COMPANIA", "BODEGA", "ARTICULO"}};
    KeptRows bdg{"BDG", "BDG:BDGLLAVE", {"COMPANIA", "BODEGA"}};
    // Lines in a row mostly ask for the conversion the line before found.
    report_frame::RelatedRow unc{"UNC", "UNC:UNCLLAVE", {"COMPANIA", "BODEGA", "UND", "UNDCIAL"},
                                 report_frame::RelatedRow::Repeats::kept};
    data::Record& pafd = data::buffer("PAFD");
    int clasetornaguia = paf().index_of("CLASETORNAGUIA");
    int articulo = pafd.index_of("ARTICULO"), q_p_solicita = pafd.index_of("Q_P_SOLICITA"),
        undcial = pafd.index_of("UNDCIAL");
    int peso_bruto = art.record().index_of("PESO_BRUTO"), descripcion = art.record().index_of("DESCRIPCION"),
        presentacion = art.record().index_of("PRESENTACION"), und = art.record().index_of("UND");
    int bdg_compania = bdg.record().index_of("COMPANIA");
    int factor = data::buffer("UNC").index_of("FACTOR");
  };

  static std::string clipped_text(const Value& v) { return v.is_text() ? rt::clip(v.text()) : rt::clip(v.to_text()); }
  static void append_clipped(std::string& out, const Value& v) {
    if (!v.is_text()) {
      out += rt::clip(v.to_text());
      return;
    }
    std::string_view t = v.text();
    out.append(t.substr(0, t.find_last_not_of(' ') + 1));  // npos + 1 is 0: blanks give ""
  }

  void line() {
    LineFields& l = line_fields();
    data::Record& art = l.art.record();
    const Value compania = zb55::GLO_CIAUSR.get();
    const Value bodega = zb55::GLO_BODEGA.get();
    l.art.fetch({compania, bodega, Value(clipped_text(l.pafd.held(l.articulo)))});
    double boxes = l.pafd.get(l.q_p_solicita).to_number();
    g_loc.tonelage += art.held(l.peso_bruto).to_number() * boxes;
    if (doc_.class_marks) {
      // The description and presentation, clipped, two blanks apart, as a text of 61 (built in
      // the room of the last line's).
      std::string& text = g_loc.articulo.text_to_fill();
      text.clear();
      append_clipped(text, art.held(l.descripcion));
      text += "  ";
      append_clipped(text, art.held(l.presentacion));
      text.resize(std::min({text.size(), text.find('\0'), size_t{60}}));
    }
    const data::Record& unc = l.unc.fetch_or_clear(compania, bodega, art.held(l.und), l.pafd.held(l.undcial));
    g_loc.total += boxes;
    g_loc.present = unc.held(l.factor).to_number() * boxes;
    g_loc.total_uni += g_loc.present;
    print("line");
    CapturaExportacion();
    if (archivo()) write_line(report_frame::delimited_line(doc_.article_line, &kLocales, doc_.article_line_closed));
  }

  LineFields& line_fields() {
    if (!line_fields_) line_fields_.emplace();
    return *line_fields_;
  }

  // Sends `statement` through the pass-through SQL of `label` (a copy left in GLO:FILTRADO) and
  // hands each row to `each` until the end or until `each` says stop. A statement the database
  // refused shows the stop prompt with the driver's text: "Ignore" goes on as if no further rows
  // came, "Abort" ends the report as "Cancel" does, and no statement is sent after it.
  report_frame::Outcome read_rows(const char* label, const std::string& statement, const std::function<bool()>& each) {
    if (aborted_) return {.end = report_frame::End::Stopped};
    zb55::GLO_FILTRADO = statement;
    // "Cancel", looked at after each row, ends the report as "Abort" does.
    report_frame::Outcome read = report_frame::Statement(label, report_frame::refusal::kDriverText, this).rows(statement, [&] {
      if (!each()) return false;
      if (!report_frame::cancel_pressed()) return true;
      aborted_ = true;
      return false;
    });
    if (read.refused && read.end == report_frame::End::Stopped) aborted_ = true;
    return read;
  }

  const Documento& doc_;
  bool aborted_ = false;
  std::optional<LineFields> line_fields_;
};

// Layout helpers: a caption at (x, y) and a value shown through its picture.
report::Control at(std::string_view utf8, int x, int y) { return report_frame::caption(utf8, {x, y}); }
report::Control val(std::function<Value()> v, std::string picture, int x, int y) {
  return report_frame::shown(std::move(v), std::move(picture), {x, y});
}
report::Control fld(std::string_view qualified, std::string picture, int x, int y) {
  return val(field_value(qualified), std::move(picture), x, y);
}
std::function<Value()> loc(double Locales::*member) {
  return [member] { return Value(g_loc.*member); };
}
std::function<Value()> loc(int64_t Locales::*member) {
  return [member] { return Value(g_loc.*member); };
}
std::function<Value()> loc(std::string Locales::*member) {
  return [member] { return Value(g_loc.*member); };
}
// A text of the report variables, which the engine reads where it is held (no copy at each print
// or footer snapshot); on the thread that prints, as every report variable.
class HeldLocal final : public report::ValueSource {
 public:
  explicit HeldLocal(const Value& (*at)()) : at_(at) {}
  const Value& held() const override { return at_(); }

 private:
  const Value& (*at_)();
};
template <Value Locales::*member>
std::function<Value()> held() {
  return report::HeldValue{std::make_shared<HeldLocal>([]() -> const Value& { return g_loc.*member; })};
}
// A setting of the dispatching company in the waybill's origin block: printed as it is, with the
// room of the longest setting the table holds, up to the block's right edge. The street address,
// the longest of them, is set smaller, so that an address of a street, a zone and a town fits the
// block whole.
constexpr int kOriginX = 1440, kOriginRight = 3880;
report::Control origin(std::function<Value()> value, int y, int points = 10) {
  report::Font font;
  font.points = points;
  return report::field(std::move(value), "@s255", report_frame::line_at({kOriginX, y}, kOriginRight - kOriginX))
      .with_font(font);
}
template <size_t i>
std::function<Value()> observation() {
  return report::HeldValue{std::make_shared<HeldLocal>([]() -> const Value& { return g_loc.observaciones[i]; })};
}
const std::array<std::function<Value()>, kObservationLines> kObservations{observation<0>(), observation<1>(), observation<2>(),
                                                                          observation<3>(), observation<4>()};

// The guide's and the dispatch report's lines and closing band, which differ only in where the
// heading puts its values.
void add_guide_lines_and_footer(report::Layout& l) {
  l.add(report::detail("line", 177,
                       {fld("ART:DESCRIPCION", "@s60", 104, 0), fld("ART:PRESENTACION", "@s80", 3200, 0),
                        fld("PAFD:Q_P_SOLICITA", "@n9.2", 6300, 0), val(loc(&Locales::present), "@n10", 7300, 0)}));
  std::vector<report::Control> footer{
      at("Peso :", 104, 52),
      val(loc(&Locales::tonelage), "@n15.3", 700, 52),
      at("Totales :", 5400, 52),
      val(loc(&Locales::total), "@n10.2", 6250, 52),
      val(loc(&Locales::total_uni), "@n10", 7300, 52),
      at("OBSERVACIONES", 104, 300),
  };
  for (size_t i = 0; i < kObservationLines; ++i) footer.push_back(val(kObservations[i], "@s200", 104, 470 + static_cast<int>(i) * 156));
  for (auto& c : std::vector<report::Control>{
           fld("PAF:NOM_ENTREGA", "@s30", 104, 1700), report::line({104, 1880, 2800, 0}), at("ALMACENISTA", 104, 1900),
           report::line({4600, 1680, 3500, 0}), at("RECIBE :", 4600, 1700), fld("PAF:NOMAFILIADO", "@s45", 5300, 1700),
           at("C.C.", 4600, 1900), fld("PAF:IDAFILIADO", "@s20", 5300, 1900)})
    footer.push_back(std::move(c));
  l.add(report::group_footer("request", 2240, std::move(footer)));
}

report::Layout guide_frame(const char* break_field) {
  report::Layout l;
  l.paper_width = 8500;
  l.paper_height = 11000;
  l.area = {10, 42, 8271, 11677};
  l.add_group("request", field_value(break_field));
  l.add(report::page_header(52, {}));
  return l;
}

report::Layout guide_layout() {
  report::Layout l = guide_frame("PAF:CNSPAF");
  l.add(report::detail("heading", 2792,
                       {
                           val(held<&Locales::razon_social>(), "@s60", 2000, 52),
                           report::image("", {104, 52, 1000, 600}).named("?LOGO"),
                           at("COORDINACION DE DESPACHOS", 2800, 400),
                           at("Sistema - Norvadex", 6400, 200),
                           at("Ref - Dara4:RptGuias", 6400, 380),
                           at("Destinatario :", 104, 900), fld("WAD:CAMPO_4", "@s40", 1300, 900),
                           at("Factura Nro :", 4400, 900), fld("PAF:IDMEDICO", "@s20", 5400, 900),
                           at("Nro de Guia :", 6500, 900), fld("PAF:IDNAVEGACION", "@s20", 7300, 900),
                           at("Nit :", 104, 1100), fld("PAF:IDCONTRATANTE", "@s20", 1300, 1100),
                           at("Año", 6900, 1100), at("Mes", 7400, 1100), at("Dia", 7800, 1100),
                           at("Transportador :", 104, 1300), fld("WAD:CAMPO_10", "@s40", 1300, 1300),
                           at("Vale :", 4400, 1300), fld("WAD:CAMPO_9", "@s40", 5000, 1300),
                           at("Fecha :", 6300, 1300), val(loc(&Locales::ano), "@N-5", 6850, 1300),
                           val(loc(&Locales::mes), "@N-4", 7350, 1300), val(loc(&Locales::dia), "@N-4", 7750, 1300),
                           at("Placa Vehiculo :", 104, 1500), fld("WAD:CAMPO_5", "@s40", 1300, 1500),
                           at("Fletes Pagaderos en :", 4400, 1500), fld("PAF:NOMMEDICO", "@s45", 5900, 1500),
                           at("REFERENCIA", 104, 2550), at("Cajas", 6500, 2550), at("Unidades", 7400, 2550),
                       }));
  add_guide_lines_and_footer(l);
  return l;
}

report::Layout dispatch_layout() {
  report::Layout l = guide_frame("PAF:PEDIDO");
  l.add(report::detail("heading", 2792,
                       {
                           report::image("", {104, 52, 1000, 600}).named("?LOGO"),
                           at("INFORME DE DESPACHOS", 2900, 300),
                           at("Sistema - Norvadex", 6400, 200),
                           at("Ref - Dara4:RptDespacho", 6400, 380),
                           at("Distribuidor :", 104, 900), fld("WAD:CAMPO_4", "@s40", 1300, 900),
                           at("Año", 6900, 900), at("Mes", 7400, 900), at("Dia", 7800, 900),
                           at("Nit :", 104, 1100), fld("PAF:IDCONTRATANTE", "@s20", 1300, 1100),
                           at("Fecha :", 6300, 1100), val(loc(&Locales::ano), "@N-5", 6850, 1100),
                           val(loc(&Locales::mes), "@N-4", 7350, 1100), val(loc(&Locales::dia), "@N-4", 7750, 1100),
                           at("Nro de Guia :", 104, 1300), fld("PAF:IDNAVEGACION", "@s20", 1300, 1300),
                           at("Factura Nro :", 4400, 1300), fld("PAF:IDMEDICO", "@s20", 5400, 1300),
                           at("Transportador :", 104, 1500), fld("WAD:CAMPO_10", "@s40", 1300, 1500),
                           at("Vale :", 4400, 1500), fld("WAD:CAMPO_9", "@s40", 5000, 1500),
                           at("Placa Vehiculo :", 104, 1700), fld("WAD:CAMPO_5", "@s40", 1300, 1700),
                           at("Fletes Pagaderos en :", 4400, 1700), fld("PAF:NOMMEDICO", "@s45", 5900, 1700),
                           at("REFERENCIA", 104, 2550), at("Cajas", 6500, 2550), at("Unidades", 7400, 2550),
                       }));
  add_guide_lines_and_footer(l);
  return l;
}

void add_boxes(std::vector<report::Control>& c, std::initializer_list<Rect> boxes) {
  for (const Rect& r : boxes) c.push_back(report::box(r));
}

// The heading band's captions and boxes of the waybill and of the blank form. The blank form
// prints the same rows lower down (its geometry differs from the class row on) and no values.
std::vector<report::Control> waybill_heading(bool blank) {
  std::vector<report::Control> c;
  int logo_y = blank ? 125 : 63, sys_y = blank ? 240 : 115, ref_y = blank ? 396 : 271;
  int labels_y = blank ? 760 : 594, fecha_y = blank ? 979 : 771;
  c.push_back(report::image("", {448, logo_y, 875, 688}).named("?LOGO"));
  c.push_back(at("RELACION DE PRODUCTOS", 3490, 188));
  c.push_back(at("Sistema - Norvadex", 6688, sys_y));
  c.push_back(at("Ref - Dara4:RptTornaGuia", 6688, ref_y));
  c.push_back(at("Año", 7063, labels_y));
  c.push_back(at("Mes", 7406, labels_y));
  c.push_back(at("Dia", 7792, labels_y));
  c.push_back(at("Fecha :", 6500, fecha_y));
  c.push_back(at("Factura Nro :", 4010, blank ? 979 : 802));
  c.push_back(at("Consecutivo Nro :", 292, blank ? 1094 : 844));
  add_boxes(c, {{1521, blank ? 1052 : 802, 2208, 260}});
  c.push_back(at("Vale :", 4479, blank ? 1177 : 1000));
  // From the horizontal line on, the blank form sits 302 (then 448) lower.
  int d1 = blank ? 302 : 0;   // the line, the class title and the class row
  int d2 = blank ? 323 : 0;   // the dispatch box
  int d3 = blank ? 406 : 0;   // origin and destination titles
  int d4 = blank ? 448 : 0;   // the transport and products boxes
  c.push_back(report::line({blank ? 177 : 167, 1240 + d1, 7854, 0}));
  c.push_back(at("CLASE  TORNAGUIA", 3729, 1281 + (blank ? 282 : 0)));
  int row = blank ? 1750 : 1458, dr = row - 1458;
  add_boxes(c, {{167, row, 7885, 260}});
  c.push_back(at("MOVILIZACION", 580, 1510 + dr));
  add_boxes(c, {{1625, 1490 + dr, 292, 198}});
  c.push_back(at("REENVIO", 3990, 1500 + dr));
  add_boxes(c, {{4646, 1490 + dr, 292, 198}});
  c.push_back(at("TRANSITO", 6270, 1510 + dr));
  add_boxes(c, {{7000, 1490 + dr, 292, 198}});
  add_boxes(c, {{167, 1740 + d2, 7885, 260}});
  c.push_back(at("INFORMACION DE DESPACHO ", 3302, 1802 + (blank ? 333 : 0)));
  c.push_back(at("ORIGEN", 906, 2021 + d3));
  c.push_back(at("DESTINO", 5438, 2021 + d3));
  int oy = blank ? 2708 : 2302, dy = blank ? 2708 : 2292;
  add_boxes(c, {{177, oy, 3729, 938}, {blank ? 4281 : 4354, dy, 3729, 938}});
  const int rows[] = {blank ? 2750 : 2344, blank ? 2958 : 2552, blank ? 3167 : 2760};
  c.push_back(at("NIT EMPRESA    :", 229, rows[0]));
  c.push_back(at("RAZON SOCIAL :", 229, rows[1]));
  c.push_back(at("MUNICIPIO          :", 229, rows[2]));
  c.push_back(at("DIR BODEGA       :", 229, blank ? 3396 : 2990));
  c.push_back(at("DEPARTAMENTO :", 4438, rows[0]));
  c.push_back(at("NIT EMPRESA       :", 4438, rows[1]));
  c.push_back(at("RAZON SOCIAL    :", 4438, rows[2]));
  c.push_back(at("DIR BODEGA         :", 4438, blank ? 3396 : 2990));
  add_boxes(c, {{156, 3292 + d4, 7885, 260}});
  c.push_back(at("INFORMACION DEL TRANSPORTE", 3333, 3354 + d4));
  add_boxes(c, {{156, 3542 + d4, 3729, 490}, {3875, 3542 + d4, 4167, 490}, {1750, 3542 + d4, 2135, 229},
                {1750, 3771 + d4, 2135, 261}, {5906, 3542 + d4, 2135, 250}, {5906, 3792 + d4, 2135, 240}});
  c.push_back(at("TRANSPORTADORA", 229, 3604 + d4));
  c.push_back(at("VEHICULO PLACAS", 229, 3802 + d4));
  c.push_back(at("NOMBRE CONDUCTOR", 4021, 3604 + d4));
  c.push_back(at("IDENTIFICACION", 4021, 3802 + d4));
  add_boxes(c, {{156, 4104 + d4, 7885, 260}});
  c.push_back(at("INFORMACION DE LOS PRODUCTOS", 3260, 4156 + d4));
  add_boxes(c, {{156, 4354 + d4, 1333, 313}, {1479, 4354 + d4, 781, 313}, {2250, 4354 + d4, 4104, 313},
                {6344, 4354 + d4, 969, 313}, {7302, 4354 + d4, 740, 313}});
  c.push_back(at("CODIGO", 500, 4450 + d4));
  c.push_back(at("CAPACIDAD", 1560, 4375 + d4));
  c.push_back(at("UNIDAD", 1640, 4520 + d4));
  c.push_back(at("MARCA DEL PRODUCTO", 3700, 4450 + d4));
  c.push_back(at("CAJAS", 6600, 4450 + d4));
  c.push_back(at("UNIDADES", 7350, 4450 + d4));
  if (!blank) {
    for (auto& v : std::vector<report::Control>{
             val(loc(&Locales::ano), "@N-5", 6979, 771), val(loc(&Locales::mes), "@N-4", 7375, 771),
             val(loc(&Locales::dia), "@N-4", 7729, 771), fld("PAF:IDNAVEGACION", "@s30", 1563, 833),
             fld("PAF:IDMEDICO", "@s20", 4906, 802), fld("WAD:CAMPO_9", "@s40", 4917, 1000),
             val(loc(&Locales::movilizacion), "@s1", 1729, 1510), val(loc(&Locales::reenvio), "@s1", 4750, 1500),
             val(loc(&Locales::transito), "@s1", 7094, 1500), origin(held<&Locales::nit>(), 2344),
             origin(held<&Locales::razon_social>(), 2552), at("SANTORVE", kOriginX, 2760),
             origin(held<&Locales::dir_bodega>(), 3010, 8), fld("PAF:NOMMEDICO", "@s45", 5760, 2344),
             fld("PAF:IDCONTRATANTE", "@s20", 5760, 2552), fld("WAD:CAMPO_4", "@s40", 5760, 2750),
             fld("WAD:CAMPO_10", "@s40", 1771, 3563), fld("WAD:CAMPO_5", "@s28", 1781, 3802),
             fld("PAF:NOMAFILIADO", "@s28", 5938, 3583), fld("PAF:IDAFILIADO", "@s20", 5938, 3802)})
      c.push_back(std::move(v));
  }
  return c;
}

// The closing band: totals, observations and signatures; the blank form's without values.
std::vector<report::Control> waybill_closing(bool blank) {
  std::vector<report::Control> c;
  int ty = blank ? 10 : 0;
  add_boxes(c, {{5563, ty, 792, 240}, {6344, ty, 969, 240}, {7302, ty, 740, 240}});
  c.push_back(at("Total :", 5771, 21));
  c.push_back(at("OBSERVACIONES :", 188, 292));
  c.push_back(report::line({219, 1625, 3333, 0}));
  c.push_back(at("FIRMA AUTORIZADA EMPRESA", 281, 1865));
  c.push_back(report::line({4792, 1604, 3083, 0}));
  c.push_back(at("RECIBE :", 4792, 1688));
  c.push_back(at("C.C.", 4792, 1865));
  if (!blank) {
    c.push_back(val(loc(&Locales::total), "@n10.2", 6490, 21));
    c.push_back(val(loc(&Locales::total_uni), "@n8", 7333, 10));
    for (size_t i = 0; i < kObservationLines; ++i) {
      const int ys[] = {448, 604, 760, 917, 1063};
      c.push_back(report::field(kObservations[i], "@s200", {188, ys[i], 7854, 156}));
    }
    c.push_back(fld("PAF:NOM_PIDIO", "@s50", 281, 1688));
    c.push_back(fld("PAF:NOMAFILIADO", "@s45", 5490, 1688));
    c.push_back(fld("PAF:IDAFILIADO", "@s20", 5490, 1865));
  }
  return c;
}

constexpr int kGridColumns[][2] = {{156, 1333}, {1479, 781}, {2250, 4104}, {6344, 969}, {7302, 740}};

report::Layout waybill_frame(int paper_height) {
  report::Layout l;
  l.paper_width = 8500;
  l.paper_height = paper_height;
  l.area = {94, 156, 8188, 11563};
  report::Font f;
  f.points = 10;
  l.default_font = f;
  l.add(report::page_header(52, {}));
  return l;
}

report::Layout waybill_layout() {
  report::Layout l = waybill_frame(11500);
  l.add_group("request", field_value("PAF:CNSPAF"));
  l.add(report::detail("heading", 4677, waybill_heading(false)));
  std::vector<report::Control> line;
  for (const auto& col : kGridColumns) line.push_back(report::box({col[0], 0, col[1], 219}));
  for (auto& v : std::vector<report::Control>{
           fld("ART:ARTICULO", "@s16", 198, 21), fld("ART:VOLUMEN", "@n6", 1531, 21), at("cc", 2063, 10),
           val(held<&Locales::articulo>(), "@s60", 2302, 21), fld("PAFD:Q_P_SOLICITA", "@n9.2", 6490, 21),
           val(loc(&Locales::present), "@n8", 7333, 21)})
    line.push_back(std::move(v));
  l.add(report::detail("line", 229, std::move(line)));
  l.add(report::group_footer("request", 2240, waybill_closing(false)));
  return l;
}

const Documento& guias() {
  static const Documento doc{
      .name = "RptGuias",
      .geometry = "#REPORT,AT(10,42,8271,11677),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,177)",
      .break_field = "PAF:CNSPAF",
      .captures_export = true,
      .class_marks = false,
      .totals_per_break = false,
      .statement = guide_statement,
      .keeps = guide_dates_keep,
      .header = "DESTINATARIO|FACTURA NRO|NRO DE GUIA|NIT|VALE|A\xD1O|MES|DIA|TRANSPORTADOR|PLACA VEHICULO|"
                "FLETES PAGADEROS EN|REFERENCIA|CAJAS|UNIDADES|PESO|ALMACENISTA|RECIBE|CEDULA|OBSERVACIONES|",
      .request_line = {{"WAD:CAMPO_4"}, {"PAF:IDMEDICO"}, {"PAF:IDNAVEGACION"}, {"PAF:IDCONTRATANTE"},
                       {"WAD:CAMPO_9"}, {"LOC:ANO", "@n05"}, {"LOC:MES", "@n04"}, {"LOC:DIA", "@n04"},
                       {"WAD:CAMPO_10"}, {"WAD:CAMPO_5"}, {"PAF:NOMMEDICO"}},
      .article_line = {{"ART:DESCRIPCION"}, {"ART:PRESENTACION"}, {"PAFD:Q_P_SOLICITA", "@n9.2"},
                       {"LOC:PRESENT", "@n10"}},
      .article_line_closed = true,
      .layout = guide_layout};
  return doc;
}

const Documento& despacho() {
  static const Documento doc{
      .name = "RptDespacho",
      .geometry = "#REPORT,AT(10,42,8271,11677),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,177)",
      .break_field = "PAF:PEDIDO",
      .captures_export = true,
      .class_marks = false,
      .totals_per_break = true,
      .statement = dispatch_statement,
      .keeps = {},
      .header = "DISTRIBUIDOR|NIT|A\xD1O|MES|DIA|NRO DE GUIA|FACTURA NRO|TRANSPORTADOR|VALE|PLACA|VEHICULO|FLETES|"
                "DESCRIPCION|PRESENTACION|CAJAS|UNIDADES|PESO|TOTALES|ALMACENISTA|OBSERVACIONES|",
      .request_line = {{"WAD:CAMPO_4"}, {"PAF:IDCONTRATANTE"}, {"LOC:ANO", "@n05"}, {"LOC:MES", "@n05"},
                       {"LOC:DIA", "@n04"}, {"PAF:IDNAVEGACION"}, {"PAF:IDMEDICO"}, {"WAD:CAMPO_10"},
                       {"WAD:CAMPO_9"}, {"WAD:CAMPO_5"}, {"PAF:NOMMEDICO"}},
      .article_line = {{"ART:DESCRIPCION"}, {"ART:PRESENTACION"}, {"PAFD:Q_P_SOLICITA", "@n9.2"},
                       {"LOC:PRESENT", "@n10"}, {"LOC:TONELAGE", "@n15.3"}, {"LOC:TOTAL"}, {"PAF:NOM_ENTREGA"}},
      .article_line_closed = true,
      .layout = dispatch_layout};
  return doc;
}

const Documento& torna_guia() {
  static const Documento doc{
      .name = "RptTornaGuia",
      .geometry = "#REPORT,AT(94,156,8188,11563),PAPER(PAPER:USER,8500,11500)#DETAIL,AT(,,,229)",
      .break_field = "PAF:CNSPAF",
      .captures_export = false,
      .class_marks = true,
      .totals_per_break = false,
      .statement = guide_statement,
      .keeps = guide_dates_keep,
      .header = "Consecutivo Nro,Factura Nro,Vale,Departamento,Nit Empresa,Razon Social,Transportadora,"
                "Nombre Conductor,Vehiculo Placas,Identificaci\xF3n,Codigo,Capacidad Unidad,Marca del Producto,"
                "Cajas,Unidades",
      .request_line = {{"PAF:IDNAVEGACION"}, {"PAF:IDMEDICO"}, {"WAD:CAMPO_9"}, {"PAF:NOMMEDICO"},
                       {"PAF:IDCONTRATANTE"}, {"WAD:CAMPO_4"}, {"WAD:CAMPO_10"}, {"PAF:NOMAFILIADO"},
                       {"WAD:CAMPO_5"}, {"PAF:IDAFILIADO"}},
      .article_line = {{"ART:ARTICULO"}, {"ART:VOLUMEN", "@n06"}, {"LOC:ARTICULO"}, {"PAFD:Q_P_SOLICITA", "@n9.2"},
                       {"LOC:PRESENT", "@n08"}},
      .article_line_closed = false,
      .layout = waybill_layout};
  return doc;
}

// The blank waybill form: heading, a grid of seventeen empty rows and the closing band, once.
class RptGuiaBlancoReport : public report_frame::GestorReporte {
 public:
  RptGuiaBlancoReport()
      : GestorReporte({.name = "RptGuiaBlanco",
                       .view = report_frame::ViewKind::Bodega,
                       .geometry = "#REPORT,AT(94,156,8188,11563),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,2802)",
                       .export_title = "Report the BDG",
                       .captures_export = false}) {}

 private:
  report::Layout build_layout() override {
    report::Layout l = waybill_frame(11000);
    l.add(report::detail("heading", 5125, waybill_heading(true)));
    std::vector<report::Control> grid;
    for (int row = 0; row < 17; ++row)
      for (const auto& col : kGridColumns) grid.push_back(report::box({col[0], (row * 500 + 1) / 3, col[1], 156}));
    l.add(report::detail("grid", 2802, std::move(grid)));
    l.add(report::detail("closing", 2240, waybill_closing(true)));
    return l;
  }

  void ProcesaInforme() override {
    print("heading");
    print("grid");
    print("closing");
  }
};

}  // namespace

void RptGuias() { report_frame::run_report<DocumentoDespacho>(guias()); }
void RptDespacho() { report_frame::run_report<DocumentoDespacho>(despacho()); }
void RptTornaGuia() { report_frame::run_report<DocumentoDespacho>(torna_guia()); }
void RptGuiaBlanco() { report_frame::run_report<RptGuiaBlancoReport>(); }

namespace {
// The layouts, for the checks over every report's layout.
[[maybe_unused]] const bool registered1 = report_frame::register_report<DocumentoDespacho, guias>();
[[maybe_unused]] const bool registered2 = report_frame::register_report<DocumentoDespacho, despacho>();
[[maybe_unused]] const bool registered3 = report_frame::register_report<DocumentoDespacho, torna_guia>();
[[maybe_unused]] const bool registered4 = report_frame::register_report<RptGuiaBlancoReport>();
}  // namespace

}  // namespace dara::dispatch
