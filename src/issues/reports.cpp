// The four issues and stock reports, one engine and a table each: RptSaiART and RptSaiBDG print
// one line per balance row of the chosen periods, RptSaiARTr and RptSaiBDGr one line per article
// and warehouse. Every line's entries and exits are summed from the movement lines of its row's
// company, warehouse, period, article, classification values and lot.
#include <fmt/format.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/parameters.h"
#include "issues/family.h"
#include "issues/procedures.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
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
#include "report_frame/procedure.h"
#include "report_frame/report.h"

namespace dara::issues {

using namespace frame;
using report_frame::caption;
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

class Informe;

// A column of a band: what it shows, its picture and where.
struct Columna {
  std::function<Value(const Informe&)> value;
  std::string picture;
  Place at;
};

// One of the four reports as data.
struct Tabla {
  std::string name;  // "RptSaiART"
  bool resumen = false;
  std::string progress_title;
  std::string geometry;
  report::Rect area;
  std::string titulo;
  std::string ref;
  bool empresa_epr = false;  // the heading's company from EPR (with no company code)
  bool stop_prompts = false; // rejected statements show stop prompts, not plain boxes
  bool progreso_acumula = false;  // the accumulating pass services the progress window
  std::vector<std::string> niveles;  // the breaks, outermost first
  std::string salto;                 // the group whose footer breaks the page under GLO:SALTO
  std::string encabezado;            // the delimited file's header line
  std::vector<Columna> detalle;
  // The delimited line's values and whether each is followed by "|" (else joined by it).
  std::vector<Columna> linea;
  bool linea_termina = true;
  std::vector<std::string> columnas;  // the page header's column titles
};

// The footer band the frame breaks the page after, by its name in the layout.
struct Nombrada {
  report::Band band;
  report::Band named_band() && {
    band.name = "RPT:FOOTER";
    return std::move(band);
  }
};

std::string texto(std::string_view field) { return rt::clip(data::buffer(field.substr(0, 3)).text(field.substr(4))); }

class Informe : public report_frame::GestorReporte {
 public:
  explicit Informe(const Tabla& t)
      : GestorReporte({.name = t.name,
                       .view = report_frame::ViewKind::Logo,
                       .progress_title = t.progress_title,
                       .geometry = t.geometry,
                       .export_title = "Report the VSV",
                       .relations = {"ART", "GRA", "GSI", "VSV", "WDUM"},
                       // The break's description tables too: a report run alone, after the
                       // classification window closed, still describes the list's entries.
                       .files = t.empresa_epr
                                    ? std::vector<std::string>{"SAI", "BDG", "EPR", "MVM", "DTS", "DTX", "ETN", "UNI", "UEP"}
                                    : std::vector<std::string>{"SAI", "BDG", "DTS", "DTX", "ETN", "UNI", "UEP"},
                       .break_group = t.salto}),
        t_(t) {}

  const Cifras& cifras() const { return c_; }
  const std::string& empresa() const { return empresa_; }

 private:
  const Tabla& t_;
  Cifras c_;
  std::string empresa_;  // LOC:EMPRESA
  int ver_exist_ = 0;

