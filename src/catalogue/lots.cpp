// The lot reports and their launch windows: the stock of each lot by period (WinRptARTL, RptARTL),
// for a range of articles or of expiry dates, and an article's lots by expiry date (WinRptLIV,
// RptLIV). Both reports run once over the user's warehouse, read the lots with one statement
// whose rows land in the WAD record by position (article third, internal lot fourth), and look
// up each lot's LIV row, its article and, for the stock, its balances per period.
#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/procedures.h"
#include "frame/parameters.h"
#include "platform/data/file.h"
#include "platform/data/record.h"
#include "platform/report/layout.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/codes.h"
#include "platform/window/message.h"
#include "report_frame/bands.h"
#include "report_frame/fields.h"
#include "report_frame/page_heading.h"
#include "report_frame/launch_window.h"
#include "report_frame/layouts.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"
#include "report_frame/statements.h"

namespace dara::catalogue {

using namespace frame;
using namespace window;
using report_frame::blank;
using report_frame::caption;
using report_frame::clipped;
using report_frame::clipped_view;
using report_frame::field_value;
using report_frame::shown;

namespace {

using report_frame::lit;
std::string texto(const Var& v) { return rt::clip(v.text()); }

// A day as the statements' CASTs read it: year, day, month ("2024-05-03" is 5 March 2024).
std::string anio_dia_mes(int64_t day) {
  rt::Ymd d = rt::ymd(day);
  return fmt::format("{:04}-{:02}-{:02}", d.year, d.day, d.month);
}

constexpr const char* kLotes = "SELECT * FROM ARTL INNER JOIN LIV ON LIV.LOTENROINTERNO = ARTL.LOTENROINTERNO";
constexpr const char* kMismoAlmacen = " AND LIV.BODEGA = ARTL.BODEGA AND LIV.COMPANIA = ARTL.COMPANIA";

// The lots of the user's warehouse.
std::string del_almacen() {
  return " AND LIV.BODEGA = " + lit(texto(zb55::GLO_BODEGA)) + " AND LIV.COMPANIA = " + lit(texto(zb55::GLO_CIAUSR));
}

// The expiry range of GLO:F_D and GLO:F_H, in expiry order; lots of one day come by article and
// lot, so that both engines give them alike.
std::string por_vencimiento(std::string_view desempate) {
  return " AND (LIV.FECHAVENCMTO BETWEEN CAST(" + lit(anio_dia_mes(GLO_F_D.integer())) + " AS DATETIME) AND CAST(" +
         lit(anio_dia_mes(GLO_F_H.integer())) + " AS DATETIME))" + " ORDER BY LIV.FECHAVENCMTO" + std::string(desempate);
}

// The periods of one lot of the user's warehouse, in period order.
std::string balance_statement(const std::string& articulo, const std::string& lote) {
  return "SELECT * FROM SAIL WHERE SAIL.COMPANIA = " + lit(texto(zb55::GLO_CIAUSR)) +
         " AND SAIL.BODEGA = " + lit(texto(zb55::GLO_BODEGA)) + " AND SAIL.ARTICULO = " + lit(rt::clip(articulo)) +
         " AND SAIL.LOTENROINTERNO = " + lit(rt::clip(lote)) + " ORDER BY SAIL.ARTICULO,SAIL.ANO,SAIL.MES";
}

// What both lot reports share: the frame, the page heading, the lot statement read into WAD and
// the lookups of each lot.
class InformeLotes : public report_frame::GestorReporte {
 public:
  InformeLotes(std::string name, std::string geometry)
      : GestorReporte({.name = std::move(name),
                       .view = report_frame::ViewKind::Bodega,
                       .geometry = std::move(geometry),
                       .export_title = "Report the BDG",
                       .files = {"BDG", "WAD", "ARTL", "LIV", "SAIL", "ART", "DTS"}}) {}

