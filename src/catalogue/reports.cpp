// The catalogue reports, one engine and a table each: RptART (general data), RptARTubicacion
// (where each article is stored), RptLIPART (prices per article), RptLIP (prices per list) and
// RptPOCI (the formulas with their picture, instructions and component tree).
// Each sends one statement built from the window's filter and order, and prints a detail band
// (and, unless "Resumido", a second one) per row under the break DISRMPTOART computes.
#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/family.h"
#include "catalogue/procedures.h"
#include "frame/parameters.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/report/engine.h"
#include "platform/report/layout.h"
#include "platform/report/text_box.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/guntfi/guntfi.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "platform/window/progress.h"
#include "report_frame/bands.h"
#include "report_frame/fields.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"

namespace dara::catalogue {

using namespace frame;
using report_frame::caption;
using report_frame::clipped;
using report_frame::clipped_view;
using report_frame::field_value;
using report_frame::Place;
using report_frame::shown;
using report_frame::variable_value;

namespace {

constexpr const char* kRompimiento = "GLO:RPMTO";
constexpr const char* kLista = "LIP:CODIGO";

// A control of a band: a caption, or a field shown with its picture.
struct Columna {
  std::string field;    // "ART:MARCA"; empty for a caption
  std::string picture;  // "@s15", or the caption's text
  Place at;
};

Columna campo(std::string field, std::string picture, Place at) { return {std::move(field), std::move(picture), at}; }
Columna texto(std::string text, Place at) { return {"", std::move(text), at}; }

// A value of a delimited line: a field clipped, or formatted with its picture (kept whole).
struct Valor {
  std::string field;
  std::string picture;  // empty: the field clipped
  Var* variable = nullptr;  // a variable instead of a field
};

// One catalogue report as data.
struct Tabla {
  std::string name;  // "RptART"
  std::string progress_title;
  std::string geometry;
  report::Rect area;
  std::string titulo;
  std::string ref;
  bool empresa_epr = false;  // the heading's company from EPR; else GLO:EMPRESA
  std::string archivo;       // the file the statement is sent on, "ART" or "RLP"
  std::string base;          // the statement before the filter
  std::string union_filtro;  // " WHERE " or " AND "
  std::vector<std::string> llave;  // the driving rows' key, completing the order
  bool por_lista = false;    // rows grouped by price list first
  bool formulas = false;     // the formulas: picture, instructions and component tree
  std::string encabezado;    // the delimited file's header line
  std::vector<std::string> columnas;  // the page header's column titles with their places
  std::vector<int> columnas_x;
  std::vector<Columna> detalle;
  int alto_detalle1 = 0;
  std::vector<Columna> detalle1;
  std::vector<Valor> linea;
  std::vector<Valor> linea1;
};

Value valor(std::string_view field) {
  return data::buffer(field.substr(0, field.find(':'))).get(field.substr(field.find(':') + 1));
}

// The footer band the frame breaks the page after, by its name in the layout.
report::Band nombrada(report::Band band) {
  band.name = "RPT:FOOTER";
  return band;
}

class Informe : public report_frame::GestorReporte {
 public:
  explicit Informe(const Tabla& t)
      : GestorReporte({.name = t.name,
                       .view = report_frame::ViewKind::Logo,
                       .progress_title = t.progress_title,
                       .geometry = t.geometry,
                       .export_title = "Report the VSV",
                       .relations = t.archivo == "RLP"    ? std::vector<std::string>{"ART", "LIP", "MND", "VSV"}
                                    : t.archivo == "POCO" ? std::vector<std::string>{"ART", "POCI", "UNI", "VSV"}
                                                          : std::vector<std::string>{"ART", "VSV"},
                       // The break's description tables too: a report run alone still describes
                       // the list's entries.
                       .files = t.archivo == "RLP"
                                    ? std::vector<std::string>{"EPR", "RLP", "DTS", "DTX", "ETN", "UNI", "UEP"}
                                : t.archivo == "POCO"
                                    ? std::vector<std::string>{"EPR", "POCO", "A_ART", "LIP", "DTS", "DTX", "ETN", "UEP"}
                                    : std::vector<std::string>{"EPR", "LIP", "DTS", "DTX", "ETN", "UNI", "UEP"},
                       .break_group = kRompimiento}),
        t_(t) {}