  report::Layout build_layout() override {
    report::Layout l;
    l.area = t_.area;
    for (const std::string& g : t_.niveles)
      l.add_group(g, g == kRompimiento ? variable_value(zb55::GLO_RPMTO) : field_value(g));
    std::vector<report::Control> header;
    if (t_.empresa_epr) header.push_back(shown([this] { return Value(empresa_); }, "@s100", {0, 0}));
    else header.push_back(shown(variable_value(zb55::GLO_EMPRESA), "@s40", {0, 0}));
    header.push_back(report::page_number("@pPagina <<<#p", report_frame::line_at({6400, 0}, report_frame::width_of(11))));
    header.push_back(report::image(t_.empresa_epr ? "" : "KELBRA.JPG", {5200, 180, 800, 500}));
    header.push_back(caption("Sistema - Norvadex", {0, 180}));
    header.push_back(caption(t_.titulo, {2000, 180}).with_font(report_frame::bold_underlined(true)));
    header.push_back(caption("Fecha :", {6200, 180}));
    header.push_back(shown(variable_value(zb55::GLO_FECHA), "@d6.", {6750, 180}));
    header.push_back(caption("Hora :", {6200, 360}));
    header.push_back(shown(variable_value(zb55::GLO_HORA), "@t4.", {6750, 360}));
    header.push_back(caption(t_.ref, {0, 360}));
    header.push_back(shown(variable_value(zb55::GLO_USUARIO), "@s12", {1900, 360}));
    if (!t_.empresa_epr) {
      header.push_back(caption("Compañia :", {3000, 360}));
      header.push_back(shown(field_value("ART:COMPANIA"), "@s2", {3700, 360}));
    }
    header.push_back(caption("Del :", {0, 540}));
    header.push_back(shown(variable_value(GLO_F_D), "@d6.", {400, 540}));
    header.push_back(caption("Al :", {1300, 540}));
    header.push_back(shown(variable_value(GLO_F_H), "@d6.", {1650, 540}));
    header.push_back(caption("EXISTENCIAS", {2300, 760}).with_font(report_frame::bold_underlined()));
    header.push_back(caption("COSTOS", {5600, 760}).with_font(report_frame::bold_underlined()));
    for (size_t i = 0; i < t_.columnas.size(); ++i)
      header.push_back(caption(t_.columnas[i], {t_.detalle[i].at.x, 940}).with_font(report_frame::bold_underlined()));
    l.add(report::page_header(1140, std::move(header)).at({t_.area.x, 150}));

    for (const std::string& g : t_.niveles) l.add(cabecera(g));
    l.add(report::detail("RPT:DETAIL", 198, controles(t_.detalle)));
    for (auto g = t_.niveles.rbegin(); g != t_.niveles.rend(); ++g)
      if (auto footer = pie(*g)) l.add(std::move(*footer));
    if (t_.name == "RptSaiBDGr")
      l.add(report::page_footer(250, {report::sum([this] { return Value(c_.qreal); }, "RPT:DETAIL", "@n-18.2",
                                                   report_frame::line_at({6000, 20}, report_frame::width_of(18)))})
                .at({t_.area.x, t_.area.y + t_.area.h}));
    return l;
  }

  std::vector<report::Control> controles(const std::vector<Columna>& columns) {
    std::vector<report::Control> out;
    for (const Columna& c : columns) out.push_back(shown([this, &c] { return c.value(*this); }, "@" + c.picture, c.at));
    return out;
  }

  report::Band cabecera(const std::string& g) {
    if (g == kArticulo) {
      if (t_.name == "RptSaiBDGr") return report::group_header(g, 0, {});
      return report::group_header(g, 220,
                                  {caption("ARTICULO :", {0, 20}), shown(field_value("ART:ARTICULO"), "@s16", {800, 20}),
                                   shown(field_value("ART:DESCRIPCION"), "@s60", {2000, 20}),
                                   shown(field_value("ART:PRESENTACION"), "@s30", {5600, 20})});
    }
    if (g == kBodega)
      return report::group_header(g, 220, {caption("Bodega :", {0, 20}), shown(field_value("ART:BODEGA"), "@s2", {700, 20}),
                                            shown(field_value("BDG:DESCRIPCION"), "@s40", {1000, 20})});
    return report::group_header(g, 220,
                                {shown(variable_value(zb55::GLO_CAMRPMTO), "@s255", {0, 20}),
                                 shown(variable_value(zb55::GLO_RPMTO), "@s255", {2600, 20}),
                                 shown(variable_value(zb55::GLO_DESCPMTO), "@s255", {4600, 20})});
  }

  report::Control suma(std::function<double(const Cifras&)> of, const std::string& picture, int x,
                       const std::string& group) {
    return report::sum([this, of] { return Value(of(c_)); }, "RPT:DETAIL", picture,
                       report_frame::line_at({x, 60}, report_frame::width_of(18)))
        .reset_on_group(group);
  }