 protected:
  std::string articulo_;  // LOC:ARTICULO
  double existencia_ = 0;  // LOC:EXIST
  // The lookups of each lot, their files and key fields found once a run (on the report's thread).
  // The lot and its article repeat period after period and lot after lot, and the storage places'
  // parts are a few codes that alternate: a fetch is sent again only when its row may have changed.
  struct Busquedas {
    using Repeats = report_frame::RelatedRow::Repeats;
    report_frame::RelatedRow liv{"LIV", "LIV:LIVLLAVE", {"LIV:COMPANIA", "LIV:BODEGA", "LIV:LOTENROINTERNO"},
                                 Repeats::kept};
    report_frame::RelatedRow art{"ART", "ART:ARTLLAVE", {"ART:COMPANIA", "ART:BODEGA", "ART:ARTICULO"},
                                 Repeats::kept};
    report_frame::RelatedRow dts{"DTS", "DTS:DTSLLAVE", {"DTS:INDICE", "DTS:CODIGO"}, Repeats::kept_few};
  };
  std::optional<Busquedas> busquedas_;

  // The page heading: the logo, the system and the report's reference, the title, the page.
  report::Band encabezado(int height, std::string_view ref, std::vector<report::Control> extra) {
    using report_frame::Piece;
    report_frame::PageHeading h{.title = "EXISTENCIAS DE ARTICULO POR LOTE",
                                .ref = std::string(ref),
                                .items = {{Piece::logo, {0, 0}},
                                          {Piece::system, {6300, 0}},
                                          {Piece::ref, {6300, 180}},
                                          {Piece::title, {2300, 300}},
                                          {Piece::page_number, {6300, 400}}},
                                .band = {94, 100},
                                .height = height,
                                .logo_width = 1000,
                                .logo_height = 600};
    for (report::Control& e : extra) h.items.emplace_back(std::move(e));
    return report_frame::page_heading(h);
  }

  report::Control article_text(report::Rect at) {
    return report::field([this] { return Value(articulo_); }, "@s80", at);
  }

  // Sends `statement` on `table` and hands each row to `each`. A statement the database refuses
  // shows the stop prompt with why: "Ignore" goes on as if no further rows came, "Abort" ends the
  // report as "Cancel" does (false then, as when `each` stops).
  bool read_rows(const char* table, const std::string& statement, const std::function<bool()>& each) {
    return report_frame::Statement(table, report_frame::refusal::kReason, this).rows(statement, each).end ==
           report_frame::End::Done;
  }

  // Each row of the lot statement (left in GLO:FILTRADO): the lot's LIV row and its article
  // looked up, then `each` with the article code and internal lot number.
  template <typename Each>
  void each_lot(const std::string& statement, Each each) {
    busquedas_.emplace();
    zb55::GLO_FILTRADO = statement;
    static_cast<void>(read_rows("WAD", statement, [&] {
      data::Record& wad = data::buffer("WAD");
      std::string articulo = rt::clip(wad.text("DATO1"));
      std::string lote = rt::clip(wad.text("DATO2"));
      if (!each(articulo, lote)) return false;
      return !(progress() && progress()->record_done());
    }));
  }

  // The lot by its key, cleared when LIV lacks it.
  void busca_lote(const std::string& lote) {
    busquedas_->liv.fetch_or_clear({zb55::GLO_CIAUSR.get(), zb55::GLO_BODEGA.get(), Value(lote)});
  }

  // The article of the user's warehouse and LOC:ARTICULO: code, description and presentation.
  void busca_articulo(const std::string& articulo) {
    data::Record& art =
        busquedas_->art.fetch_or_clear({zb55::GLO_CIAUSR.get(), zb55::GLO_BODEGA.get(), Value(articulo)});
    articulo_ = rt::fit_cstring(art.text("ARTICULO") + " " + art.text("DESCRIPCION") + " " + art.text("PRESENTACION"), 81);
  }