 private:
  const Tabla& t_;
  std::string empresa_;  // LOC:EMPRESA
  // The formulas' locals.
  std::string instruccion_;  // LOC:INSTRUCCION
  std::string articulo_;     // LOC:ARTICULO
  std::string descripcion_;  // LOC:DESCRIPCION
  double cantidad_ = 0;      // LOC:CANTIDAD
  std::string unidad_;       // LOC:UNIDAD
  std::string dscunidad_;    // LOC:DSCUNIDAD
  std::vector<guntfi::FormulaLine> trabajo_;  // the tree's work queue

  std::vector<report::Control> controles(const std::vector<Columna>& columns) {
    std::vector<report::Control> out;
    for (const Columna& c : columns)
      out.push_back(c.field.empty() ? caption(c.picture, c.at) : shown(field_value(c.field), c.picture, c.at));
    return out;
  }

  report::Layout build_layout() override {
    report::Layout l;
    l.area = t_.area;
    if (t_.por_lista) l.add_group(kLista, field_value(kLista));
    l.add_group(kRompimiento, variable_value(zb55::GLO_RPMTO));
    std::vector<report::Control> header;
    if (t_.empresa_epr) header.push_back(shown([this] { return Value(empresa_); }, "@s100", {0, 0}));
    else header.push_back(shown(variable_value(zb55::GLO_EMPRESA), "@s100", {0, 0}));
    header.push_back(report::page_number("@pPagina <<<#p", report_frame::line_at({6400, 0}, report_frame::width_of(11))));
    header.push_back(report::image(t_.empresa_epr ? "" : "KELBRA.JPG", {5200, 180, 800, 500}));
    header.push_back(caption("Sistema - Norvadex", {0, 180}));
    header.push_back(caption(t_.titulo, {2000, 180}).with_font(report_frame::bold_underlined()));
    header.push_back(caption("Fecha :", {6200, 180}));
    header.push_back(shown(variable_value(zb55::GLO_FECHA), "@d6.", {6750, 180}));
    header.push_back(caption("Hora :", {6200, 360}));
    header.push_back(shown(variable_value(zb55::GLO_HORA), "@t4.", {6750, 360}));
    header.push_back(caption(t_.ref, {0, 360}));
    header.push_back(shown(variable_value(zb55::GLO_USUARIO), "@s12", {1900, 360}));
    if (!t_.formulas) {
      header.push_back(caption("Compañia :", {3000, 360}));
      header.push_back(shown(field_value("ART:COMPANIA"), "@s2", {3700, 360}));
    }
    header.push_back(caption("Bodega :", {4100, 360}));
    header.push_back(shown(field_value("ART:BODEGA"), "@s2", {4700, 360}));
    for (size_t i = 0; i < t_.columnas.size(); ++i)
      header.push_back(caption(t_.columnas[i], {t_.columnas_x[i], 760}).with_font(report_frame::bold_underlined()));
    l.add(report::page_header(960, std::move(header)).at({t_.area.x, 150}));

    if (t_.por_lista)
      l.add(report::group_header(kLista, 220,
                                 {caption("LISTA", {0, 20}), shown(field_value("RLP:LISTA_PRECIOS"), "@n2", {600, 20})}));
    l.add(report::group_header(kRompimiento, 220,
                               {shown(variable_value(zb55::GLO_CAMRPMTO), "@s255", {0, 20}),
                                shown(variable_value(zb55::GLO_RPMTO), "@s255", {2600, 20}),
                                shown(variable_value(zb55::GLO_DESCPMTO), "@s255", {4600, 20})}));
    if (t_.formulas) {
      std::vector<report::Control> formula = controles(t_.detalle);
      formula.insert(formula.begin(), report::line({0, 10, 7800, 0}));
      l.add(report::detail("RPT:DETAIL", 230, std::move(formula)));
      report::Control picture = report::image("", {0, 20, 1500, 1000});
      picture.name = "?Image1";
      l.add(report::detail("RPT:DETAIL1", 1060, {picture}));
      l.add(report::detail("RPT:INSTRUCCION", 180, {shown([this] { return Value(instruccion_); }, "@s120", {0, 0})}));
      l.add(report::detail(
          "RPT:COMPONENTE", 200,
          {shown([this] { return Value(dscunidad_); }, "@s15", {6600, 0}),
           shown([] { return zb55::GLO_QPOCI["PRIORIDAD"].get(); }, "@n02", {0, 0}),
           shown([this] { return Value(articulo_); }, "@s31", {300, 0}),
           shown([this] { return Value(cantidad_); }, "@n10.2", {5200, 0}),
           shown([this] { return Value(unidad_); }, "@s4", {6200, 0}),
           shown([this] { return Value(descripcion_); }, "@s50", {2000, 0}), report::line({0, 190, 7800, 0})}));
    } else {
      l.add(report::detail("RPT:DETAIL", 200, controles(t_.detalle)));
      l.add(report::detail("RPT:DETAIL1", t_.alto_detalle1, controles(t_.detalle1)));
    }
    l.add(nombrada(report::group_footer(kRompimiento, 100, {})));
    l.add(report::page_footer(250, {caption("TOTALES DE REGISTROS >>>", {0, 20}),
                                    report::count("RPT:DETAIL", "@s16",
                                                  report_frame::line_at({2200, 20}, report_frame::width_of(16)))})
              .at({t_.area.x, t_.area.y + t_.area.h}));
    return l;
  }

