/*
 * Builds the page bands, range filter and row output shared by the listings of code tables, and
 * runs their launch window and their report from the data of one CodeListing. The window lets the
 * user pick an order and an optional range of codes, turns both into text in GLO_ORDEN and
 * GLO_FILTRADO, and then calls the listing's report function. Those globals, rather than
 * arguments, carry the choice to the report, so they must be written before it starts. For a row,
 * the report fetches related records into the shared buffers first, then prints the detail band
 * and, for a delimited file, writes a line from the same buffers. Layout controls hold functions
 * instead of values, so they read whatever the buffers and variables contain when they are
 * evaluated.
 */
#include "listings/master_listing.h"

#include <stdexcept>
#include <unordered_map>

#include "data/file.h"
#include "data/names.h"
#include "data/record.h"
#include "data/view.h"
#include "frame/parameters.h"
#include "runtime/picture.h"
#include "runtime/text.h"
#include "suite/zb55/zb55.h"
#include "window/message.h"
#include "window/request.h"

namespace dara::listings {

using namespace frame;
using namespace window;


// For example, D'Oro becomes 'D''Oro', so a quote typed by the user can't end the literal early.
std::string view_literal(std::string_view text) { return "'" + rt::replace_all(text, "'", "''") + "'"; }

// The name is resolved once, here, while the value is read at each call, so one control can follow
// the buffer from row to row.
std::function<Value()> field_value(std::string_view qualified) {
  data::FieldRef field = data::FieldRef::of(qualified);
  return [field] { return field.get(); };
}

// Captures the variable by reference: it must outlive the returned function, which a local
// variable would not.
std::function<Value()> variable_value(Var& variable) {
  return [&variable] { return variable.get(); };
}

std::string clipped(std::string_view qualified) {
  // Each name is found once: the listings read the same fields on every row.
  struct NameHash {
    using is_transparent = void;
    // Together with is_transparent and std::equal_to<>, hashing a string_view lets find() search
    // without building a std::string; one is built only when a name is first added.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // One cache per thread, because a field refers to the buffer of the thread that resolved it.
  // Entries stay until the thread ends.
  thread_local std::unordered_map<std::string, data::FieldRef, NameHash, std::equal_to<>> found;
  auto it = found.find(qualified);
  if (it == found.end()) it = found.emplace(std::string(qualified), data::FieldRef::of(qualified)).first;
  return rt::clip(it->second.get().to_text());
}

// An unknown name throws std::logic_error, and the names before it in the list are already bound
// by then. The binding keeps a pointer to the variable, so an expression sees its value at
// evaluation time, not at binding time.
void bind_variables(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    Var* v = find_variable(name);
    if (!v) throw std::logic_error("no variable " + std::string(name) + " to bind");
    data::bind_name(name, [v] { return v->get(); });
  }
}

void fetch_or_clear(std::string_view table, std::string_view key,
                    std::initializer_list<std::pair<std::string_view, Value>> prime) {
  data::File& f = data::file(table);
  // Clearing comes before priming, since the other way round it would wipe the key just set. The
  // clear after a failed fetch removes the primed key as well, so a code without a row doesn't
  // stay in the buffer.
  f.clear();
  for (const auto& [field, value] : prime) f.record().set(field, value);
  if (f.fetch(key) != data::level::Benign) f.clear();
}

// Returns NivelAviso so that a caller can show the message, move the focus and leave its handler
// in one return statement.
Level refuse(Window& window, std::string_view text, std::string_view caption, int control) {
  message(text, caption, Icon::Information, Buttons::Ok);
  window.select(control);
  return NivelAviso;
}

// Wide enough for `chars` characters of Arial 8.
int width_of(size_t chars) { return static_cast<int>(chars) * 75 + 60; }

namespace {

// In thousandths of an inch, like the other measures of the bands.
constexpr int kLineHeight = 177;

report::Font bold_underlined(bool italic = false) {
  report::Font f;
  f.weight = report::Font::bold;
  f.underline = true;
  f.italic = italic;
  return f;
}

report::Rect rect_at(Place at, int width) { return {at.x, at.y, width, kLineHeight}; }

}  // namespace

// The width is taken after conversion, when a character is one byte: "Compañia :" has 11 bytes in
// UTF-8 but 10 in Windows-1252, giving 10 * 75 + 60 = 810. It must also be computed before the
// text is moved away.
report::Control caption(std::string_view utf8, Place at) {
  std::string text = rt::utf8_to_cp1252(utf8);
  int width = width_of(text.size());
  return report::label(std::move(text), rect_at(at, width));
}

// The width follows from the picture, not from the value: a picture 40 characters wide gets 40 *
// 75 + 60 = 3060. It is computed first because the picture is moved into the control afterwards.
report::Control shown(std::function<Value()> value, std::string picture, Place at) {
  int width = width_of(static_cast<size_t>(rt::picture_width(picture)));
  return report::field(std::move(value), std::move(picture), rect_at(at, width));
}

// The company and warehouse come from the buffer of h.table, so they are those of the record
// current when the heading is evaluated. The extra controls are taken by value and moved in after
// the column titles.
report::Band page_heading(const PageHeading& h, std::vector<report::Control> extra) {
  std::vector<report::Control> controls{
      shown(variable_value(zb55::GLO_EMPRESA), h.empresa_picture, h.empresa),
      report::page_number("@pPagina <<<#p", rect_at(h.page_number, width_of(11))),
      report::image(h.logo_file, h.logo),
      caption("Sistema - Norvadex", h.sistema),
      caption(h.title, h.title_at).with_font(bold_underlined(true)),
      caption("Fecha :", h.fecha_label),
      shown(variable_value(zb55::GLO_FECHA), "@d6.", h.fecha),
      caption(h.ref, h.ref_at),
      shown(variable_value(zb55::GLO_USUARIO), "@s12", h.usuario),
      caption("Compañia :", h.compania_label),
      shown(field_value(h.table + ":COMPANIA"), "@s2", h.compania),
      caption(h.bodega_label, h.bodega_label_at),
      shown(field_value(h.table + ":BODEGA"), "@s2", h.bodega),
      caption("Hora :", h.hora_label),
      shown(variable_value(zb55::GLO_HORA), "@t4.", h.hora),
  };
  for (const Heading& column : h.headings) controls.push_back(caption(column.text, column.at).with_font(bold_underlined()));
  for (report::Control& c : extra) controls.push_back(std::move(c));
  return report::page_header(h.height, std::move(controls)).at({h.band.x, h.band.y});
}

// The width is the caller's and isn't derived from the picture: ten characters would need 810,
// while a footing's default is 583.
report::Control count_of(std::string counted_band, Place at, int width) {
  return report::count(std::move(counted_band), "@s10", rect_at(at, width));
}

report::Band page_footing(const PageFooting& f) {
  return report::page_footer(f.height,
                             {
                                 caption("TOTALES DE REGISTROS >>>", f.label).with_font(bold_underlined()),
                                 count_of(f.counted_band, f.count, f.count_width),
                             })
      .at({f.band.x, f.band.y});
}

// Field names are resolved while the band is built, and their values are read later, as the band
// prints.
report::Band detail_band(std::string name, int height, const std::vector<Column>& columns) {
  std::vector<report::Control> controls;
  for (const Column& c : columns) controls.push_back(shown(field_value(c.field), c.picture, c.at));
  return report::detail(std::move(name), height, std::move(controls));
}

namespace {

// The launch window of a code listing: a classification, a check box that shows the range of
// codes, the range's entries with their lookups, and the report button.
class CodeListingWindow : public report_frame::VentanaReporte {
 public:
  explicit CodeListingWindow(const CodeListing& listing)
      : VentanaReporte("WinRpt" + listing.label, resource(listing),
                       {"?glo:desde", "?CallLookup", "?glo:hasta", "?CallLookup:2", "?Button2", "?Cancel"},
                       {listing.label}),
        listing_(listing) {
    // Both lookup numbers get the same selection list, as either bound is a code of the same
    // table.
    add_lookup(1, listing.selection);
    add_lookup(2, listing.selection);
  }