  std::optional<report::Band> pie(const std::string& g) {
    const std::string& n = t_.name;
    if (g == kArticulo && n == "RptSaiARTr")
      return Nombrada{report::group_footer(g, 300,
                                  {report::line({0, 20, 7800, 0}), caption("Total ..", {0, 60}),
                                   shown(field_value("ART:ARTICULO"), "@s16", {600, 60}),
                                   suma([](const Cifras& c) { return c.debito; }, "@n-15.2", 2600, g),
                                   suma([](const Cifras& c) { return c.credito; }, "@n-14.2", 3500, g),
                                   suma([](const Cifras& c) { return c.existr; }, "@n14.2", 4400, g),
                                   suma([](const Cifras& c) { return c.qreal; }, "@n-18.2", 6600, g)})}
          .named_band();
    if (g == kBodega && n == "RptSaiART") return Nombrada{report::group_footer(g, 200, {})}.named_band();
    if (g == kRompimiento && n == "RptSaiBDG") return Nombrada{report::group_footer(g, 200, {})}.named_band();
    if (g == kRompimiento && n == "RptSaiBDGr")
      return Nombrada{report::group_footer(g, 260,
                                  {caption("Total ...", {0, 60}), shown(variable_value(zb55::GLO_RPMTO), "@s255", {600, 60}),
                                   shown(variable_value(zb55::GLO_DESCPMTO), "@s255", {2600, 60}),
                                   suma([](const Cifras& c) { return c.qreal; }, "@n-18.2", 6600, g)})}
          .named_band();
    if (g == kBodega && n == "RptSaiBDGr")
      return report::group_footer(g, 260,
                                  {caption("Total ...", {0, 60}), shown(field_value("ART:BODEGA"), "@s2", {600, 60}),
                                   shown(field_value("BDG:DESCRIPCION"), "@s40", {1000, 60}),
                                   suma([](const Cifras& c) { return c.qreal; }, "@n-18.2", 6600, g)});
    return std::nullopt;
  }

  // A rejected statement: the statement, then why, in two stop prompts or two plain boxes. An
  // answer "Abort" ends the report as "Cancel" does. Returns false when the report is to end.
  bool rechazada(const data::File& f, std::string_view label, const std::string& statement) {
    if (!t_.stop_prompts) {
      window::message(statement);
      window::message(report_frame::TextoRechazo(f, label, statement));
      return true;
    }
    return !SentenciaRechazada(f, label, statement);
  }

  // One more balance row done in a pass that services the progress window; false once "Cancel"
  // was pressed.
  bool servicio() { return !(progress() && progress()->record_done()); }

  // LOC:DEBITO and LOC:CREDITO of the balance row in `row` (the SAI record or a summary row).
  bool SumaMovimientos(const data::Record& row) {
    auto lit = [&row](const char* field) { return gunt::FNSQLFMT(row.text(field)); };
    std::string s = "SELECT SUM(Q_MVMES),DB_CR,ARTICULO FROM MVM WHERE MVM.COMPANIA = " + lit("COMPANIA");
    static const std::pair<const char*, const char*> kConditions[] = {
        {"MVM.BODEGA = ", "BODEGA"},         {"MVM.ANO = ", "ANO"},           {"MVM.MES = ", "MES"},
        {"MVM.ARTICULO = ", "ARTICULO"},     {"MVM.UBICACION = ", "UBICACION"}, {"MVM.CCOSTO = ", "CCOSTO"},
        {"MVM.AREA = ", "AREA"},             {"MVM.DEPTO = ", "DPTO"},        {"MVM.GRUPO = ", "GRUPO"},
        {"MVM.SUBGRUPO = ", "SUBGRUPO"},     {"MVM.SECCION = ", "SECCION"},   {"MVM.SUCURSAL = ", "SUC_CIA"},
        {"MVM.LOTENROINTERNO = ", "LOTENROINTERNO"},
    };
    for (const auto& [condition, field] : kConditions) s += std::string(" AND ") + condition + lit(field);
    s += " GROUP BY DB_CR,ARTICULO";
    data::File& wdum = data::file("WDUM");
    bool go_on = true;
    if (wdum.set_sql(rt::clip(s)) != Level::Benign || !wdum.error_text().empty()) go_on = rechazada(wdum, "MVM", s);
    // Each mark's group adds to its side: the groups come in no order.
    while (wdum.next().row()) {
      double sum = Value(wdum.record().get("COLUMNA1").to_text()).to_number();
      if (rt::upper(rt::clip(wdum.record().text("COLUMNA2"))) == "DB") c_.debito += sum;
      else c_.credito += sum;
    }
    return go_on;
  }