  // A rejected statement: two stop prompts, the statement, then why. "Abort" ends the report as
  // "Cancel" does; "Ignore" reads no row.
  bool rechazada(const data::File& f, const std::string& statement) {
    static_cast<void>(SentenciaRechazada(f, t_.archivo, statement));
    return false;
  }

  // The order completed with the driving rows' key, so that both engines give tied rows alike.
  std::string orden() const {
    std::string orden = rt::clip(zb55::GLO_ORDEN.text());
    if (orden.empty()) return orden;
    std::string upper = "," + rt::upper(orden) + ",";
    for (const std::string& k : t_.llave)
      if (upper.find("," + k + ",") == std::string::npos) orden += "," + k;
    return orden;
  }

  std::string sentencia() const {
    std::string s = t_.base;
    if (t_.formulas) s += gunt::FNSQLFMT("I");
    std::string filtro = rt::clip(zb55::GLO_FILTRADO.text());
    if (!filtro.empty()) s = rt::clip(s) + t_.union_filtro + filtro;
    std::string o = orden();
    if (!o.empty()) s = rt::clip(s) + " ORDER BY " + o;
    return rt::clip(s);
  }

  void escribe(const std::vector<Valor>& valores) {
    std::string text;
    for (const Valor& v : valores) {
      Value value = v.variable ? v.variable->get() : valor(v.field);
      text += report_frame::campo(v.picture.empty() ? rt::clip(value.to_text()) : rt::format_picture(v.picture, value)) + "|";
    }
    write_line(text);
  }

