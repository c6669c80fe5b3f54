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
#include "report_frame/layouts.h"
#include "report_frame/page_heading.h"
#include "report_frame/procedure.h"
#include "report_frame/report.h"
#include "report_frame/statements.h"

namespace dara::catalogue {

using namespace frame;
using report_frame::caption;
using report_frame::Column;
using report_frame::HeadingItem;
using report_frame::Piece;
using report_frame::text;
using report_frame::clipped;
using report_frame::clipped_view;
using report_frame::field_value;
using report_frame::Place;
using report_frame::shown;
using report_frame::variable_value;

namespace {

// Names the break group in three places that must agree: the break_group handed to GestorReporte,
// the group build_layout() adds, and the footer band. The value that is grouped on comes from
// zb55::GLO_RPMTO.
constexpr const char* kRompimiento = "GLO:RPMTO";
// Both the group's name and the field it groups on. The value is read from the LIP buffer, so
// relate() has to fetch the price list before the row prints.
constexpr const char* kLista = "LIP:CODIGO";

// The rows a report's driving row relates, fetched (or cleared) before the row prints: the article
// of a price row and its price list, or the article of a formula.
enum class Related { none, price, formula };

// One catalogue report as data.
struct Table {
  std::string name;  // "RptART"
  // Shown by the progress window while the rows are read.
  std::string progress_title;
  std::string geometry;
  // The same four numbers as the first AT of `geometry`, kept by hand in both. build_layout()
  // takes the heading's left edge from x and the page footing's position from y + h.
  report::Rect area;
  std::string title;
  std::string ref;
  bool company_from_epr = false;  // the heading's company is LOC:EMPRESA; else GLO:EMPRESA and the logo
  std::vector<report_frame::HeadingItem> heading;  // the page heading's pieces after the user
  std::vector<std::string> relations;  // the frame's relations and files
  std::vector<std::string> files;
  // Also the buffer whose column indexes the constructor looks up; an empty name falls back to ART
  // there.
  std::string file;          // the file the statement is sent on
  std::string base;          // the statement before the filter
  // Depends on `base`: " WHERE " when it has no condition yet, " AND " when its join already
  // opened one.
  std::string filter_join;   // " WHERE " or " AND "
  // Written in upper case with the table prefix, because orden() looks for each entry in an
  // upper-cased copy of the window's order.
  std::vector<std::string> key;  // the driving rows' key, completing the order
  Related related = Related::none;
  bool by_list = false;      // rows grouped by price list first
  bool formulas = false;     // the formulas: picture, instructions and component tree
  std::string header;        // the delimited file's header line
  std::vector<Column> detail;
  // Used, like `detail1`, by the reports that are not formulas; those get fixed bands in
  // build_layout().
  int detail1_height = 0;
  std::vector<Column> detail1;
  // The delimited file's columns for the first band. `line1` goes out as a separate line after it,
  // so a row that is not "Resumido" takes two lines in the file.
  std::vector<Column> line;
  std::vector<Column> line1;
};

// Reads a field by its full name: "ART:UND" gives field UND of buffer ART. The colon is required,
// since without one the whole text would serve as both the buffer and the field name; show_unit()
// tests for it before calling.
Value valor(std::string_view field) {
  return data::buffer(field.substr(0, field.find(':'))).get(field.substr(field.find(':') + 1));
}

// Runs any of the Tables below. build_layout() turns the table into bands whose values are read as
// they print, and ProcesaInforme() sends the statement and, row by row, fills the buffers and
// members those bands read before printing them. So every fetch or assignment has to come before
// the print() that shows it.
class Informe : public report_frame::GestorReporte {
 public:
  // Keeps a reference to the table, not a copy, so the table must outlive the report.
  explicit Informe(const Table& t)
      : GestorReporte({.name = t.name,
                       .view = report_frame::ViewKind::Logo,
                       .progress_title = t.progress_title,
                       .geometry = t.geometry,
                       .export_title = "Report the VSV",
                       .relations = t.relations,
                       .files = t.files,
                       .break_group = kRompimiento}),
        t_(t) {
    // The column positions are looked up once here, so relate() does not search for names on each
    // row.
    const data::Record& row = data::buffer(t.file.empty() ? "ART" : t.file);
    // The names must be given in the order of the related row's key: the first index feeds the
    // first key field, and so on.
    auto fields = [&row](std::initializer_list<const char*> names) {
      std::vector<int> indexes;
      for (const char* n : names) indexes.push_back(row.index_of(n));
      return indexes;
    };
    // A price row calls its article CODIGO_ITEM where a formula calls it ARTICULO; both feed
    // ART:ARTICULO as the third part of the article's key.
    if (t.related == Related::price) {
      article_from_ = fields({"COMPANIA", "BODEGA", "CODIGO_ITEM"});
      list_from_ = fields({"LISTA"});
    } else if (t.related == Related::formula) {
      article_from_ = fields({"COMPANIA", "BODEGA", "ARTICULO"});
    }
  }