  static std::string vencimiento() { return rt::format_picture("@d6.", data::buffer("LIV").get("FECHAVENCMTO")); }
};

// RptARTL: each lot with its article band and one line per period that closes above zero.
class RptARTLReport : public InformeLotes {
 public:
  RptARTLReport()
      : InformeLotes("RptARTL", "#REPORT,AT(94,958,8146,9510),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,240)") {}

 private:
  std::string ubicacion_;  // LOC:UBICACION

  report::Layout build_layout() override {
    report::Layout l;
    l.paper_width = 8500;
    l.paper_height = 11000;
    l.area = {94, 958, 8146, 9510};
    l.add(encabezado(820, "Dara4:RptARTL", {}));
    l.add(report::detail(
        "RPT:ARTICULO", 600,
        {caption("ARTICULO", {0, 30}), article_text({900, 30, 7200, 177}),
         caption("EXISTENCIAS", {1900, 220}).with_font(report_frame::bold_underlined()),
         caption("AÑO", {0, 400}), caption("MES", {500, 400}), caption("INICIAL", {1100, 400}),
         caption("PERIODO", {2100, 400}), caption("REAL", {3200, 400}), caption("UBICACION", {4100, 400}),
         caption("LOTE", {5400, 400}), caption("VENCIMIENTO", {6500, 400})}));
    l.add(report::detail(
        "RPT:PERIODO", 240,
        {shown(field_value("SAIL:ANO"), "@N04", {0, 20}), shown(field_value("SAIL:MES"), "@n02", {500, 20}),
         shown(field_value("SAIL:Q_INICIAL"), "@n12.2", {800, 20}),
         shown(field_value("SAIL:EXIST"), "@n12.2", {1800, 20}),
         shown([this] { return Value(existencia_); }, "@n-12.2", {2900, 20}),
         shown([this] { return Value(ubicacion_); }, "@s14", {4100, 20}),
         shown(field_value("LIV:NROLOTE"), "@s12", {5400, 20}),
         shown(field_value("LIV:FECHAVENCMTO"), "@d6.", {6500, 20})}));
    return l;
  }

  std::string statement() const {
    std::string s = kLotes;
    if (texto(GLO_CLASIFICA) == "Articulo")
      // The lots in the order of their article and lot, on every engine.
      return s + " AND (ARTL.ARTICULO BETWEEN" + lit(texto(GLO_DESDE)) + " AND " + lit(texto(GLO_HASTA)) + ")" +
             kMismoAlmacen + del_almacen() + " ORDER BY ARTL.ARTICULO,ARTL.LOTENROINTERNO";
    return s + kMismoAlmacen + del_almacen() + por_vencimiento(",ARTL.ARTICULO,ARTL.LOTENROINTERNO");
  }

  // The storage place: the descriptions of its two parts, two blanks between them.
  void busca_ubicacion() {
    data::Record& liv = data::buffer("LIV");
    auto parte = [&](const char* indice, const char* codigo) {
      return busquedas_->dts.fetch_or_clear({liv.get(indice), liv.get(codigo)}).text("DESCRIPCION");
    };
    ubicacion_ = rt::fit_cstring(parte("INDICE_UBI1", "CODIGO_UBI1"), 31);
    ubicacion_ = rt::fit_cstring(ubicacion_ + "  " + parte("INDICE_UBI2", "CODIGO_UBI2"), 31);
  }

  static std::string numero(const char* picture, const Value& v) { return rt::format_picture(picture, v); }

