// The four issues and stock reports, one engine and a table each: RptSaiART and RptSaiBDG print
// one line per balance row of the chosen periods, RptSaiARTr and RptSaiBDGr one line per article
// and warehouse. Every line's entries and exits are summed from the movement lines of its row's
// company, warehouse, period, article, classification values and lot.
#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "frame/parameters.h"
#include "issues/family.h"
#include "issues/procedures.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/data/row_spool.h"
#include "platform/report/layout.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "platform/window/progress.h"
#include "report_frame/bands.h"
#include "report_frame/fields.h"
#include "report_frame/layouts.h"
#include "report_frame/page_heading.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"
#include "report_frame/statements.h"

namespace dara::issues {

using namespace frame;
using report_frame::caption;
using report_frame::Column;
using report_frame::HeadingItem;
using report_frame::Piece;
using report_frame::text;
using report_frame::field_value;
using report_frame::Place;
using report_frame::shown;
using report_frame::variable_value;

namespace {

constexpr const char* kArticulo = "ART:ARTICULO";
constexpr const char* kBodega = "ART:BODEGA";
constexpr const char* kRompimiento = "GLO:RPMTO";

// The figures of the line being printed.
struct Cifras {
  double debito = 0;     // LOC:DEBITO
  double credito = 0;    // LOC:CREDITO
  double existr = 0;     // LOC:EXISTR, LOC:QEXISTR
  double qreal = 0;      // LOC:QREAL
  double q_inicial = 0;  // LOC:Q_INICIAL
  double qcosto_i = 0;   // LOC:QCOSTO_I
  double qcosto = 0;     // LOC:QCOSTO
};

// A sum of one of the line's figures, by its name, over the report's lines.
struct Total {
  const char* name;  // "LOC:QREAL"
  const char* picture;
  Place at;
};

// A group's header or footer.
struct Group {
  std::string group;
  int height = 220;
  std::vector<Column> columns;
  std::vector<Total> totals;  // sums reset by the group
  bool rule = false;          // a rule across the top
  bool named = false;         // a footer the layout names "RPT:FOOTER"
};

// One of the four reports as data.
struct Table {
  std::string name;  // "RptSaiART"
  bool summary = false;
  std::string progress_title;
  std::string geometry;
  report::Rect area;
  std::string title;
  std::string ref;
  bool company_from_epr = false;  // the heading's company from EPR (with no company code)
  bool stop_prompts = false;      // rejected statements show stop prompts, not plain boxes
  bool progress_in_pass = false;  // the accumulating pass services the progress window
  std::vector<Group> headers;     // the breaks, outermost first, with their headers
  std::vector<Group> footers;     // in the order the layout has them
  std::vector<Total> page_totals;  // the page footer's sums, never reset
  std::string page_break;         // the group whose footer breaks the page under GLO:SALTO
  std::vector<HeadingItem> heading;  // the page heading's pieces after the user
  std::string header;             // the delimited file's header line
  std::vector<Column> detail;
  std::vector<Column> line;
  bool line_closed = true;        // the last value followed by "|" too
};

class Informe : public report_frame::GestorReporte {
 public:
  explicit Informe(const Table& t)
      : GestorReporte({.name = t.name,
                       .view = report_frame::ViewKind::Logo,
                       .progress_title = t.progress_title,
                       .geometry = t.geometry,
                       .export_title = "Report the VSV",
                       .relations = {"ART", "GRA", "GSI", "VSV", "WDUM"},
                       // The break's description tables too: a report run alone, after the
                       // classification window closed, still describes the list's entries.
                       .files = t.company_from_epr
                                    ? std::vector<std::string>{"SAI", "BDG", "EPR", "MVM", "DTS", "DTX", "ETN", "UNI", "UEP"}
                                    : std::vector<std::string>{"SAI", "BDG", "DTS", "DTX", "ETN", "UNI", "UEP"},
                       .break_group = t.page_break}),
        t_(t),
        names_{{"LOC:DEBITO", [this] { return Value(c_.debito); }},
               {"LOC:CREDITO", [this] { return Value(c_.credito); }},
               {"LOC:EXISTR", [this] { return Value(c_.existr); }},
               {"LOC:QREAL", [this] { return Value(c_.qreal); }},
               {"LOC:Q_INICIAL", [this] { return Value(c_.q_inicial); }},
               {"LOC:QCOSTO_I", [this] { return Value(c_.qcosto_i); }},
               {"LOC:QCOSTO", [this] { return Value(c_.qcosto); }}} {}