 private:
  const Table& t_;
  // The related rows, by the driving row's fields. The prices come by list or by article, so
  // either key repeats from one row to the next.
  report_frame::RelatedRow article_{"ART", "ART:ARTLLAVE", {"ART:COMPANIA", "ART:BODEGA", "ART:ARTICULO"},
                                    report_frame::RelatedRow::Repeats::kept};
  report_frame::RelatedRow list_{"LIP", "LIP:LIPLLAVE0", {"LIP:LISTA"}, report_frame::RelatedRow::Repeats::kept};
  // Left empty when nothing is related; relate() returns before using them in that case.
  std::vector<int> article_from_, list_from_;
  const report_frame::BufferField description_{"ART:DESCRIPCION"};  // the progress window's

  // Brings ART, and LIP for prices, in line with the driving row. It runs first in both row loops
  // because the progress text, the break and the bands all read those buffers. With Related::none
  // the driving row is the ART row itself and there is nothing to fetch.
  void relate(const data::Record& row) {
    if (t_.related == Related::none) return;
    article_.fetch_from(row, article_from_);
    if (t_.related == Related::price) list_.fetch_from(row, list_from_);
  }
  // Filled by init() for the tables with company_from_epr, and empty otherwise.
  std::string empresa_;  // LOC:EMPRESA
  // The formulas' locals.
  std::string instruccion_;  // LOC:INSTRUCCION
  std::string articulo_;     // LOC:ARTICULO
  std::string descripcion_;  // LOC:DESCRIPCION
  double cantidad_ = 0;      // LOC:CANTIDAD
  std::string unidad_;       // LOC:UNIDAD
  std::string dscunidad_;    // LOC:DSCUNIDAD
  // Lets columns refer to these members by name, as if they were file fields. The functions read
  // the member when they are called, so one set of columns serves every component. They capture
  // `this`: a copied Informe would go on reading the original's members.
  report_frame::Names names_{{"LOC:ARTICULO", [this] { return Value(articulo_); }},
                             {"LOC:DESCRIPCION", [this] { return Value(descripcion_); }},
                             {"LOC:CANTIDAD", [this] { return Value(cantidad_); }},
                             {"LOC:UNIDAD", [this] { return Value(unidad_); }},
                             {"LOC:DSCUNIDAD", [this] { return Value(dscunidad_); }}};
  // Handed to OBSCTREEART for each formula; the finished tree is read from zb55::GLO_QPOCI, not
  // from here.
  std::vector<guntfi::FormulaLine> trabajo_;  // the tree's work queue