  void ProcesaInforme() override {
    if (archivo()) write_header(t_.encabezado);
    std::string s = sentencia();
    data::File& f = data::file(t_.archivo);
    if (f.set_sql(s) != Level::Benign || !f.error_text().empty()) {
      rechazada(f, s);
      return;
    }
    bool resumido = rt::upper(rt::clip(GLO_TIP_INF.text())) == "RESUMIDO";
    if (t_.formulas) {
      formulas(f, resumido);
      return;
    }
    while (true) {
      data::Read read = f.next();
      if (read.failed()) throw classes::ReportFailure("cannot read " + f.table().label + ": " + f.error_text());
      if (!read.row()) break;
      if (t_.archivo == "RLP") {
        data::Record& rlp = f.record();
        report_frame::fetch_or_clear("ART", "ART:ARTLLAVE",
                                     {{"ART:COMPANIA", rlp.get("COMPANIA")}, {"ART:BODEGA", rlp.get("BODEGA")},
                                      {"ART:ARTICULO", rlp.get("CODIGO_ITEM")}});
        report_frame::fetch_or_clear("LIP", "LIP:LIPLLAVE0", {{"LIP:LISTA", rlp.get("LISTA")}});
        progress_text(clipped_view("ART:DESCRIPCION"));
        DISRMPTOART();
      } else {
        DISRMPTOART();
        progress_text(clipped_view("ART:DESCRIPCION"));
      }
      print("RPT:DETAIL");
      CapturaExportacion();
      if (archivo()) escribe(t_.linea);
      if (!resumido) {
        print("RPT:DETAIL1");
        CapturaExportacion();
        if (archivo()) escribe(t_.linea1);
      }
      if (progress() && progress()->record_done()) return;
    }
  }

  // The instruction box's width, in thousandths of an inch, in the report's font.
  static constexpr int kAnchoInstrucciones = 7400;

  void formulas(data::File& poco, bool resumido) {
    while (true) {
      data::Read read = poco.next();
      if (read.failed()) throw classes::ReportFailure("cannot read " + poco.table().label + ": " + poco.error_text());
      if (!read.row()) break;
      data::Record& p = poco.record();
      report_frame::fetch_or_clear("ART", "ART:ARTLLAVE",
                                   {{"ART:COMPANIA", p.get("COMPANIA")}, {"ART:BODEGA", p.get("BODEGA")},
                                    {"ART:ARTICULO", p.get("ARTICULO")}});
      unidad("ART:UND");
      progress_text(clipped_view("ART:DESCRIPCION"));
      DISRMPTOART();
      print("RPT:DETAIL");
      if (!resumido) {
        // Opening the file is the job: a picture that is missing prints none.
        std::string imagen = rt::clip(p.text("IMAGEN"));
        std::error_code ec;
        bool existe = !imagen.empty() && std::filesystem::is_regular_file(imagen, ec);
        engine().layout().set_image("?Image1", existe ? imagen : "");
        print("RPT:DETAIL1");
        CapturaExportacion();
        if (archivo())
          write_line(report_frame::campo(clipped("ART:ARTICULO")) + "|" + report_frame::campo(clipped("ART:DESCRIPCION")) + "|" + report_frame::campo(clipped("ART:PRESENTACION")) +
                     "|" + rt::format_picture("@n10.2", p.get("CANTIDAD")) + "|" + report_frame::campo(clipped("UNI:DESCRIPCION")) + "||");
        ImprimeInstrucciones(p.text("INSTRUCCIONES"));
      }
      ImprimeComponentes(p.text("ARTICULO"));
      if (progress() && progress()->record_done()) return;
    }
  }

  // UNI of the user's warehouse for the unit in `field`; a missing one leaves it cleared.
  static void unidad(std::string_view field) {
    report_frame::fetch_or_clear("UNI", "UNI:UNILLAVE",
                                 {{"UNI:COMPANIA", zb55::GLO_CIAUSR.get()}, {"UNI:BODEGA", zb55::GLO_BODEGA.get()},
                                  {"UNI:UND", field.find(':') == std::string_view::npos ? Value(std::string(field))
                                                                                        : valor(field)}});
  }

  void ImprimeInstrucciones(const std::string& text) {
    report::Font font;
    font.typeface = "Tahoma";
    for (const std::string& line : report::text_box_lines(text, kAnchoInstrucciones, font, 120)) {
      instruccion_ = line;
      print("RPT:INSTRUCCION");
      CapturaExportacion();
      if (archivo()) write_line(rt::clip(instruccion_));
    }
  }