  void ProcesaInforme() override {
    if (archivo())
      write_header(rt::utf8_to_cp1252(
          "ARTICULO |AÑO |MES |INICIAL |PERIODO |REAL |UBICACION |LOTE |VENCIMIENTO |"));
    each_lot(statement(), [this](const std::string& articulo, const std::string& lote) {
      bool banda = false;  // the article band of this lot printed
      return read_rows("SAIL", balance_statement(articulo, lote), [&] {
        data::Record& sail = data::buffer("SAIL");
        existencia_ = sail.get("Q_INICIAL").to_number() + sail.get("EXIST").to_number();
        if (existencia_ <= 0) return true;
        busca_lote(lote);
        busca_ubicacion();
        busca_articulo(articulo);
        progress_text(clipped_view("ART:DESCRIPCION"));
        if (!banda) {
          print("RPT:ARTICULO");
          CapturaExportacion();
          if (archivo()) write_line(report_frame::delimited_field(rt::clip(articulo_)) + "|");
          banda = true;
        }
        print("RPT:PERIODO");
        CapturaExportacion();
        if (archivo()) {
          data::Record& liv = data::buffer("LIV");
          write_line(numero("@n04", Value(sail.get("ANO").to_number())) + "|" +
                     numero("@n02", Value(sail.get("MES").to_number())) + "|" +
                     numero("@n12.2", sail.get("Q_INICIAL")) + "|" + numero("@n12.2", sail.get("EXIST")) + "|" +
                     numero("@n12.2", Value(existencia_)) + "|" + report_frame::delimited_field(rt::clip(ubicacion_)) +
                     "|" + report_frame::delimited_field(rt::clip(liv.text("NROLOTE"))) + "|" + vencimiento() + "|");
        }
        return true;
      });
    });
  }
};

// RptLIV: one line per lot of the article, with the lot's closing stock in its latest period.
class RptLIVReport : public InformeLotes {
 public:
  RptLIVReport()
      : InformeLotes("RptLIV", "#REPORT,AT(94,1521,8146,8948),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,219)") {}

 private:
  report::Layout build_layout() override {
    report::Layout l;
    l.paper_width = 8500;
    l.paper_height = 11000;
    l.area = {94, 1521, 8146, 8948};
    l.add(encabezado(1380, "Dara4:Dara4:RptLIV",
                     {caption("ARTICULO", {0, 1150}).with_font(report_frame::bold_underlined()),
                      caption("LOTE", {4600, 1150}).with_font(report_frame::bold_underlined()),
                      caption("EXISTENCIA", {5800, 1150}).with_font(report_frame::bold_underlined()),
                      caption("VENCIMIENTO", {7000, 1150}).with_font(report_frame::bold_underlined())}));
    l.add(report::detail("RPT:LOTE", 219,
                         {article_text({0, 20, 4500, 177}), shown(field_value("LIV:NROLOTE"), "@s15", {4600, 20}),
                          shown([this] { return Value(existencia_); }, "@n-12.2", {5700, 20}),
                          shown(field_value("LIV:FECHAVENCMTO"), "@d6.", {7000, 20})}));
    return l;
  }

  std::string statement() const {
    return std::string(kLotes) + " AND ARTL.ARTICULO = " + lit(texto(GLO_ARTICULO)) + kMismoAlmacen + del_almacen() +
           por_vencimiento(",ARTL.LOTENROINTERNO");
  }