  report::Layout build_layout() override {
    report::Layout l;
    l.area = t_.area;
    // The price list is added before the break, which makes it the outer group: a new list holds
    // its own run of breaks.
    if (t_.by_list) l.add_group(kLista, field_value(kLista));
    l.add_group(kRompimiento, variable_value(zb55::GLO_RPMTO));
    report_frame::PageHeading heading{
        .title = t_.title,
        .ref = t_.ref,
        .items = report_frame::usual_pieces(),
        .band = {t_.area.x, 150},
        .height = 960,
        .logo_file = t_.company_from_epr ? "" : "KELBRA.JPG",
        .company_code = field_value("ART:COMPANIA"),
        .warehouse_code = field_value("ART:BODEGA"),
    };
    // Reads empresa_ when the heading asks for it, not now, so the layout may be built before
    // init() has filled it.
    if (t_.company_from_epr) heading.company = [this] { return Value(empresa_); };
    heading.items.insert(heading.items.end(), t_.heading.begin(), t_.heading.end());
    l.add(report_frame::page_heading(heading));

    // The group changes on LIP:CODIGO while the header shows the number stored in the price row,
    // so both buffers must be on the same row when it prints.
    if (t_.by_list)
      l.add(report::group_header(kLista, 220,
                                 {caption("LISTA", {0, 20}), shown(field_value("RLP:LISTA_PRECIOS"), "@n2", {600, 20})}));
    l.add(report_frame::break_header());
    if (t_.formulas) {
      std::vector<report::Control> formula = report_frame::controls_of(t_.detail);
      // The rule goes in front of the table's columns, at y 10; poci() places its columns at y 30
      // to stay clear of it.
      formula.insert(formula.begin(), report::line({0, 10, 7800, 0}));
      l.add(report::detail("RPT:DETAIL", 230, std::move(formula)));
      // Starts without a file. formulas() finds the control by the name "?Image1" and sets the
      // picture of each formula, so the two names must stay the same.
      report::Control picture = report::image("", {0, 20, 1500, 1000});
      picture.name = "?Image1";
      l.add(report::detail("RPT:DETAIL1", 1060, {picture}));
      // One band per instruction line: ImprimeInstrucciones() prints it again for each line of the
      // wrapped text.
      l.add(report::detail("RPT:INSTRUCCION", 180, {shown([this] { return Value(instruccion_); }, "@s120", {0, 0})}));
      // The level number is read straight from the current row of GLO_QPOCI, the other columns
      // from the LOC members through names_. ImprimeComponentes() must therefore leave the queue
      // on the component's row until the band has printed.
      std::vector<report::Control> componente = report_frame::controls_of(
          {{"LOC:DSCUNIDAD", "@s15", {6600, 0}},
           {.picture = "@n02", .at = {0, 0}, .value = [] { return zb55::GLO_QPOCI["PRIORIDAD"].get(); }},
           {"LOC:ARTICULO", "@s31", {300, 0}},
           {"LOC:CANTIDAD", "@n10.2", {5200, 0}},
           {"LOC:UNIDAD", "@s4", {6200, 0}},
           {"LOC:DESCRIPCION", "@s50", {2000, 0}}},
          &names_);
      componente.push_back(report::line({0, 190, 7800, 0}));
      l.add(report::detail("RPT:COMPONENTE", 200, std::move(componente)));
    } else {
      l.add(report_frame::detail_band("RPT:DETAIL", 200, t_.detail));
      l.add(report_frame::detail_band("RPT:DETAIL1", t_.detail1_height, t_.detail1));
    }
    l.add(report_frame::footer_band(kRompimiento, 100));
    // Placed just under the printing area: for RptART, y is 1417 + 8573 = 9990. The count follows
    // RPT:DETAIL, so it gives articles, prices or formulas and leaves out second bands,
    // instructions and components.
    l.add(report_frame::page_footing({.band = {t_.area.x, t_.area.y + t_.area.h},
                                      .label = {0, 20},
                                      .count = {2200, 20},
                                      .count_width = report_frame::width_of(16),
                                      .count_picture = "@s16",
                                      .counted_band = "RPT:DETAIL",
                                      .plain_label = true}));
    return l;
  }

  // The order completed with the driving rows' key, so that both engines give tied rows alike.
  std::string orden() const {
    std::string orden = rt::clip(zb55::GLO_ORDEN.text());
    // With no order chosen the key is not added either, and statement() then sends no ORDER BY.
    if (orden.empty()) return orden;
    // The commas at both ends make the search match whole entries, the first and last included.
    // With kLlaveART, "ART.MARCA,ART.ARTICULO" already holds the article, so it becomes
    // "ART.MARCA,ART.ARTICULO,ART.COMPANIA,ART.BODEGA".
    std::string upper = "," + rt::upper(orden) + ",";
    for (const std::string& k : t_.key)
      if (upper.find("," + k + ",") == std::string::npos) orden += "," + k;
    return orden;
  }

  // Joins the parts in the order SQL needs: base, formula type, filter, order. The filter and the
  // order come from the globals GLO_FILTRADO and GLO_ORDEN, which must be set before the report
  // runs.
  std::string statement() const {
    std::string s = t_.base;
    // The formulas' base ends in "POCO.TIPO     = ", so the value has to come next, before the
    // filter is joined.
    if (t_.formulas) s += gunt::FNSQLFMT("I");
    std::string filtro = rt::clip(zb55::GLO_FILTRADO.text());
    // Clipping first keeps the spacing even, as filter_join brings its own blanks: "SELECT * FROM
    // ART " and a filter give "SELECT * FROM ART WHERE ...". An empty filter adds nothing, not
    // even the joining word.
    if (!filtro.empty()) s = rt::clip(s) + t_.filter_join + filtro;
    std::string o = orden();
    if (!o.empty()) s = rt::clip(s) + " ORDER BY " + o;
    return rt::clip(s);
  }

  // Sends the statement and prints its rows. The header line is written before the statement is
  // sent, so a report without rows still has it in its file.
  void ProcesaInforme() override {
    if (archivo()) write_header(t_.header);
    std::string s = statement();
    // A rejected statement: two stop prompts, the statement, then why. "Abort" ends the report as
    // "Cancel" does; "Ignore" reads no row.
    report_frame::Statement rows(t_.file, report_frame::refusal::kStatementAndReason, this);
    if (!rows.send(s)) return;
    // Compared in upper case and without trailing blanks, so "Resumido" matches however it is
    // typed; any other value prints the second band too.
    bool resumido = rt::upper(rt::clip(GLO_TIP_INF.text())) == "RESUMIDO";
    if (t_.formulas) {
      formulas(rows, resumido);
      return;
    }
    while (rows.next()) {
      // From here to the first print the order matters: relate() loads the article, the progress
      // text reads its description, and DISRMPTOART sets the break value that decides whether a
      // new group starts.
      relate(rows.record());
      progress_text(description_.clipped_view());
      DISRMPTOART();
      print("RPT:DETAIL");
      CapturaExportacion();
      if (archivo()) write_line(report_frame::delimited_line(t_.line));
      if (!resumido) {
        print("RPT:DETAIL1");
        CapturaExportacion();
        if (archivo()) write_line(report_frame::delimited_line(t_.line1));
      }
      // Tested after the row's bands and lines are out, so stopping never leaves a row half
      // printed. progress() can be null, and then the loop runs to the last row.
      if (progress() && progress()->record_done()) return;
    }
  }