 private:
  // Positions in the control list of resource(), counted from 1: the check box is third, the Desde
  // entry fifth, the report button eleventh. Adding, removing or moving a control there means
  // renumbering these.
  static constexpr int kCheck = 3, kDesde = 5, kDesdeLookup = 6, kHasta = 8, kHastaLookup = 10, kReporte = 11;

  // Static because the constructor calls it to build the base class, before listing_ is set.
  static WindowResource resource(const CodeListing& l) {
    return {l.title,
            "Tosk0:SlcIndice",
            {
                prompt("Clasificacion :"),
                drop_list("?GLO:CLASIFICA", "Codigo|Descripcion", bind(GLO_CLASIFICA)).with_tip("Clasificacion"),
                check("?GLO:TODAS_CUE", "Seleccionar Campos", bind(GLO_TODAS_CUE)).with_tip("Todas las Cuentas"),
                prompt("Desde"),
                entry("?glo:desde", "@s20", bind(GLO_DESDE)).with_tip("Desde"),
                button("?CallLookup", "..."),
                prompt("Hasta"),
                entry("?glo:hasta", "@s20", bind(GLO_HASTA)).with_tip("Hasta"),
                label(l.range_label),
                button("?CallLookup:2", "..."),
                button("?Button2", "Reporte"),
                button("?Cancel", "Salir"),
            }};
  }