 private:
  const Table& t_;
  report_frame::Names names_;  // the line's figures
  Cifras c_;
  std::string empresa_;  // LOC:EMPRESA
  int ver_exist_ = 0;
  std::optional<report_frame::Statement> balances_;  // the balance statement of the run
  std::string sum_text_;                         // the per-row sum statement's text, reused
  std::vector<int> sum_fields_;                  // the balance fields the sum reads, by place
  const data::Table* sum_fields_of_ = nullptr;   // the table those places are of

  report::Layout build_layout() override {
    report::Layout l;
    l.area = t_.area;
    for (const Group& g : t_.headers)
      l.add_group(g.group, g.group == kRompimiento ? variable_value(zb55::GLO_RPMTO) : field_value(g.group));
    report_frame::PageHeading heading{
        .title = t_.title,
        .ref = t_.ref,
        .items = report_frame::usual_pieces(),
        .band = {t_.area.x, 150},
        .height = 1140,
        .company_picture = t_.company_from_epr ? "@s100" : "@s40",
        .italic_title = true,
        .logo_file = t_.company_from_epr ? "" : "KELBRA.JPG",
        .company_code = field_value("ART:COMPANIA"),
    };
    if (t_.company_from_epr) heading.company = [this] { return Value(empresa_); };
    heading.items.insert(heading.items.end(), t_.heading.begin(), t_.heading.end());
    l.add(report_frame::page_heading(heading));

    for (const Group& g : t_.headers) l.add(report::group_header(g.group, g.height, controls(g)));
    l.add(report_frame::detail_band("RPT:DETAIL", 198, t_.detail, &names_));
    for (const Group& g : t_.footers)
      l.add(g.named ? report_frame::footer_band(g.group, g.height, controls(g))
                    : report::group_footer(g.group, g.height, controls(g)));
    if (!t_.page_totals.empty()) {
      std::vector<report::Control> totals;
      for (const Total& t : t_.page_totals) totals.push_back(suma(t));
      l.add(report::page_footer(250, std::move(totals)).at({t_.area.x, t_.area.y + t_.area.h}));
    }
    return l;
  }

  report::Control suma(const Total& t) {
    return report::sum(names_.at(t.name), "RPT:DETAIL", t.picture,
                       report_frame::line_at(t.at, report_frame::width_of(18)));
  }

  std::vector<report::Control> controls(const Group& g) {
    std::vector<report::Control> out;
    if (g.rule) out.push_back(report::line({0, 20, 7800, 0}));
    for (report::Control& c : report_frame::controls_of(g.columns, &names_)) out.push_back(std::move(c));
    for (const Total& t : g.totals) out.push_back(suma(t).reset_on_group(g.group));
    return out;
  }

  // A statement on `file` whose refusal shows the statement, then why, in two stop prompts or two
  // plain boxes; "Abort" ends the report as "Cancel" does.
  report_frame::Statement statement_on(std::string_view file, std::string_view label) {
    return report_frame::Statement(file, t_.stop_prompts ? report_frame::refusal::kStatementAndReason
                                                         : report_frame::refusal::kStatementAndReasonMessages,
                                   this, label);
  }
  // Sends `text` clipped; false when the report is to end (an "Abort" at its refusal).
  static bool sent(report_frame::Statement& statement, const std::string& text) {
    return statement.send(rt::clip(text), text) || statement.outcome().end != report_frame::End::Stopped;
  }