  // The instruction box's width, in thousandths of an inch, in the report's font.
  static constexpr int kAnchoInstrucciones = 7400;

  // The row loop of RptPOCI: the formula's band, then unless "Resumido" its picture, file line and
  // instructions, then its components. The component tree prints in both modes.
  void formulas(report_frame::Statement& poco, bool resumido) {
    while (poco.next()) {
      data::Record& p = poco.record();
      relate(p);
      // Must follow relate(), as it reads the unit of the article just fetched. It is needed for
      // every formula because ImprimeComponentes() leaves UNI on the unit of the last component.
      show_unit("ART:UND");
      progress_text(description_.clipped_view());
      DISRMPTOART();
      print("RPT:DETAIL");
      if (!resumido) {
        // Opening the file is the job: a picture that is missing prints none.
        std::string imagen = rt::clip(p.text("IMAGEN"));
        // With an error code, is_regular_file reports a path it cannot examine as false instead of
        // throwing, so a bad path does not stop the report.
        std::error_code ec;
        bool existe = !imagen.empty() && std::filesystem::is_regular_file(imagen, ec);
        // Set for each formula, also to empty: the layout is shared by all rows, and a formula
        // without a picture would otherwise show the previous one's.
        engine().layout().set_image("?Image1", existe ? imagen : "");
        print("RPT:DETAIL1");
        CapturaExportacion();
        // The instruction's column is left empty: each instruction line follows on a line of its own.
        if (archivo())
          write_line(report_frame::delimited_line({{"ART:ARTICULO"},
                                                   {"ART:DESCRIPCION"},
                                                   {"ART:PRESENTACION"},
                                                   {"POCO:CANTIDAD", "@n10.2"},
                                                   {"UNI:DESCRIPCION"},
                                                   {.value = [] { return Value(""); }}}));
        ImprimeInstrucciones(p.text("INSTRUCCIONES"));
      }
      ImprimeComponentes(p.text("ARTICULO"));
      if (progress() && progress()->record_done()) return;
    }
  }

  // UNI of the user's warehouse for the unit in `field`; a missing one leaves it cleared. The
  // components of a formula often share a unit.
  report_frame::RelatedRow unit_{"UNI", "UNI:UNILLAVE", {"UNI:COMPANIA", "UNI:BODEGA", "UNI:UND"},
                                 report_frame::RelatedRow::Repeats::kept};
  // Takes a field name such as "ART:UND", whose value is read, or a unit code itself, as
  // ImprimeComponentes() passes. The colon tells them apart.
  void show_unit(std::string_view field) {
    unit_.fetch_or_clear(zb55::GLO_CIAUSR.get(), zb55::GLO_BODEGA.get(),
                field.find(':') == std::string_view::npos ? Value(std::string(field)) : valor(field));
  }
  // A component's article.
  report_frame::RelatedRow component_{"A_ART", "A_ART:ARTLLAVE", {"A_ART:COMPANIA", "A_ART:BODEGA", "A_ART:ARTICULO"}};

  void ImprimeInstrucciones(const std::string& text) {
    // Used for measuring: where a line breaks depends on this typeface, so it has to match the one
    // the band prints with.
    report::Font font;
    font.typeface = "Tahoma";
    for (const std::string& line : report::text_box_lines(text, kAnchoInstrucciones, font, 120)) {
      // The band reads instruccion_ when it prints, so each line is stored before its print().
      instruccion_ = line;
      print("RPT:INSTRUCCION");
      CapturaExportacion();
      if (archivo()) write_line(rt::clip(instruccion_));
    }
  }

  // The arrow in front of a component's code, one "=" longer for each level down to 5. Any other
  // level, such as 6, gets the last form.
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