  void defaults() override {
    GLO_CLASIFICA = "Codigo";
    GLO_TODAS_CUE = 0;
  }

  void MuestraRango() override {
    // Controls 4 to 10, from the Desde prompt to the second "..." button, are hidden first and
    // shown again only when the box is checked, so the outcome doesn't depend on their earlier
    // state.
    window().hide(kCheck + 1, kHastaLookup);
    if (GLO_TODAS_CUE.integer() == 1) window().unhide(kCheck + 1, kHastaLookup);
    window().display();
  }

  // An entry holding only blanks counts as empty too.
  static bool empty(const Var& v) { return rt::clip(v.text()).empty(); }

  // The bound is a code of the table: typed and found, or picked from the list. An empty Hasta
  // then takes Desde.
  report_frame::Lookup code_lookup(Var& bound, bool from_desde) const {
    report_frame::Lookup lookup{.variable = bound,
                                .prime = {{listing_.code}},
                                .key = listing_.label + ":" + listing_.label + "LLAVE",
                                .number = 1,
                                .picked = listing_.code};
    if (from_desde)
      lookup.follow_up = [] {
        // With Desde "05" and a blank Hasta, the range becomes "05" to "05", a single code. A
        // Hasta already filled in is kept, even when it is lower than Desde.
        if (empty(GLO_HASTA)) GLO_HASTA = GLO_DESDE.get();
      };
    return lookup;
  }

  void ArmaFiltro() {
    // Both texts are emptied first because they are globals: otherwise the filter of an earlier
    // report would survive into one run without a range. An unrecognised classification returns
    // with both still empty.
    zb55::GLO_ORDEN = "";
    zb55::GLO_FILTRADO = "";
    std::string classification = rt::upper(rt::clip(GLO_CLASIFICA.text()));
    if (classification == "CODIGO") zb55::GLO_ORDEN = listing_.order_by_code;
    else if (classification == "DESCRIPCION") zb55::GLO_ORDEN = listing_.order_by_name;
    else return;
    if (GLO_TODAS_CUE.integer() == 1) {
      std::string code = "clip(" + rt::lower(listing_.code) + ")";
      // Both ends are included, and the range is on the code even when the order is by
      // description. For UNI:UND from A to C the text is: clip(uni:und) >= 'A' AND clip(uni:und)
      // <= 'C'.
      zb55::GLO_FILTRADO = code + " >= " + view_literal(rt::clip(GLO_DESDE.text())) + " AND " + code +
                           " <= " + view_literal(rt::clip(GLO_HASTA.text()));
    }
  }