  void ProcesaInforme() override {
    if (archivo()) write_header("ARTICULO,LOTE,EXISTENCIA,VENCIMIENTO,");
    each_lot(statement(), [this](const std::string& articulo, const std::string& lote) {
      // The stock: the closing of the lot's latest period, 0 when it has none.
      existencia_ = 0;
      if (!read_rows("SAIL", balance_statement(articulo, lote), [&] {
            data::Record& sail = data::buffer("SAIL");
            existencia_ = sail.get("Q_INICIAL").to_number() + sail.get("EXIST").to_number();
            return true;
          }))
        return false;
      busca_lote(lote);
      busca_articulo(articulo);
      print("RPT:LOTE");
      CapturaExportacion();
      if (archivo())
        write_line(report_frame::delimited_field(rt::clip(articulo_), ',') + "," +
                   report_frame::delimited_field(clipped("LIV:NROLOTE"), ',') + "," +
                   rt::format_picture("@n12.2", Value(existencia_)) + "," + vencimiento() + ",");
      return true;
    });
  }
};

// "Reporte" without the values it needs.
constexpr const char* kFaltanCampos = "Debe Indicar Campos de Pantalla ";

// WinRptARTL: the mode, the article or expiry range and their "..." buttons.
class WinRptARTLWindow : public report_frame::VentanaReporte {
 public:
  WinRptARTLWindow()
      : VentanaReporte("WinRptARTL",
                       {"?Glo:F_D", "?glo:desde", "?glo:hasta", "?Button5", "?Glo:F_H", "?Button4", "?Button2", "?Cancel"},
                       {"ART"}) {
    add_lookup(1, "TOSK1:SLCART");
    add_lookup(2, "TOSK1:SLCART");
    range_shown_by("?GLO:CLASIFICA");
    on_accepted("?GLO:F_D", [this] {
      if (GLO_F_H.integer() <= 0) GLO_F_H = GLO_F_D.get();
      window().display();
      return NivelBenigno;
    });
    on_accepted("?Button4", [this] { return valor("?GLO:F_D", "?GLO:DESDE", GLO_F_D, GLO_DESDE, true); });
    on_accepted("?Button5", [this] { return valor("?GLO:F_H", "?GLO:HASTA", GLO_F_H, GLO_HASTA, false); });
    on_accepted("?Button2", [this] {
      update();
      bool listo = por_articulo() ? !blank(GLO_DESDE) && !blank(GLO_HASTA) : GLO_F_D.integer() > 0 && GLO_F_H.integer() > 0;
      if (!listo) return refuse(kFaltanCampos, "", "?Button2");
      return PasoParametros(RptARTL);
    });
  }

 private:
  WindowResource declare() override {
    return {"Informe de Existencias por Lote",
            "Dara4:WinRptARTL",
            {
                prompt("Clasificacion :", "?GLO:CLASIFICA:PROMPT"),
                drop_list("?GLO:CLASIFICA", "Articulo|Fecha", bind(GLO_CLASIFICA)),
                label("Desde :", "?STRING1"),
                label("Hasta :", "?STRING2"),
                entry("?GLO:F_D", "@d5.", bind(GLO_F_D)),
                entry("?GLO:DESDE", "@s20", bind(GLO_DESDE)).with_tip("Desde"),
                entry("?GLO:HASTA", "@s20", bind(GLO_HASTA)).with_tip("Hasta"),
                button("?BUTTON5", "..."),
                entry("?GLO:F_H", "@d5.", bind(GLO_F_H)),
                button("?BUTTON4", "..."),
                button("?BUTTON2", "Reporte"),
                button("?CANCEL", "Salir").with_icon("Exits.ico"),
            }};
  }

  static bool por_articulo() { return texto(GLO_CLASIFICA) == "Articulo"; }
  static bool by_date() { return texto(GLO_CLASIFICA) == "Fecha"; }

  void defaults() override {
    GLO_CLASIFICA = "Articulo";
    GLO_F_D = 0;
    GLO_F_H = 0;
    GLO_DESDE = "";
    GLO_HASTA = "";
  }

  // The date entries in mode "Fecha", the article entries in any other.
  void MuestraRango() override {
    bool fechas = by_date();
    for (const char* e : {"?GLO:F_D", "?GLO:F_H"}) fechas ? window().unhide(control(e)) : window().hide(control(e));
    for (const char* e : {"?GLO:DESDE", "?GLO:HASTA"}) fechas ? window().hide(control(e)) : window().unhide(control(e));
    window().display();
  }