  // Prints a formula's components from the queue GLO_QPOCI, which OBSCTREEART fills for the
  // article. Components are fetched into A_ART, a buffer apart from ART, so the formula's own
  // article stays in place while its tree prints.
  void ImprimeComponentes(const std::string& article) {
    guntfi::OBSCTREEART(rt::clip(article), trabajo_);
    size_t n = zb55::GLO_QPOCI.count();
    // Queue rows count from 1, so the loop runs up to and including n; an empty tree prints
    // nothing.
    for (size_t i = 1; i <= n; ++i) {
      // Makes row i the current one, which the GLO_QPOCI[...] reads below depend on. The result is
      // dropped because i is always within the count.
      static_cast<void>(zb55::GLO_QPOCI.get(i));
      component_.fetch_or_clear(zb55::GLO_CIAUSR.get(), zb55::GLO_BODEGA.get(), zb55::GLO_QPOCI["CODIGO"].get());
      show_unit(rt::clip(zb55::GLO_QPOCI["UNIDAD"].text()));
      int64_t nivel = zb55::GLO_QPOCI["PRIORIDAD"].integer();
      // Unless subproducts are asked for, levels 1 and 2 print and anything deeper is passed over.
      if (GLO_SUBPRODUCTO.integer() == 0 && nivel > 2) continue;
      // The mark and the code share 21 characters. At level 2, "==> " and RON-001 give "==>
      // RON-001"; from level 6 the mark takes 10 characters and leaves 11 for the code.
      articulo_ = (marca(nivel) + rt::clip(zb55::GLO_QPOCI["CODIGO"].text())).substr(0, 21);
      descripcion_ = clipped("A_ART:DESCRIPCION").substr(0, 50);
      cantidad_ = zb55::GLO_QPOCI["CANTIDAD"].get().to_number();
      unidad_ = rt::clip(zb55::GLO_QPOCI["UNIDAD"].text());
      // Cut to 20 characters for the file, while the band's picture "@s15" shows at most 15 of
      // them.
      dscunidad_ = clipped("UNI:DESCRIPCION").substr(0, 20);
      print("RPT:COMPONENTE");
      CapturaExportacion();
      if (archivo())
        write_line(report_frame::delimited_line({{"LOC:ARTICULO"},
                                                 {"LOC:DESCRIPCION"},
                                                 {"LOC:CANTIDAD", "@n10.2"},
                                                 {"LOC:UNIDAD"},
                                                 {"LOC:DSCUNIDAD"}},
                                                &names_));
    }
    // Empties the shared queue once the tree is printed, so its rows do not stay behind for the
    // next formula or another user of the global.
    zb55::GLO_QPOCI.free();
  }