  // One more balance row done in a pass that services the progress window; false once "Cancel"
  // was pressed.
  bool serviced() { return !(progress() && progress()->record_done()); }

  // LOC:DEBITO and LOC:CREDITO of the balance row in `row` (the SAI record or a summary row).
  bool SumaMovimientos(const data::Record& row) {
    static constexpr std::pair<const char*, const char*> kConditions[] = {
        {" AND MVM.BODEGA = ", "BODEGA"},         {" AND MVM.ANO = ", "ANO"},
        {" AND MVM.MES = ", "MES"},               {" AND MVM.ARTICULO = ", "ARTICULO"},
        {" AND MVM.UBICACION = ", "UBICACION"},   {" AND MVM.CCOSTO = ", "CCOSTO"},
        {" AND MVM.AREA = ", "AREA"},             {" AND MVM.DEPTO = ", "DPTO"},
        {" AND MVM.GRUPO = ", "GRUPO"},           {" AND MVM.SUBGRUPO = ", "SUBGRUPO"},
        {" AND MVM.SECCION = ", "SECCION"},       {" AND MVM.SUCURSAL = ", "SUC_CIA"},
        {" AND MVM.LOTENROINTERNO = ", "LOTENROINTERNO"},
    };
    // The fields' places, found once per table rather than by name on every row.
    if (sum_fields_of_ != &row.table()) {
      sum_fields_.clear();
      sum_fields_.push_back(row.index_of("COMPANIA"));
      for (const auto& [condition, field] : kConditions) sum_fields_.push_back(row.index_of(field));
      sum_fields_of_ = &row.table();
    }
    // One buffer for every row's statement: the text is rebuilt in place.
    std::string& s = sum_text_;
    s.assign("SELECT SUM(Q_MVMES),DB_CR,ARTICULO FROM MVM WHERE MVM.COMPANIA = ");
    s += gunt::FNSQLFMT(row.held(sum_fields_[0]).to_text());
    for (size_t i = 0; i < std::size(kConditions); ++i) {
      s += kConditions[i].first;
      s += gunt::FNSQLFMT(row.held(sum_fields_[i + 1]).to_text());
    }
    s += " GROUP BY DB_CR,ARTICULO";
    report_frame::Statement sums = statement_on("WDUM", "MVM");
    bool go_on = sent(sums, s);
    const data::Record& got = sums.record();
    const int columna1 = got.index_of("COLUMNA1");
    const int columna2 = got.index_of("COLUMNA2");
    // Each mark's group adds to its side: the groups come in no order.
    while (sums.next()) {
      double sum = Value(got.held(columna1).to_text()).to_number();
      if (rt::upper(rt::clip(got.held(columna2).to_text())) == "DB") c_.debito += sum;
      else c_.credito += sum;
    }
    return go_on;
  }

  // Whether the line is left out: opening, entries and exits all round to 0 at two decimals.
  static bool left_out(double inicial, double debito, double credito) {
    // Rounded as a decimal number: the shortest text of v * 100 taken to its nearest whole. That
    // text is within 1e-9 of v * 100, so only a value near a half needs it made.
    auto zero = [](double v) {
      const double hundred = std::fabs(v * 100);
      if (hundred < 0.499) return true;
      if (hundred > 0.501) return false;
      return std::round(std::stod(fmt::format("{:.9f}", v * 100))) == 0;
    };
    return zero(inicial) && zero(debito) && zero(credito);
  }

  static double costo(double periodo, double inicial) { return periodo > 0 ? periodo : inicial; }