  static std::string marca(int64_t nivel) {
    switch (nivel) {
      case 1: return "=> ";
      case 2: return "==> ";
      case 3: return "===> ";
      case 4: return "====> ";
      case 5: return "=====> ";
      default: return "..======> ";
    }
  }

  void ImprimeComponentes(const std::string& article) {
    guntfi::OBSCTREEART(rt::clip(article), trabajo_);
    size_t n = zb55::GLO_QPOCI.count();
    for (size_t i = 1; i <= n; ++i) {
      static_cast<void>(zb55::GLO_QPOCI.get(i));
      report_frame::fetch_or_clear("A_ART", "A_ART:ARTLLAVE",
                                   {{"A_ART:COMPANIA", zb55::GLO_CIAUSR.get()}, {"A_ART:BODEGA", zb55::GLO_BODEGA.get()},
                                    {"A_ART:ARTICULO", zb55::GLO_QPOCI["CODIGO"].get()}});
      unidad(rt::clip(zb55::GLO_QPOCI["UNIDAD"].text()));
      int64_t nivel = zb55::GLO_QPOCI["PRIORIDAD"].integer();
      if (GLO_SUBPRODUCTO.integer() == 0 && nivel > 2) continue;
      articulo_ = (marca(nivel) + rt::clip(zb55::GLO_QPOCI["CODIGO"].text())).substr(0, 21);
      descripcion_ = clipped("A_ART:DESCRIPCION").substr(0, 50);
      cantidad_ = zb55::GLO_QPOCI["CANTIDAD"].get().to_number();
      unidad_ = rt::clip(zb55::GLO_QPOCI["UNIDAD"].text());
      dscunidad_ = clipped("UNI:DESCRIPCION").substr(0, 20);
      print("RPT:COMPONENTE");
      CapturaExportacion();
      if (archivo())
        write_line(report_frame::campo(rt::clip(articulo_)) + "|" + report_frame::campo(rt::clip(descripcion_)) + "|" + rt::format_picture("@n10.2", Value(cantidad_)) +
                   "|" + report_frame::campo(unidad_) + "|" + report_frame::campo(rt::clip(dscunidad_)) + "|");
    }
    zb55::GLO_QPOCI.free();
  }