  Level reporte() {
    update();
    // Blank bounds matter only while the range is switched on; with the box unchecked they are
    // ignored and no filter is made. Whichever bound is blank, the focus goes to the "..." button
    // of Desde.
    if (GLO_TODAS_CUE.integer() == 1 && (empty(GLO_DESDE) || empty(GLO_HASTA)))
      return refuse(window(), "Debe Indicar Campos de Pantalla ", "", kDesdeLookup);
    ArmaFiltro();
    listing_.report();
    reset(true);
    return NivelBenigno;
  }

  Level take_accepted() override {
    // The base class handles the event first, and any level other than NivelBenigno ends the
    // handling here, before this window acts on the control.
    if (Level level = VentanaReporte::take_accepted(); level != NivelBenigno) return level;
    switch (window().accepted()) {
      case kCheck:
        MuestraRango();
        return NivelBenigno;
      case kDesde:
        return SeleccionRegistro(code_lookup(GLO_DESDE, true), kDesde);
      case kHasta:
        return SeleccionRegistro(code_lookup(GLO_HASTA, false), kHasta);
      case kDesdeLookup:
        return SeleccionRegistroBoton(code_lookup(GLO_DESDE, true));
      case kHastaLookup:
        return SeleccionRegistroBoton(code_lookup(GLO_HASTA, false));
      case kReporte:
        return reporte();
      default:
        return NivelBenigno;
    }
  }

  // Held by reference, here and in the report class, so the listing must outlive the object that
  // uses it.
  const CodeListing& listing_;
};

// The report of a code listing: one detail line per row of the code's table, in the order and with
// the filter the window left.
class CodeListingReport : public report_frame::GestorReporte {
 public:
  explicit CodeListingReport(const CodeListing& listing)
      : GestorReporte({.name = "Rpt" + listing.label,
                       .geometry = listing.geometry,
                       .export_title = "Report the " + listing.label,
                       .relations = listing.relations,
                       .files = listing.files,
                       .captures_export = listing.captures_export}),
        listing_(listing),
        view_(listing.label) {}

 private:
  data::View* data_view() override { return &view_; }

  void bind_first() override {
    for (const std::string& name : listing_.first_names) {
      // loc:filter is a member of this report, not a registered variable, so it is bound directly
      // instead of through bind_variables, which looks names up with find_variable. The binding
      // captures this and is valid only while the report exists.
      if (name == "loc:filter") data::bind_name(name, [this] { return Value(loc_filter_); });
      else bind_variables({name});
    }
  }
  void bind_second() override { bind_variables({"glo:ciausr"}); }

  report::Layout build_layout() override { return listing_.layout(); }

  void ProcesaInforme() override {
    // The header goes out with the first row processed: once a line has been written the count is
    // no longer zero, and later rows skip it.
    if (archivo() && salida().lines_written() == 0)
      for (const std::string& line : listing_.header_lines) write_line(line);
    // Must run before the print and the delimited line, as both may read fields of the related
    // rows it fetches.
    if (listing_.look_up) listing_.look_up();
    progress_text(clipped(listing_.label + ":DESCRIPCION"));
    print("detail");
    CapturaExportacion();
    if (archivo()) {
      std::string line;
      // The last field gets its "|" as well, so values 05 and CAJA give "05|CAJA|". Trailing
      // blanks are dropped, but a "|" inside a value is written as it is.
      for (const std::string& field : listing_.line_fields) line += clipped(field) + "|";
      write_line(line);
    }
  }

  const CodeListing& listing_;
  data::View view_;
  std::string loc_filter_;  // LOC:FILTER, bound for filter texts and never set
};

}  // namespace

// The window lives only for this call, so the listing has to stay valid just until it returns,
// including while a report started from the window runs.
void run_code_listing_window(const CodeListing& listing) {
  CodeListingWindow w(listing);
  global_response() = w.run();
}

// Each call builds a new report with its own view; the order and filter come from the globals as
// they stand at that moment.
void run_code_listing_report(const CodeListing& listing) {
  CodeListingReport r(listing);
  r.execute();
}

}  // namespace dara::listings