  std::string statement() const {
    std::string s =
        "SELECT * FROM SAI,ART  WHERE  SAI.COMPANIA = ART.COMPANIA AND  SAI.BODEGA   = ART.BODEGA   AND  SAI.ARTICULO = "
        "ART.ARTICULO";
    std::string order = ver_exist_ == 3 ? "SAI.COMPANIA,SAI.BODEGA,SAI.ANO,SAI.MES,SAI.CCOSTO,ART.DESCRIPCION"
                                        : "SAI.COMPANIA,SAI.BODEGA,SAI.ANO,SAI.MES,ART.DESCRIPCION";
    order += ",SAI.ARTICULO,SAI.CNSSAI";
    std::string filter = rt::clip(zb55::GLO_FILTRADO.text());
    if (!filter.empty()) s += " AND " + filter;
    return s + " ORDER BY " + order;
  }

  // What each balance row reads: its fields' places and the warehouse and article it fetches,
  // found once per pass.
  struct Related {
    explicit Related(const data::Record& s)
        : compania(s.index_of("COMPANIA")),
          bodega(s.index_of("BODEGA")),
          articulo(s.index_of("ARTICULO")),
          inicial(s.index_of("Q_INICIAL")),
          costo(s.index_of("COSTO")),
          costo_i(s.index_of("COSTO_I")) {}
    int compania, bodega, articulo, inicial, costo, costo_i;
    report_frame::RelatedRow bdg{"BDG", "BDG:BDGLLAVE", {"BDG:COMPANIA", "BDG:BODEGA"}};
    report_frame::RelatedRow art{"ART", "ART:ARTLLAVE", {"ART:COMPANIA", "ART:BODEGA", "ART:ARTICULO"}};
    report_frame::BufferField descripcion{"ART:DESCRIPCION"};
    report_frame::BufferField art_compania{"ART:COMPANIA"};
    report_frame::BufferField art_bodega{"ART:BODEGA"};
  };

  // Sends the balance statement; false when the report is to end.
  bool send_balances() {
    balances_.emplace(statement_on("SAI", "SAI"));
    return sent(*balances_, statement());
  }

  void linea() {
    print("RPT:DETAIL");
    CapturaExportacion();
    if (archivo()) write_line(report_frame::delimited_line(t_.line, &names_, t_.line_closed));
  }

  void detailed() {
    if (!send_balances()) return;
    data::Record& s = balances_->record();
    Related r(s);
    while (balances_->next()) {
      r.bdg.fetch_or_clear({s.get(r.compania), s.get(r.bodega)});
      r.art.fetch_or_clear({s.get(r.compania), s.get(r.bodega), s.get(r.articulo)});
      progress_text(r.descripcion.text());
      c_ = {};
      bool go_on = SumaMovimientos(s);
      double inicial = s.held(r.inicial).to_number();
      if (!left_out(inicial, c_.debito, c_.credito)) {
        c_.existr = inicial + c_.debito - c_.credito;
        c_.qreal = c_.existr * costo(s.held(r.costo).to_number(), s.held(r.costo_i).to_number());
        DISRMPTOSAI();
        linea();
      }
      if (!go_on || !serviced()) return;
    }
  }