  // Whether the line is left out: opening, entries and exits all round to 0 at two decimals.
  static bool omitida(double inicial, double debito, double credito) {
    // Rounded as a decimal number: the shortest text of v * 100 taken to its nearest whole.
    auto zero = [](double v) { return std::round(std::stod(fmt::format("{:.9f}", v * 100))) == 0; };
    return zero(inicial) && zero(debito) && zero(credito);
  }

  static double costo(double periodo, double inicial) { return periodo > 0 ? periodo : inicial; }

  std::string sentencia() const {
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

  // Sends the balance statement; false when the report is to end.
  bool saldos() {
    std::string s = sentencia();
    data::File& sai = data::file("SAI");
    if (sai.set_sql(rt::clip(s)) != Level::Benign || !sai.error_text().empty()) return rechazada(sai, "SAI", s);
    return true;
  }

  void linea() {
    print("RPT:DETAIL");
    CapturaExportacion();
    if (!archivo()) return;
    std::string text;
    for (size_t i = 0; i < t_.linea.size(); ++i) {
      std::string v = t_.linea[i].picture.empty() ? report_frame::campo(rt::clip(t_.linea[i].value(*this).to_text()))
                                                  : rt::format_picture("@" + t_.linea[i].picture, t_.linea[i].value(*this));
      text += v;
      if (t_.linea_termina || i + 1 < t_.linea.size()) text += "|";
    }
    write_line(text);
  }

  void detallado() {
    if (!saldos()) return;
    data::File& sai = data::file("SAI");
    data::Record& s = sai.record();
    while (sai.next().row()) {
      report_frame::fetch_or_clear("BDG", "BDG:BDGLLAVE", {{"BDG:COMPANIA", s.get("COMPANIA")}, {"BDG:BODEGA", s.get("BODEGA")}});
      report_frame::fetch_or_clear("ART", "ART:ARTLLAVE",
                                   {{"ART:COMPANIA", s.get("COMPANIA")}, {"ART:BODEGA", s.get("BODEGA")},
                                    {"ART:ARTICULO", s.get("ARTICULO")}});
      progress_text(texto("ART:DESCRIPCION"));
      c_ = {};
      bool go_on = SumaMovimientos(s);
      double inicial = s.get("Q_INICIAL").to_number();
      if (!omitida(inicial, c_.debito, c_.credito)) {
        c_.existr = inicial + c_.debito - c_.credito;
        c_.qreal = c_.existr * costo(s.get("COSTO").to_number(), s.get("COSTO_I").to_number());
        DISRMPTOSAI();
        linea();
      }
      if (!go_on || !servicio()) return;
    }
  }

  void resumido() {
    if (!saldos()) return;
    data::File& sai = data::file("SAI");
    data::Record& s = sai.record();
    // One row per company, warehouse and article (upper-cased), in the order they first come.
    std::vector<std::vector<Value>> filas;
    std::map<std::string, size_t> posicion;
    const size_t n = static_cast<size_t>(s.size());
    while (sai.next().row()) {
      if (t_.progreso_acumula && !servicio()) return;  // this row is taken in
      std::string key;
      for (const char* f : {"COMPANIA", "BODEGA", "ARTICULO"}) key += rt::upper(rt::clip(s.text(f))) + '\x01';
      auto found = posicion.find(key);
      if (found != posicion.end()) {
        Value& q = filas[found->second][static_cast<size_t>(s.index_of("Q_INICIAL"))];
        q = Value(q.to_number() + s.get("Q_INICIAL").to_number());
        continue;
      }
      std::vector<Value> row;
      for (size_t i = 0; i < n; ++i) row.push_back(s.get(static_cast<int>(i)));
      for (const char* f : {"COMPANIA", "BODEGA", "ARTICULO"})
        row[static_cast<size_t>(s.index_of(f))] = Value(rt::upper(rt::clip(s.text(f))));
      posicion.emplace(key, filas.size());
      filas.push_back(std::move(row));
    }
    for (const auto& row : filas) {
      // The summary row stands in the SAI buffer for the sums and the break.
      for (size_t i = 0; i < n; ++i) s.set(static_cast<int>(i), row[i]);
      report_frame::fetch_or_clear("ART", "ART:ARTLLAVE",
                                   {{"ART:COMPANIA", s.get("COMPANIA")}, {"ART:BODEGA", s.get("BODEGA")},
                                    {"ART:ARTICULO", s.get("ARTICULO")}});
      progress_text(texto("ART:DESCRIPCION"));
      report_frame::fetch_or_clear("BDG", "BDG:BDGLLAVE",
                                   {{"BDG:COMPANIA", data::buffer("ART").get("COMPANIA")},
                                    {"BDG:BODEGA", data::buffer("ART").get("BODEGA")}});
      c_ = {};
      c_.q_inicial = s.get("Q_INICIAL").to_number();
      c_.qcosto_i = s.get("COSTO_I").to_number();
      c_.qcosto = s.get("COSTO").to_number();
      bool go_on = SumaMovimientos(s);
      if (!omitida(c_.q_inicial, c_.debito, c_.credito)) {
        c_.existr = c_.q_inicial + c_.debito - c_.credito;
        c_.qreal = c_.existr * costo(c_.qcosto, c_.qcosto_i);
        DISRMPTOSAI();
        linea();
      }
      if (!go_on || !servicio()) return;
    }
  }

  void ProcesaInforme() override {
    if (archivo()) write_header(t_.encabezado);
    ver_exist_ = static_cast<int>(
        Value(gunt::LEERVSV("PAF:Ver_Exist", 0, "Ver Existencias 3-Total del Periodo", "Numerica", "0")).to_int());
    if (t_.resumen) resumido();
    else detallado();
    report_frame::fetch_or_clear("BDG", "BDG:BDGLLAVE",
                                 {{"BDG:COMPANIA", zb55::GLO_CIAUSR.get()}, {"BDG:BODEGA", zb55::GLO_BODEGA.get()}});
  }

 public:
  Level init() override {
    Level level = GestorReporte::init();
    if (t_.empresa_epr && level == window::NivelBenigno) {
      report_frame::fetch_or_clear("EPR", "EPR:EPRLLAVE", {{"EPR:COMPANIA", zb55::GLO_CIAUSR.get()}});
      empresa_ = encabezado_epr();
    }
    return level;
  }

 private:
  // LOC:EMPRESA from the company's EPR row: name, two blanks, tax id, " - ", check digit.
  static std::string encabezado_epr() {
    return texto("EPR:NOMBRE") + "  " + texto("EPR:NIT") + " - " + texto("EPR:DV");
  }
};

// What the columns show.
Value campo(const char* qualified) {
  std::string q(qualified);
  return data::buffer(q.substr(0, 3)).get(q.substr(4));
}
std::function<Value(const Informe&)> de(const char* qualified) {
  return [qualified](const Informe&) { return campo(qualified); };
}
std::function<Value(const Informe&)> cifra(double Cifras::*member) {
  return [member](const Informe& i) { return Value(i.cifras().*member); };
}
std::function<Value(const Informe&)> global(Var& v) {
  return [&v](const Informe&) { return v.get(); };
}

constexpr int kX[] = {0, 400, 700, 1700, 2600, 3500, 4600, 5600, 6500};

const std::vector<std::string> kColumnas = {"Inicial", "Entrada", "Salida", "Real", "Inicial", "Periodo", "Real"};

Tabla art() {
  Tabla t;
  t.name = "RptSaiART";
  t.progress_title = "Report Progress...";
  t.geometry = "#REPORT,AT(240,1344,7896,9167),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,198)";
  t.area = {240, 1344, 7896, 9167};
  t.titulo = "Existencias y Costos de Articulos detallado";
  t.ref = "Ref - Dara4:RptSAIART";
  t.stop_prompts = true;
  t.niveles = {kArticulo, kBodega, kRompimiento};
  t.salto = kBodega;
  t.encabezado = "ANO|MES|INICIAL|ENTRADA|SALIDA|REAL|INICIAL|PERIODO|REAL|";
  t.detalle = {{de("SAI:ANO"), "s4", {kX[0], 0}},         {de("SAI:MES"), "s2", {kX[1], 0}},
               {de("SAI:Q_INICIAL"), "n-15.2", {kX[2], 0}}, {cifra(&Cifras::debito), "n12.2", {kX[3], 0}},
               {cifra(&Cifras::credito), "n12.2", {kX[4], 0}}, {cifra(&Cifras::existr), "n-15.2", {kX[5], 0}},
               {de("SAI:COSTO_I"), "n15.2", {kX[6], 0}},    {de("SAI:COSTO"), "n14.2", {kX[7], 0}},
               {cifra(&Cifras::qreal), "n-15.2", {kX[8], 0}}};
  t.linea = {{de("SAI:ANO"), "", {}},          {de("SAI:MES"), "", {}},
             {de("SAI:Q_INICIAL"), "n15.2", {}}, {cifra(&Cifras::debito), "n12.2", {}},
             {cifra(&Cifras::credito), "n12.2", {}}, {cifra(&Cifras::existr), "n15.2", {}},
             {de("SAI:COSTO_I"), "n15.2", {}},   {de("SAI:COSTO"), "n14.2", {}},
             {cifra(&Cifras::qreal), "n15.2", {}}};
  t.columnas = {"Ano", "Mes"};
  t.columnas.insert(t.columnas.end(), kColumnas.begin(), kColumnas.end());
  return t;
}

Tabla artr() {
  Tabla t;
  t.name = "RptSaiARTr";
  t.resumen = true;
  t.progress_title = "Report Progress...";
  t.geometry = "#REPORT,AT(240,1344,7896,9167),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,198)";
  t.area = {240, 1344, 7896, 9167};
  t.titulo = "Existencias y Costos de Articulos Resumido";
  t.ref = "Ref - Dara4:RptSAIARTr";
  t.niveles = {kArticulo, kBodega, kRompimiento};
  t.salto = kArticulo;
  t.encabezado = "INICIAL|ENTRADA|SALIDA|REAL|INICIAL|PERIODO|REAL|";
  t.detalle = {{cifra(&Cifras::q_inicial), "n-15.2", {kX[2], 0}}, {cifra(&Cifras::debito), "n12.2", {kX[3], 0}},
               {cifra(&Cifras::credito), "n12.2", {kX[4], 0}},    {cifra(&Cifras::existr), "n-12.2", {kX[5], 0}},
               {cifra(&Cifras::qcosto_i), "n14.2", {kX[6], 0}},   {cifra(&Cifras::qcosto), "n14.2", {kX[7], 0}},
               {cifra(&Cifras::qreal), "n-15.2", {kX[8], 0}}};
  t.linea = {{cifra(&Cifras::q_inicial), "n15.2", {}}, {cifra(&Cifras::debito), "n12.2", {}},
             {cifra(&Cifras::credito), "n12.2", {}},   {cifra(&Cifras::existr), "n15.2", {}},
             {cifra(&Cifras::qcosto_i), "n15.2", {}},  {cifra(&Cifras::qcosto), "n14.2", {}},
             {cifra(&Cifras::qreal), "n15.2", {}}};
  t.columnas = kColumnas;
  return t;
}

Tabla bdg() {
  Tabla t;
  t.name = "RptSaiBDG";
  t.progress_title = "Generando Reporte...";
  t.geometry = "#REPORT,AT(219,1281,7948,9250),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,198)";
  t.area = {219, 1281, 7948, 9250};
  t.titulo = "Existencias y Costos de Articulos detallado";
  t.ref = "Ref - Dara4:RptSAIBDG";
  t.empresa_epr = true;
  t.niveles = {kBodega, kRompimiento, kArticulo};
  t.salto = kRompimiento;
  t.encabezado =
      "DEL|AL|CAMPO ROMPIMIENTO|ROMPIMIENTO|DESCRIPCION ROMPIMIENTO|BODEGA|DESCRIPCION|ARTICULO|DESCRIPCION|"
      "PRESENTACION|ANO|MES|INICIAL|ENTRADA|SALIDA|REAL|INICIAL|PERIODO|REAL|";
  t.detalle = {{de("SAI:ANO"), "s4", {kX[0], 0}},         {de("SAI:MES"), "s2", {kX[1], 0}},
               {de("SAI:Q_INICIAL"), "n-15.2", {kX[2], 0}}, {cifra(&Cifras::debito), "n12.2", {kX[3], 0}},
               {cifra(&Cifras::credito), "n12.2", {kX[4], 0}}, {cifra(&Cifras::existr), "n-15.2", {kX[5], 0}},
               {de("SAI:COSTO_I"), "n-15.2", {kX[6], 0}},   {de("SAI:COSTO"), "n-12.2", {kX[7], 0}},
               {cifra(&Cifras::qreal), "n-17.2", {kX[8], 0}}};
  t.linea = {{global(GLO_F_D), "d6.", {}},
             {global(GLO_F_H), "d6.", {}},
             {global(zb55::GLO_CAMRPMTO), "", {}},
             {global(zb55::GLO_RPMTO), "", {}},
             {global(zb55::GLO_DESCPMTO), "", {}},
             {de("ART:BODEGA"), "", {}},
             {de("BDG:DESCRIPCION"), "", {}},
             {de("ART:ARTICULO"), "", {}},
             {de("ART:DESCRIPCION"), "", {}},
             {de("ART:PRESENTACION"), "", {}},
             {de("SAI:ANO"), "", {}},
             {de("SAI:MES"), "", {}},
             {de("SAI:Q_INICIAL"), "n15.2", {}},
             {cifra(&Cifras::debito), "n12.2", {}},
             {cifra(&Cifras::credito), "n12.2", {}},
             {cifra(&Cifras::existr), "n15.2", {}},
             {de("SAI:COSTO_I"), "n15.2", {}},
             {de("SAI:COSTO"), "n14.2", {}},
             {cifra(&Cifras::qreal), "n15.2", {}}};
  t.linea_termina = false;
  t.columnas = {"Ano", "Mes"};
  t.columnas.insert(t.columnas.end(), kColumnas.begin(), kColumnas.end());
  return t;
}

Tabla bdgr() {
  Tabla t;
  t.name = "RptSaiBDGr";
  t.resumen = true;
  t.progreso_acumula = true;
  t.progress_title = "Report Progress...";
  t.geometry = "#REPORT,AT(250,1260,7948,9229),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,198)";
  t.area = {250, 1260, 7948, 9229};
  t.titulo = "Existencias y Costos de Articulos Resumido";
  t.ref = "Ref - Dara4:RptSAIBDGr";
  t.niveles = {kBodega, kRompimiento, kArticulo};
  t.salto = kRompimiento;
  t.encabezado = "ARTICULO|DESCRIPCION|INICIAL|ENTRADA|SALIDA|REAL|INICIAL|PERIODO|REAL|";
  t.detalle = {{de("ART:ARTICULO"), "s10", {0, 0}},             {de("ART:DESCRIPCION"), "s30", {700, 0}},
               {cifra(&Cifras::q_inicial), "n-15.2", {kX[2] + 600, 0}}, {cifra(&Cifras::debito), "n12.2", {kX[3] + 500, 0}},
               {cifra(&Cifras::credito), "n12.2", {kX[4] + 400, 0}},    {cifra(&Cifras::existr), "n-15.2", {kX[5] + 300, 0}},
               {cifra(&Cifras::qcosto_i), "n12.2", {kX[6] + 200, 0}},   {cifra(&Cifras::qcosto), "n12.2", {kX[7] + 100, 0}},
               {cifra(&Cifras::qreal), "n-15.2", {kX[8], 0}}};
  t.linea = {{de("ART:ARTICULO"), "", {}},          {de("ART:DESCRIPCION"), "", {}},
             {cifra(&Cifras::q_inicial), "n15.2", {}}, {cifra(&Cifras::debito), "n12.2", {}},
             {cifra(&Cifras::credito), "n12.2", {}},   {cifra(&Cifras::existr), "n15.2", {}},
             {cifra(&Cifras::qcosto_i), "n12.2", {}},  {cifra(&Cifras::qcosto), "n12.2", {}},
             {cifra(&Cifras::qreal), "n15.2", {}}};
  t.columnas = {"ARTICULO ", ""};
  t.columnas.insert(t.columnas.end(), kColumnas.begin(), kColumnas.end());
  return t;
}

}  // namespace

void RptSaiART() { report_frame::run_table_report<Informe, art>(); }
void RptSaiARTr() { report_frame::run_table_report<Informe, artr>(); }
void RptSaiBDG() { report_frame::run_table_report<Informe, bdg>(); }
void RptSaiBDGr() { report_frame::run_table_report<Informe, bdgr>(); }

}  // namespace dara::issues