 public:
  Level init() override {
    Level level = GestorReporte::init();
    if (t_.empresa_epr && level == window::NivelBenigno) {
      report_frame::fetch_or_clear("EPR", "EPR:EPRLLAVE", {{"EPR:COMPANIA", zb55::GLO_CIAUSR.get()}});
      // LOC:EMPRESA: name, two blanks, tax id, " - ", check digit.
      empresa_ = clipped("EPR:NOMBRE") + "  " + clipped("EPR:NIT") + " - " + clipped("EPR:DV");
    }
    return level;
  }
};

const std::vector<std::string> kLlaveART = {"ART.COMPANIA", "ART.BODEGA", "ART.ARTICULO"};
const std::vector<std::string> kLlaveRLP = {"ART.COMPANIA", "ART.BODEGA", "ART.ARTICULO", "RLP.LISTA"};

constexpr const char* kBaseRLP =
    "SELECT * FROM RLP,ART  WHERE  RLP.COMPANIA = ART.COMPANIA AND  RLP.BODEGA   = ART.BODEGA   AND  RLP.CODIGO_ITEM = "
    "ART.ARTICULO";

Tabla art() {
  Tabla t;
  t.name = "RptART";
  t.progress_title = "Generando Reporte...";
  t.geometry = "#REPORT,AT(250,1417,7948,8573),PAPER(PAPER:LETTER)#DETAIL,AT(10,10,7927,875)";
  t.area = {250, 1417, 7948, 8573};
  t.titulo = "Catalogo de Articulos";
  t.ref = "Ref - Dara4:RptART";
  t.empresa_epr = true;
  t.archivo = "ART";
  t.base = "SELECT * FROM ART ";
  t.union_filtro = " WHERE ";
  t.llave = kLlaveART;
  t.encabezado =
      "CAMPO ROMPIMIENTO |ROMPIMIENTO |DESCRIPCION ROMPIMIENTO |ARTICULO |DESCRIPCION |PRESENTACION |MARCA |SINONIMO "
      "|ARANCEL |PESO_BRUTO |PESO_NETO |VOLUMEN |ULTIMA TRANSACCION |CODIGO CONTABLE |CLASIFICACION ABC "
      "|CLASIFICACION XYZ |PUNTO ROP";
  t.columnas = {"ARTICULO", "MARCA", "PRESENTACION", "DESCRIPCION"};
  t.columnas_x = {0, 1200, 2300, 4600};
  t.detalle = {campo("ART:ARTICULO", "@s16", {0, 0}), campo("ART:MARCA", "@s15", {1200, 0}),
               campo("ART:PRESENTACION", "@s40", {2300, 0}), campo("ART:DESCRIPCION", "@s60", {4600, 0})};
  t.alto_detalle1 = 620;
  t.detalle1 = {texto("ARANCEL", {0, 0}),          campo("ART:ARANCEL", "@s16", {900, 0}),
                texto("PESO BRUTO", {2300, 0}),     campo("ART:PESO_BRUTO", "@n9.2", {3300, 0}),
                texto("PESO NETO", {4300, 0}),      campo("ART:PESO_NETO", "@n9.2", {5300, 0}),
                texto("VOLUMEN", {6300, 0}),        campo("ART:VOLUMEN", "@n9.5", {7000, 0}),
                texto("PUNTO MINIMO", {0, 200}),    campo("ART:Q_MINIMO", "@n7", {900, 200}),
                texto("PUNTO MAXIMO", {2300, 200}), campo("ART:Q_MAXIMO", "@n7", {3300, 200}),
                texto("PUNTO R.O.P", {4300, 200}),  campo("ART:Q_ROP", "@n7", {5300, 200}),
                texto("CODIGO CONTABLE", {0, 400}), campo("ART:COD_CONTABLE", "@s16", {1100, 400}),
                texto("CLASIFICACION ABC", {2300, 400}), campo("ART:CLA_ABC", "@s1", {3500, 400}),
                texto("CLASIFICACION XYZ", {3800, 400}), campo("ART:CLA_XYZ", "@s1", {5000, 400}),
                texto("ULTIMA TRANSACCION", {5300, 400}), campo("ART:F_ULTTRANS", "@d6.", {6600, 400}),
                texto("SINONIMO", {6300, 200}),     campo("ART:SINONIMO", "@s4", {7000, 200})};
  t.linea = {{"", "", &zb55::GLO_CAMRPMTO}, {"", "", &zb55::GLO_RPMTO}, {"", "", &zb55::GLO_DESCPMTO}, {"ART:ARTICULO", ""},
             {"ART:DESCRIPCION", ""}, {"ART:PRESENTACION", ""}, {"ART:MARCA", ""}};
  t.linea1 = {{"ART:SINONIMO", ""},          {"ART:ARANCEL", ""},         {"ART:PESO_BRUTO", "@n9.2"},
              {"ART:PESO_NETO", "@n9.2"},    {"ART:VOLUMEN", "@n9.5"},    {"ART:F_ULTTRANS", "@d6."}};
  return t;
}

Tabla ubicacion() {
  Tabla t;
  t.name = "RptARTubicacion";
  t.progress_title = "Report Progress...";
  t.geometry = "#REPORT,AT(250,1260,7948,9073),PAPER(PAPER:LETTER)#DETAIL,AT(10,,7896,490)";
  t.area = {250, 1260, 7948, 9073};
  t.titulo = "Catalogo Para la Ubicacion de Articulos";
  t.ref = "Ref - Dorp2:RptARTubicacion";
  t.archivo = "ART";
  t.base = "SELECT * FROM ART";
  t.union_filtro = " WHERE ";
  t.llave = kLlaveART;
  t.encabezado = "ARTICULO |DESCRIPCION |BODEGA |GRUPO |SUBGRUPO |ESTANTE |CAJON |PRESENTACION |MARCA |TIPO";
  t.columnas = {"BODEGA", "ARTICULO", "DESCRIPCION", "GRUPO", "ESTANTE", "CAJON", "SUBGRUPO"};
  t.columnas_x = {0, 400, 1500, 4800, 6000, 6400, 6800};
  t.detalle = {campo("ART:BODEGA", "@s2", {0, 0}),          campo("ART:ARTICULO", "@s16", {400, 0}),
               campo("ART:DESCRIPCION", "@s60", {1500, 0}),   campo("ART:GRUPOART", "@s20", {4800, 0}),
               campo("ART:ESTANTE", "@s2", {6000, 0}),        campo("ART:CAJON", "@s2", {6400, 0}),
               campo("ART:SUBGRUPOART", "@s20", {6800, 0})};
  t.alto_detalle1 = 220;
  t.detalle1 = {texto("MARCA", {400, 0}),   campo("ART:MARCA", "@s15", {1000, 0}),
                texto("TIPO", {2300, 0}),   campo("ART:TIPO", "@s1", {2800, 0}),
                texto("PRESENTACION", {3200, 0}), campo("ART:PRESENTACION", "@s40", {4300, 0})};
  t.linea = {{"ART:ARTICULO", ""}, {"ART:DESCRIPCION", ""}, {"ART:BODEGA", ""}, {"ART:GRUPOART", ""},
             {"ART:SUBGRUPOART", ""}, {"ART:ESTANTE", ""}, {"ART:CAJON", ""}};
  t.linea1 = {{"ART:PRESENTACION", ""}, {"ART:MARCA", ""}, {"ART:TIPO", ""}};
  return t;
}

// The second band of both price reports.
void precios_detalle1(Tabla& t) {
  t.alto_detalle1 = 220;
  t.detalle1 = {campo("ART:ARANCEL", "@s16", {1200, 0}), texto("% IVA", {0, 0}),
                texto("ARANCEL", {700, 0}),              texto("GASTOS DE ADMON", {3000, 0}),
                texto("MARCA", {5600, 0}),               campo("ART:IVA", "@n10.2", {300, 0}),
                campo("RLP:VR_ADMON", "@n10.2", {4200, 0}), campo("ART:MARCA", "@s15", {6200, 0})};
  t.linea1 = {{"ART:IVA", ""}, {"RLP:VR_ADMON", ""}, {"ART:ARANCEL", ""}, {"ART:MARCA", ""}};
}

Tabla lipart() {
  Tabla t;
  t.name = "RptLIPART";
  t.progress_title = "Report Progress...";
  t.geometry = "#REPORT,AT(250,1260,7948,9052),PAPER(PAPER:LETTER)#DETAIL,AT(31,,7896,417)";
  t.area = {250, 1260, 7948, 9052};
  t.titulo = "Catalogo de Precios de Articulos";
  t.ref = "Ref - Dara4:RptLIPART";
  t.archivo = "RLP";
  t.base = kBaseRLP;
  t.union_filtro = " AND ";
  t.llave = kLlaveRLP;
  t.encabezado =
      "CAMPO ROMPIMIENTO|ROMPIMIENTO|DESCRIPCION ROMPIMIENTO|ARTICULO|DESCRIPCION|PRESENTACION|LISTA|DESCRIPCION|"
      "PRECIO|MONEDA|IVA|GASTOS DE ADMON|ARANCEL|MARCA|";
  t.columnas = {"ARTICULO", "DESCRIPCION", "PRESENTACION", "LISTA", "PRECIO", "MONEDA"};
  t.columnas_x = {0, 3000, 1100, 7500, 5900, 7100};
  t.detalle = {campo("ART:ARTICULO", "@s16", {0, 0}),     campo("ART:PRESENTACION", "@s30", {1100, 0}),
               campo("ART:DESCRIPCION", "@s60", {3000, 0}), campo("RLP:PRECIO", "@n15.2", {5900, 0}),
               campo("RLP:MONEDA_PATRON", "@s3", {7100, 0}), campo("RLP:LISTA_PRECIOS", "@n2", {7500, 0})};
  t.linea = {{"ART:ARTICULO", ""},           {"ART:DESCRIPCION", ""},   {"ART:PRESENTACION", ""},
             {"RLP:LISTA_PRECIOS", "@n02"},  {"RLP:PRECIO", "@n15.2"},  {"RLP:MONEDA_PATRON", ""}};
  precios_detalle1(t);
  return t;
}

Tabla lip() {
  Tabla t = lipart();
  t.name = "RptLIP";
  t.geometry = "#REPORT,AT(250,1260,7946,9069),PAPER(PAPER:LETTER)#DETAIL,AT(31,,7892,415)";
  t.area = {250, 1260, 7946, 9069};
  t.titulo = "Catalogo de Lista de Precios ";
  t.ref = "Ref - Dara4:RptLIP";
  t.por_lista = true;
  t.encabezado =
      "LISTA|DESCRIPCION|CAMPO ROMPIMIENTO|ROMPIMIENTO|DESCRIPCION ROMPIMIENTO|ARTICULO|DESCRIPCION|PRESENTACION|"
      "PRECIO|MONEDA|IVA|GASTOS DE ADMON|ARANCEL|MARCA|";
  t.columnas = {"ARTICULO", "DESCRIPCION", "PRESENTACION", "PRECIO", "MONEDA"};
  t.columnas_x = {0, 3000, 1100, 5900, 7100};
  t.detalle.pop_back();
  t.linea = {{"ART:ARTICULO", ""}, {"ART:DESCRIPCION", ""}, {"ART:PRESENTACION", ""}, {"RLP:PRECIO", "@n15.2"},
             {"RLP:MONEDA_PATRON", ""}};
  return t;
}

Tabla poci() {
  Tabla t;
  t.name = "RptPOCI";
  t.progress_title = "Generando Reporte...";
  t.geometry = "#REPORT,AT(250,1260,7948,9052),PAPER(PAPER:LETTER)#DETAIL,AT(,,7896,230)";
  t.area = {250, 1260, 7948, 9052};
  t.titulo = "Catalogo de Formulaciones de Articulos";
  t.ref = "Ref - Dara4:RptPOCI";
  t.empresa_epr = true;
  t.formulas = true;
  t.archivo = "POCO";
  t.base =
      "SELECT * FROM POCO,ART  WHERE  POCO.COMPANIA = ART.COMPANIA AND  POCO.BODEGA   = ART.BODEGA   AND  POCO.ARTICULO "
      "= ART.ARTICULO  AND  POCO.TIPO     = ";
  t.union_filtro = " AND ";
  t.llave = kLlaveART;
  t.encabezado = "ARTICULO|DESCRIPCION|PRESENTACION|CANTIDAD|UNIDAD|INSTRUCCION|";
  t.columnas = {"Articulo", "Descripcion", "Presentacion", "Cantidad", "Unidad"};
  t.columnas_x = {0, 2000, 1100, 5200, 6200};
  t.detalle = {campo("ART:ARTICULO", "@s16", {0, 30}),      campo("ART:PRESENTACION", "@s30", {1100, 30}),
               campo("POCO:CANTIDAD", "@n10.2", {5200, 30}), campo("UNI:DESCRIPCION", "@s15", {6600, 30}),
               campo("ART:DESCRIPCION", "@s60", {2000, 30}), campo("ART:UND", "@s4", {6200, 30})};
  return t;
}

}  // namespace

void RptPOCI() { report_frame::run_table_report<Informe, poci>(); }
void RptART() { report_frame::run_table_report<Informe, art>(); }
void RptARTubicacion() { report_frame::run_table_report<Informe, ubicacion>(); }
void RptLIPART() { report_frame::run_table_report<Informe, lipart>(); }
void RptLIP() { report_frame::run_table_report<Informe, lip>(); }

}  // namespace dara::catalogue