  void summarised() {
    if (!send_balances()) return;
    data::Record& s = balances_->record();
    // One row per company, warehouse and article (upper-cased), in the order they first come; kept
    // in a file, as there is one for every article of the range.
    const size_t n = static_cast<size_t>(s.size());
    const auto inicial = static_cast<size_t>(s.index_of("Q_INICIAL"));
    data::RowSpool filas({inicial});
    std::vector<Value> row;
    Related r(s);
    while (balances_->next()) {
      if (t_.progress_in_pass && !serviced()) return;  // this row is taken in
      std::string key;
      for (const char* f : {"COMPANIA", "BODEGA", "ARTICULO"}) key += rt::upper(rt::clip(s.text(f))) + '\x01';
      if (std::optional<data::RowSpool::Place> found = filas.find(key)) {
        std::vector<Value> q = filas.counters(*found);
        q[0] = Value(q[0].to_number() + s.get("Q_INICIAL").to_number());
        filas.set_counters(*found, q);
        continue;
      }
      row.clear();
      for (size_t i = 0; i < n; ++i) row.push_back(s.get(static_cast<int>(i)));
      for (const char* f : {"COMPANIA", "BODEGA", "ARTICULO"})
        row[static_cast<size_t>(s.index_of(f))] = Value(rt::upper(rt::clip(s.text(f))));
      filas.add(key, row);
    }
    filas.rewind();
    while (filas.next(row)) {
      // The summary row stands in the SAI buffer for the sums and the break.
      for (size_t i = 0; i < n; ++i) s.set(static_cast<int>(i), row[i]);
      r.art.fetch_or_clear({s.get(r.compania), s.get(r.bodega), s.get(r.articulo)});
      progress_text(r.descripcion.text());
      r.bdg.fetch_or_clear({r.art_compania.get(), r.art_bodega.get()});
      c_ = {};
      c_.q_inicial = s.held(r.inicial).to_number();
      c_.qcosto_i = s.held(r.costo_i).to_number();
      c_.qcosto = s.held(r.costo).to_number();
      bool go_on = SumaMovimientos(s);
      if (!left_out(c_.q_inicial, c_.debito, c_.credito)) {
        c_.existr = c_.q_inicial + c_.debito - c_.credito;
        c_.qreal = c_.existr * costo(c_.qcosto, c_.qcosto_i);
        DISRMPTOSAI();
        linea();
      }
      if (!go_on || !serviced()) return;
    }
  }

  void ProcesaInforme() override {
    if (archivo()) write_header(t_.header);
    ver_exist_ = static_cast<int>(
        Value(gunt::LEERVSV("PAF:Ver_Exist", 0, "Ver Existencias 3-Total del Periodo", "Numerica", "0")).to_int());
    if (t_.summary) summarised();
    else detailed();
    report_frame::fetch_or_clear("BDG", "BDG:BDGLLAVE",
                                 {{"BDG:COMPANIA", zb55::GLO_CIAUSR.get()}, {"BDG:BODEGA", zb55::GLO_BODEGA.get()}});
  }