 public:
  // The base runs first because its level decides the rest: the company name is read only when it
  // reports no problem, and the level is passed on unchanged.
  Level init() override {
    Level level = GestorReporte::init();
    if (t_.company_from_epr && level == window::NivelBenigno) empresa_ = report_frame::company_heading();
    return level;
  }
};

const std::vector<std::string> kLlaveART = {"ART.COMPANIA", "ART.BODEGA", "ART.ARTICULO"};
// An article can have a price in several lists, so the article's key alone would leave those rows
// tied; the list settles their order.
const std::vector<std::string> kLlaveRLP = {"ART.COMPANIA", "ART.BODEGA", "ART.ARTICULO", "RLP.LISTA"};

// Already has its WHERE, which is why precios() joins the filter with " AND ". As an inner join it
// gives no row for a price whose article is missing.
constexpr const char* kBaseRLP =
    "SELECT * FROM RLP,ART  WHERE  RLP.COMPANIA = ART.COMPANIA AND  RLP.BODEGA   = ART.BODEGA   AND  RLP.CODIGO_ITEM = "
    "ART.ARTICULO";

// The heading's pieces after the user: the company code unless `company` is false, the warehouse,
// then the column titles.
std::vector<HeadingItem> heading_tail(bool company, std::initializer_list<std::pair<const char*, int>> titles) {
  // Every title sits at y 760. The x values are those of the table's `detail` columns, so moving a
  // column means changing both.
  std::vector<HeadingItem> items;
  if (company) items = {Piece::company_label, Piece::company_code};
  items.insert(items.end(), {Piece::warehouse_label, Piece::warehouse_code});
  for (const auto& [title, x] : titles) items.emplace_back(report_frame::column_title(title, {x, 760}));
  return items;
}

// The article reports' tables: the break's description tables too, so that a report run alone
// still describes the list's entries.
void articulos(Table& t) {
  // Leaves `related` at none: these reports are driven by ART itself, so each row read is already
  // the article.
  t.relations = {"ART", "VSV"};
  t.files = {"EPR", "LIP", "DTS", "DTX", "ETN", "UNI", "UEP"};
  t.file = "ART";
  t.filter_join = " WHERE ";
  t.key = kLlaveART;
}

// General data of each article. The second band is 620 high because its labels and values stand in
// three rows, at y 0, 200 and 400.
Table art() {
  Table t;
  articulos(t);
  t.name = "RptART";
  t.progress_title = "Generando Reporte...";
  t.geometry = "#REPORT,AT(250,1417,7948,8573),PAPER(PAPER:LETTER)#DETAIL,AT(10,10,7927,875)";
  t.area = {250, 1417, 7948, 8573};
  t.title = "Catalogo de Articulos";
  t.ref = "Ref - Dara4:RptART";
  t.company_from_epr = true;
  t.heading = heading_tail(true, {{"ARTICULO", 0}, {"MARCA", 1200}, {"PRESENTACION", 2300}, {"DESCRIPCION", 4600}});
  t.base = "SELECT * FROM ART ";
  t.header =
      "CAMPO ROMPIMIENTO |ROMPIMIENTO |DESCRIPCION ROMPIMIENTO |ARTICULO |DESCRIPCION |PRESENTACION |MARCA |SINONIMO "
      "|ARANCEL |PESO_BRUTO |PESO_NETO |VOLUMEN |ULTIMA TRANSACCION |CODIGO CONTABLE |CLASIFICACION ABC "
      "|CLASIFICACION XYZ |PUNTO ROP";
  t.detail = {{"ART:ARTICULO", "@s16", {0, 0}}, {"ART:MARCA", "@s15", {1200, 0}},
              {"ART:PRESENTACION", "@s40", {2300, 0}}, {"ART:DESCRIPCION", "@s60", {4600, 0}}};
  t.detail1_height = 620;
  t.detail1 = {text("ARANCEL", {0, 0}),          {"ART:ARANCEL", "@s16", {900, 0}},
               text("PESO BRUTO", {2300, 0}),     {"ART:PESO_BRUTO", "@n9.2", {3300, 0}},
               text("PESO NETO", {4300, 0}),      {"ART:PESO_NETO", "@n9.2", {5300, 0}},
               text("VOLUMEN", {6300, 0}),        {"ART:VOLUMEN", "@n9.5", {7000, 0}},
               text("PUNTO MINIMO", {0, 200}),    {"ART:Q_MINIMO", "@n7", {900, 200}},
               text("PUNTO MAXIMO", {2300, 200}), {"ART:Q_MAXIMO", "@n7", {3300, 200}},
               text("PUNTO R.O.P", {4300, 200}),  {"ART:Q_ROP", "@n7", {5300, 200}},
               text("CODIGO CONTABLE", {0, 400}), {"ART:COD_CONTABLE", "@s16", {1100, 400}},
               text("CLASIFICACION ABC", {2300, 400}), {"ART:CLA_ABC", "@s1", {3500, 400}},
               text("CLASIFICACION XYZ", {3800, 400}), {"ART:CLA_XYZ", "@s1", {5000, 400}},
               text("ULTIMA TRANSACCION", {5300, 400}), {"ART:F_ULTTRANS", "@d6.", {6600, 400}},
               text("SINONIMO", {6300, 200}),     {"ART:SINONIMO", "@s4", {7000, 200}}};
  // The first three columns are globals, not file fields; they hold the break of the current row,
  // so DISRMPTOART must have run before the line is written.
  t.line = {{.variable = &zb55::GLO_CAMRPMTO}, {.variable = &zb55::GLO_RPMTO}, {.variable = &zb55::GLO_DESCPMTO},
            {"ART:ARTICULO"}, {"ART:DESCRIPCION"}, {"ART:PRESENTACION"}, {"ART:MARCA"}};
  t.line1 = {{"ART:SINONIMO"},           {"ART:ARANCEL"},          {"ART:PESO_BRUTO", "@n9.2"},
             {"ART:PESO_NETO", "@n9.2"}, {"ART:VOLUMEN", "@n9.5"}, {"ART:F_ULTTRANS", "@d6."}};
  return t;
}

// Where each article is stored. It keeps company_from_epr false, so the heading carries the logo
// and takes the company from GLO:EMPRESA.
Table ubicacion() {
  Table t;
  articulos(t);
  t.name = "RptARTubicacion";
  t.progress_title = "Report Progress...";
  t.geometry = "#REPORT,AT(250,1260,7948,9073),PAPER(PAPER:LETTER)#DETAIL,AT(10,,7896,490)";
  t.area = {250, 1260, 7948, 9073};
  t.title = "Catalogo Para la Ubicacion de Articulos";
  t.ref = "Ref - Dorp2:RptARTubicacion";
  t.heading = heading_tail(true, {{"BODEGA", 0}, {"ARTICULO", 550}, {"DESCRIPCION", 1500}, {"GRUPO", 4800},
                                  {"ESTANTE", 6000}, {"CAJON", 6560}, {"SUBGRUPO", 7000}});
  t.base = "SELECT * FROM ART";
  t.header = "ARTICULO |DESCRIPCION |BODEGA |GRUPO |SUBGRUPO |ESTANTE |CAJON |PRESENTACION |MARCA |TIPO";
  t.detail = {{"ART:BODEGA", "@s2", {0, 0}},        {"ART:ARTICULO", "@s16", {550, 0}},
              {"ART:DESCRIPCION", "@s60", {1500, 0}}, {"ART:GRUPOART", "@s20", {4800, 0}},
              {"ART:ESTANTE", "@s2", {6000, 0}},      {"ART:CAJON", "@s2", {6560, 0}},
              {"ART:SUBGRUPOART", "@s20", {7000, 0}}};
  t.detail1_height = 220;
  t.detail1 = {text("MARCA", {400, 0}),        {"ART:MARCA", "@s15", {1000, 0}},
               text("TIPO", {2300, 0}),        {"ART:TIPO", "@s1", {2800, 0}},
               text("PRESENTACION", {3200, 0}), {"ART:PRESENTACION", "@s40", {4300, 0}}};
  t.line = {{"ART:ARTICULO"}, {"ART:DESCRIPCION"}, {"ART:BODEGA"}, {"ART:GRUPOART"},
            {"ART:SUBGRUPOART"}, {"ART:ESTANTE"}, {"ART:CAJON"}};
  t.line1 = {{"ART:PRESENTACION"}, {"ART:MARCA"}, {"ART:TIPO"}};
  return t;
}

// The price reports' rows, and the second band both print.
void precios(Table& t) {
  t.relations = {"ART", "LIP", "MND", "VSV"};
  t.files = {"EPR", "RLP", "DTS", "DTX", "ETN", "UNI", "UEP"};
  t.file = "RLP";
  t.base = kBaseRLP;
  t.filter_join = " AND ";
  t.key = kLlaveRLP;
  t.related = Related::price;
  t.detail1_height = 220;
  t.detail1 = {{"ART:ARANCEL", "@s16", {1560, 0}},   text("% IVA", {0, 0}),
               text("ARANCEL", {1000, 0}),            text("GASTOS DE ADMON", {3000, 0}),
               text("MARCA", {5600, 0}),              {"ART:IVA", "@n10.2", {350, 0}},
               {"RLP:VR_ADMON", "@n10.2", {4200, 0}}, {"ART:MARCA", "@s15", {6200, 0}}};
  t.line1 = {{"ART:IVA"}, {"RLP:VR_ADMON"}, {"ART:ARANCEL"}, {"ART:MARCA"}};
}

Table lipart() {
  Table t;
  precios(t);
  t.name = "RptLIPART";
  t.progress_title = "Report Progress...";
  t.geometry = "#REPORT,AT(250,1260,7948,9052),PAPER(PAPER:LETTER)#DETAIL,AT(31,,7896,417)";
  t.area = {250, 1260, 7948, 9052};
  t.title = "Catalogo de Precios de Articulos";
  t.ref = "Ref - Dara4:RptLIPART";
  t.heading = heading_tail(true, {{"ARTICULO", 0}, {"DESCRIPCION", 3000}, {"PRESENTACION", 1100}, {"LISTA", 7400},
                                  {"PRECIO", 5900}, {"MONEDA", 6860}});
  t.header =
      "CAMPO ROMPIMIENTO|ROMPIMIENTO|DESCRIPCION ROMPIMIENTO|ARTICULO|DESCRIPCION|PRESENTACION|LISTA|DESCRIPCION|"
      "PRECIO|MONEDA|IVA|GASTOS DE ADMON|ARANCEL|MARCA|";
  // The list number must stay the last column: lip() starts from this table and drops it with
  // pop_back().
  t.detail = {{"ART:ARTICULO", "@s16", {0, 0}},      {"ART:PRESENTACION", "@s30", {1100, 0}},
              {"ART:DESCRIPCION", "@s60", {3000, 0}},  {"RLP:PRECIO", "@n15.2", {5900, 0}},
              {"RLP:MONEDA_PATRON", "@s3", {6860, 0}}, {"RLP:LISTA_PRECIOS", "@n2", {7400, 0}}};
  // The file pads the list number with a zero, 5 as "05", where the page shows it with "@n2".
  t.line = {{"ART:ARTICULO"},          {"ART:DESCRIPCION"},        {"ART:PRESENTACION"},
            {"RLP:LISTA_PRECIOS", "@n02"}, {"RLP:PRECIO", "@n15.2"}, {"RLP:MONEDA_PATRON"}};
  return t;
}

// Starts as a copy of lipart() and changes what grouping by list affects, so an edit to lipart()
// reaches this report unless the field is set again below.
Table lip() {
  Table t = lipart();
  t.name = "RptLIP";
  t.geometry = "#REPORT,AT(250,1260,7946,9069),PAPER(PAPER:LETTER)#DETAIL,AT(31,,7892,415)";
  t.area = {250, 1260, 7946, 9069};
  t.title = "Catalogo de Lista de Precios ";
  t.ref = "Ref - Dara4:RptLIP";
  // Adds the outer group and its header. The rows print in the order the statement gives them, so
  // that order has to bring each list's prices together.
  t.by_list = true;
  t.heading = heading_tail(true, {{"ARTICULO", 0}, {"DESCRIPCION", 3000}, {"PRESENTACION", 1100}, {"PRECIO", 5900},
                                  {"MONEDA", 6860}});
  t.header =
      "LISTA|DESCRIPCION|CAMPO ROMPIMIENTO|ROMPIMIENTO|DESCRIPCION ROMPIMIENTO|ARTICULO|DESCRIPCION|PRESENTACION|"
      "PRECIO|MONEDA|IVA|GASTOS DE ADMON|ARANCEL|MARCA|";
  // Removes RLP:LISTA_PRECIOS, which the group header now shows once per list.
  t.detail.pop_back();
  t.line = {{"ART:ARTICULO"}, {"ART:DESCRIPCION"}, {"ART:PRESENTACION"}, {"RLP:PRECIO", "@n15.2"},
            {"RLP:MONEDA_PATRON"}};
  return t;
}

// The formulas, whose second band, instructions and components are built in build_layout() and
// formulas(); `detail1`, `line` and `line1` stay empty.
Table poci() {
  Table t;
  t.name = "RptPOCI";
  t.progress_title = "Generando Reporte...";
  t.geometry = "#REPORT,AT(250,1260,7948,9052),PAPER(PAPER:LETTER)#DETAIL,AT(,,7896,230)";
  t.area = {250, 1260, 7948, 9052};
  t.title = "Catalogo de Formulaciones de Articulos";
  t.ref = "Ref - Dara4:RptPOCI";
  t.company_from_epr = true;
  t.heading = heading_tail(false, {{"Articulo", 0}, {"Descripcion", 2000}, {"Presentacion", 1100},
                                   {"Cantidad", 5200}, {"Unidad", 6200}});
  t.relations = {"ART", "POCI", "UNI", "VSV"};
  // A_ART is used for the components' articles, so that looking them up does not overwrite the
  // formula's article in ART.
  t.files = {"EPR", "POCO", "A_ART", "LIP", "DTS", "DTX", "ETN", "UEP"};
  t.formulas = true;
  t.file = "POCO";
  // Ends at the "=" on purpose: statement() adds the type's value straight after it.
  t.base =
      "SELECT * FROM POCO,ART  WHERE  POCO.COMPANIA = ART.COMPANIA AND  POCO.BODEGA   = ART.BODEGA   AND  POCO.ARTICULO "
      "= ART.ARTICULO  AND  POCO.TIPO     = ";
  t.filter_join = " AND ";
  t.key = kLlaveART;
  t.related = Related::formula;
  t.header = "ARTICULO|DESCRIPCION|PRESENTACION|CANTIDAD|UNIDAD|INSTRUCCION|";
  t.detail = {{"ART:ARTICULO", "@s16", {0, 30}},      {"ART:PRESENTACION", "@s30", {1100, 30}},
              {"POCO:CANTIDAD", "@n10.2", {5200, 30}}, {"UNI:DESCRIPCION", "@s15", {6600, 30}},
              {"ART:DESCRIPCION", "@s60", {2000, 30}}, {"ART:UND", "@s4", {6200, 30}}};
  return t;
}

}  // namespace

// Each entry point pairs the one report class with the function that builds its table.
void RptPOCI() { report_frame::run_table_report<Informe, poci>(); }
void RptART() { report_frame::run_table_report<Informe, art>(); }
void RptARTubicacion() { report_frame::run_table_report<Informe, ubicacion>(); }
void RptLIPART() { report_frame::run_table_report<Informe, lipart>(); }
void RptLIP() { report_frame::run_table_report<Informe, lip>(); }

namespace {
// The layouts, for the checks over every report's layout.
[[maybe_unused]] const bool registered1 = report_frame::register_report<Informe, poci>();
// These constants exist for their initialisers, which run at program start; their values are not
// read. They stand last in the file so that the key vectors above, initialised in order of
// appearance, are ready before them.
[[maybe_unused]] const bool registered2 = report_frame::register_report<Informe, art>();
[[maybe_unused]] const bool registered3 = report_frame::register_report<Informe, ubicacion>();
[[maybe_unused]] const bool registered4 = report_frame::register_report<Informe, lipart>();
[[maybe_unused]] const bool registered5 = report_frame::register_report<Informe, lip>();
}  // namespace

}  // namespace dara::catalogue