  // The "..." of the first or last value: the calendar in mode "Fecha" (a first date fills an
  // empty last one), else the article list (a first article fills a blank last one).
  Level valor(const char* fecha, const char* articulo, LongVar& dia, CStringVar& codigo, bool primero) {
    update();
    if (by_date()) {
      window().hide(control(articulo));
      window().unhide(control(fecha));
      return BotonCalendario(dia, primero ? &GLO_F_H : nullptr);
    }
    window().unhide(control(articulo));
    window().hide(control(fecha));
    report_frame::Lookup lookup{.variable = codigo, .prime = {{"ART:ARTICULO"}}, .key = "ART:ARTLLAVE", .number = 1,
                                .picked = "ART:ARTICULO"};
    if (primero) lookup.follow_up = [] { end_takes_start({{GLO_HASTA, GLO_DESDE}}); };
    return SeleccionRegistroBoton(lookup);
  }
};

// WinRptLIV: the article and the expiry range, with no defaults of its own.
class WinRptLIVWindow : public report_frame::VentanaReporte {
 public:
  WinRptLIVWindow()
      : VentanaReporte("WinRptLIV",
                       {"?GLO:ARTICULO", "?CallLookup", "?Button4", "?Glo:F_D", "?Button3", "?Glo:F_H", "?Button2", "?Cancel"},
                       {"ART"}) {
    add_lookup(1, "TOSK1:SLCART");
    on_accepted("?GLO:ARTICULO", [this] { return SeleccionRegistro(articulo(), "?GLO:ARTICULO"); });
    on_accepted("?CallLookup", [this] { return SeleccionRegistroBoton(articulo()); });
    on_accepted("?Button3", [this] { return BotonCalendario(GLO_F_D, &GLO_F_H); });
    on_accepted("?Button4", [this] { return BotonCalendario(GLO_F_H); });
    on_accepted("?Button2", [this] {
      update();
      if (GLO_F_D.integer() <= 0 || GLO_F_H.integer() <= 0) return refuse(kFaltanCampos, "", "?Button2");
      return PasoParametros(RptLIV);
    });
  }

 private:
  WindowResource declare() override {
    return {"Informe de Existencias por Lote",
            "Dara4:WinRptLIV",
            {
                prompt("Articulo", "?GLO:ARTICULO:PROMPT"),
                entry("?GLO:ARTICULO", "@s16", bind(GLO_ARTICULO)),
                button("?CALLLOOKUP", "..."),
                group("Seleccione Fechas de Vencimiento", "?GROUP1"),
                entry("?GLO:F_D", "@d6.", bind(GLO_F_D)),
                button("?BUTTON3", "..."),
                entry("?GLO:F_H", "@d6.", bind(GLO_F_H)),
                button("?BUTTON4", "..."),
                label("Desde :", "?STRING1"),
                label("Hasta :", "?STRING2"),
                button("?BUTTON2", "Reporte"),
                button("?CANCEL", "Salir").with_icon("Exits.ico"),
            }};
  }

  // The article of the user's warehouse by its code; not found, the list.
  static report_frame::Lookup articulo() {
    return {.variable = GLO_ARTICULO,
            .prime = {{"ART:COMPANIA", [] { return zb55::GLO_CIAUSR.get(); }},
                      {"ART:BODEGA", [] { return zb55::GLO_BODEGA.get(); }},
                      {"ART:ARTICULO"}},
            .key = "ART:ARTLLAVE",
            .number = 1,
            .picked = "ART:ARTICULO"};
  }
};

}  // namespace

void WinRptARTL() { report_frame::run_window<WinRptARTLWindow>(); }
void RptARTL() { report_frame::run_report<RptARTLReport>(); }
void WinRptLIV() { report_frame::run_window<WinRptLIVWindow>(); }
void RptLIV() { report_frame::run_report<RptLIVReport>(); }

namespace {
// The layouts, for the checks over every report's layout.
[[maybe_unused]] const bool registered1 = report_frame::register_report<RptARTLReport>();
[[maybe_unused]] const bool registered2 = report_frame::register_report<RptLIVReport>();
}  // namespace

}  // namespace dara::catalogue