 public:
  Level init() override {
    Level level = GestorReporte::init();
    if (t_.company_from_epr && level == window::NivelBenigno) empresa_ = report_frame::company_heading();
    return level;
  }
};

constexpr int kX[] = {0, 400, 700, 1700, 2600, 3500, 4600, 5600, 6500};

const std::vector<std::string> kColumnas = {"Inicial", "Entrada", "Salida", "Real", "Inicial", "Periodo", "Real"};

const Group kCabeceraArticulo{kArticulo, 220,
                              {text("ARTICULO :", {0, 20}), {"ART:ARTICULO", "@s16", {800, 20}},
                               {"ART:DESCRIPCION", "@s60", {2000, 20}}, {"ART:PRESENTACION", "@s30", {5600, 20}}}};
const Group kCabeceraBodega{kBodega, 220,
                            {text("Bodega :", {0, 20}), {"ART:BODEGA", "@s2", {700, 20}},
                             {"BDG:DESCRIPCION", "@s40", {1000, 20}}}};
Group cabecera_rompimiento() { return {kRompimiento, 220, report_frame::break_columns()}; }

// The page heading after the user: the company code unless the company comes from EPR, the
// period, the captions over the figures and a title over each of the detail's columns.
std::vector<HeadingItem> heading_tail(bool company, const std::vector<Column>& detail,
                                      const std::vector<std::string>& titles) {
  std::vector<HeadingItem> items;
  if (company) items = {Piece::company_label, Piece::company_code};
  items.insert(items.end(), {caption("Del :", {0, 540}), shown(variable_value(GLO_F_D), "@d6.", {400, 540}),
                             caption("Al :", {1300, 540}), shown(variable_value(GLO_F_H), "@d6.", {1650, 540}),
                             report_frame::column_title("EXISTENCIAS", {2300, 760}),
                             report_frame::column_title("COSTOS", {5600, 760})});
  for (size_t i = 0; i < titles.size(); ++i)
    items.emplace_back(report_frame::column_title(titles[i], {detail[i].at.x, 940}));
  return items;
}

std::vector<std::string> titulos(std::vector<std::string> first) {
  first.insert(first.end(), kColumnas.begin(), kColumnas.end());
  return first;
}

Table art() {
  Table t;
  t.name = "RptSaiART";
  t.progress_title = "Report Progress...";
  t.geometry = "#REPORT,AT(240,1344,7896,9167),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,198)";
  t.area = {240, 1344, 7896, 9167};
  t.title = "Existencias y Costos de Articulos detallado";
  t.ref = "Ref - Dara4:RptSAIART";
  t.stop_prompts = true;
  t.headers = {kCabeceraArticulo, kCabeceraBodega, cabecera_rompimiento()};
  t.footers = {{.group = kBodega, .height = 200, .named = true}};
  t.page_break = kBodega;
  t.header = "ANO|MES|INICIAL|ENTRADA|SALIDA|REAL|INICIAL|PERIODO|REAL|";
  t.detail = {{"SAI:ANO", "@s4", {kX[0], 0}},           {"SAI:MES", "@s2", {kX[1], 0}},
              {"SAI:Q_INICIAL", "@n-15.2", {kX[2], 0}}, {"LOC:DEBITO", "@n12.2", {kX[3], 0}},
              {"LOC:CREDITO", "@n12.2", {kX[4], 0}},    {"LOC:EXISTR", "@n-15.2", {kX[5], 0}},
              {"SAI:COSTO_I", "@n15.2", {kX[6], 0}},    {"SAI:COSTO", "@n14.2", {kX[7], 0}},
              {"LOC:QREAL", "@n-15.2", {kX[8], 0}}};
  t.line = {{"SAI:ANO"},           {"SAI:MES"},           {"SAI:Q_INICIAL", "@n15.2"}, {"LOC:DEBITO", "@n12.2"},
            {"LOC:CREDITO", "@n12.2"}, {"LOC:EXISTR", "@n15.2"}, {"SAI:COSTO_I", "@n15.2"},  {"SAI:COSTO", "@n14.2"},
            {"LOC:QREAL", "@n15.2"}};
  t.heading = heading_tail(true, t.detail, titulos({"Ano", "Mes"}));
  return t;
}

Table artr() {
  Table t;
  t.name = "RptSaiARTr";
  t.summary = true;
  t.progress_title = "Report Progress...";
  t.geometry = "#REPORT,AT(240,1344,7896,9167),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,198)";
  t.area = {240, 1344, 7896, 9167};
  t.title = "Existencias y Costos de Articulos Resumido";
  t.ref = "Ref - Dara4:RptSAIARTr";
  t.headers = {kCabeceraArticulo, kCabeceraBodega, cabecera_rompimiento()};
  // The warehouse footer is an empty band, inside the article's total block.
  t.footers = {{.group = kBodega, .height = 200},
               {.group = kArticulo,
                .height = 300,
                .columns = {text("Total ..", {0, 60}), {"ART:ARTICULO", "@s16", {600, 60}}},
                .totals = {{"LOC:DEBITO", "@n-15.2", {2560, 60}},
                           {"LOC:CREDITO", "@n-14.2", {3500, 60}},
                           {"LOC:EXISTR", "@n14.2", {4400, 60}},
                           {"LOC:QREAL", "@n-18.2", {6600, 60}}},
                .rule = true,
                .named = true}};
  t.page_break = kArticulo;
  t.header = "INICIAL|ENTRADA|SALIDA|REAL|INICIAL|PERIODO|REAL|";
  t.detail = {{"LOC:Q_INICIAL", "@n-15.2", {kX[2], 0}}, {"LOC:DEBITO", "@n12.2", {kX[3], 0}},
              {"LOC:CREDITO", "@n12.2", {kX[4], 0}},    {"LOC:EXISTR", "@n-12.2", {kX[5], 0}},
              {"LOC:QCOSTO_I", "@n14.2", {kX[6], 0}},   {"LOC:QCOSTO", "@n14.2", {kX[7], 0}},
              {"LOC:QREAL", "@n-15.2", {kX[8], 0}}};
  t.line = {{"LOC:Q_INICIAL", "@n15.2"}, {"LOC:DEBITO", "@n12.2"}, {"LOC:CREDITO", "@n12.2"},
            {"LOC:EXISTR", "@n15.2"},    {"LOC:QCOSTO_I", "@n15.2"}, {"LOC:QCOSTO", "@n14.2"},
            {"LOC:QREAL", "@n15.2"}};
  t.heading = heading_tail(true, t.detail, kColumnas);
  return t;
}

Table bdg() {
  Table t;
  t.name = "RptSaiBDG";
  t.progress_title = "Generando Reporte...";
  t.geometry = "#REPORT,AT(219,1281,7948,9250),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,198)";
  t.area = {219, 1281, 7948, 9250};
  t.title = "Existencias y Costos de Articulos detallado";
  t.ref = "Ref - Dara4:RptSAIBDG";
  t.company_from_epr = true;
  t.headers = {kCabeceraBodega, cabecera_rompimiento(), kCabeceraArticulo};
  t.footers = {{.group = kRompimiento, .height = 200, .named = true}};
  t.page_break = kRompimiento;
  t.header =
      "DEL|AL|CAMPO ROMPIMIENTO|ROMPIMIENTO|DESCRIPCION ROMPIMIENTO|BODEGA|DESCRIPCION|ARTICULO|DESCRIPCION|"
      "PRESENTACION|ANO|MES|INICIAL|ENTRADA|SALIDA|REAL|INICIAL|PERIODO|REAL|";
  t.detail = {{"SAI:ANO", "@s4", {kX[0], 0}},           {"SAI:MES", "@s2", {kX[1], 0}},
              {"SAI:Q_INICIAL", "@n-15.2", {kX[2], 0}}, {"LOC:DEBITO", "@n12.2", {kX[3], 0}},
              {"LOC:CREDITO", "@n12.2", {kX[4], 0}},    {"LOC:EXISTR", "@n-15.2", {kX[5], 0}},
              {"SAI:COSTO_I", "@n-15.2", {kX[6], 0}},   {"SAI:COSTO", "@n-12.2", {kX[7], 0}},
              {"LOC:QREAL", "@n-17.2", {kX[8], 0}}};
  t.line = {{.picture = "@d6.", .variable = &GLO_F_D},
            {.picture = "@d6.", .variable = &GLO_F_H},
            {.variable = &zb55::GLO_CAMRPMTO},
            {.variable = &zb55::GLO_RPMTO},
            {.variable = &zb55::GLO_DESCPMTO},
            {"ART:BODEGA"},
            {"BDG:DESCRIPCION"},
            {"ART:ARTICULO"},
            {"ART:DESCRIPCION"},
            {"ART:PRESENTACION"},
            {"SAI:ANO"},
            {"SAI:MES"},
            {"SAI:Q_INICIAL", "@n15.2"},
            {"LOC:DEBITO", "@n12.2"},
            {"LOC:CREDITO", "@n12.2"},
            {"LOC:EXISTR", "@n15.2"},
            {"SAI:COSTO_I", "@n15.2"},
            {"SAI:COSTO", "@n14.2"},
            {"LOC:QREAL", "@n15.2"}};
  t.line_closed = false;
  t.heading = heading_tail(false, t.detail, titulos({"Ano", "Mes"}));
  return t;
}

Table bdgr() {
  Table t;
  t.name = "RptSaiBDGr";
  t.summary = true;
  t.progress_in_pass = true;
  t.progress_title = "Report Progress...";
  t.geometry = "#REPORT,AT(250,1260,7948,9229),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,198)";
  t.area = {250, 1260, 7948, 9229};
  t.title = "Existencias y Costos de Articulos Resumido";
  t.ref = "Ref - Dara4:RptSAIBDGr";
  // The article breaks with no header of its own: its line shows it.
  t.headers = {kCabeceraBodega, cabecera_rompimiento(), {.group = kArticulo, .height = 0}};
  t.footers = {{.group = kRompimiento,
                .height = 260,
                .columns = {text("Total ...", {0, 60}), {.picture = "@s255", .at = {600, 60}, .variable = &zb55::GLO_RPMTO},
                            {.picture = "@s255", .at = {2600, 60}, .variable = &zb55::GLO_DESCPMTO}},
                .totals = {{"LOC:QREAL", "@n-18.2", {6600, 60}}},
                .named = true},
               {.group = kBodega,
                .height = 260,
                .columns = {text("Total ...", {0, 60}), {"ART:BODEGA", "@s2", {600, 60}},
                            {"BDG:DESCRIPCION", "@s40", {1000, 60}}},
                .totals = {{"LOC:QREAL", "@n-18.2", {6600, 60}}}}};
  t.page_totals = {{"LOC:QREAL", "@n-18.2", {6000, 20}}};
  t.page_break = kRompimiento;
  t.header = "ARTICULO|DESCRIPCION|INICIAL|ENTRADA|SALIDA|REAL|INICIAL|PERIODO|REAL|";
  t.detail = {{"ART:ARTICULO", "@s10", {0, 0}},                {"ART:DESCRIPCION", "@s30", {700, 0}},
              {"LOC:Q_INICIAL", "@n-15.2", {kX[2] + 560, 0}}, {"LOC:DEBITO", "@n12.2", {kX[3] + 500, 0}},
              {"LOC:CREDITO", "@n12.2", {kX[4] + 400, 0}},    {"LOC:EXISTR", "@n-15.2", {kX[5] + 300, 0}},
              {"LOC:QCOSTO_I", "@n12.2", {kX[6] + 200, 0}},   {"LOC:QCOSTO", "@n12.2", {kX[7] + 100, 0}},
              {"LOC:QREAL", "@n-15.2", {kX[8], 0}}};
  t.line = {{"ART:ARTICULO"},          {"ART:DESCRIPCION"},       {"LOC:Q_INICIAL", "@n15.2"},
            {"LOC:DEBITO", "@n12.2"},  {"LOC:CREDITO", "@n12.2"}, {"LOC:EXISTR", "@n15.2"},
            {"LOC:QCOSTO_I", "@n12.2"}, {"LOC:QCOSTO", "@n12.2"}, {"LOC:QREAL", "@n15.2"}};
  t.heading = heading_tail(true, t.detail, titulos({"ARTICULO ", ""}));
  return t;
}

}  // namespace

void RptSaiART() { report_frame::run_table_report<Informe, art>(); }
void RptSaiARTr() { report_frame::run_table_report<Informe, artr>(); }
void RptSaiBDG() { report_frame::run_table_report<Informe, bdg>(); }
void RptSaiBDGr() { report_frame::run_table_report<Informe, bdgr>(); }

namespace {
// The layouts, for the checks over every report's layout.
[[maybe_unused]] const bool registered1 = report_frame::register_report<Informe, art>();
[[maybe_unused]] const bool registered2 = report_frame::register_report<Informe, artr>();
[[maybe_unused]] const bool registered3 = report_frame::register_report<Informe, bdg>();
[[maybe_unused]] const bool registered4 = report_frame::register_report<Informe, bdgr>();
}  // namespace

}  // namespace dara::issues
