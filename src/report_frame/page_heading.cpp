/*
 * Turns a report's heading and footing data into bands of controls for its layout. A heading is a
 * list of pieces: page_heading walks it in order, takes a report's own control as it stands and
 * has the others built from the PageHeading fields or the global variables, at the item's place or
 * the usual one. The footing and the break group's bands are put together from the same small
 * control builders. The company heading differs: it fetches a row and returns text, not a band.
 */
#include "report_frame/page_heading.h"

#include "platform/suite/zb55/zb55.h"
#include "report_frame/fields.h"

namespace dara::report_frame {

namespace {

// Where the analysis reports place each piece.
Place usual_place(Piece piece) {
  // Places fall in rows at y 0, 180, 360 and 560, with a value to the right of its label: the
  // date's label at 6200, its value at 6750. The switch has no default, so a compiler can warn
  // about a new piece left without a place.
  switch (piece) {
    case Piece::company: return {0, 0};
    case Piece::page_number: return {6400, 0};
    case Piece::logo: return {5200, 180};
    case Piece::system: return {0, 180};
    case Piece::title: return {2000, 180};
    case Piece::date_label: return {6200, 180};
    case Piece::date: return {6750, 180};
    case Piece::time_label: return {6200, 360};
    case Piece::time: return {6750, 360};
    case Piece::ref: return {0, 360};
    case Piece::user: return {1900, 360};
    case Piece::company_label: return {3000, 360};
    case Piece::company_code: return {3700, 360};
    case Piece::warehouse_label: return {4100, 360};
    case Piece::warehouse_code: return {4700, 360};
    case Piece::warehouse_name: return {950, 560};
    case Piece::own: break;
  }
  return {};
}

// Handles the pieces whose content is known here. page_heading keeps Piece::own away from it, as
// that case would give only a default control.
report::Control piece_of(const PageHeading& h, Piece piece, Place at) {
  switch (piece) {
    case Piece::company:
      // An empty function in h.company means the global company name. The picture applies to
      // either source.
      return shown(h.company ? h.company : variable_value(zb55::GLO_EMPRESA), h.company_picture, at);
    // The width is for 11 characters: "Pagina " takes seven and "<<<#" four.
    case Piece::page_number: return report::page_number("@pPagina <<<#p", line_at(at, width_of(11)));
    // The heading's picture is a fallback: GestorReporte::open_report replaces the path of every
    // image control when the configured logo exists. The size given here stays.
    case Piece::logo: return report::image(h.logo_file, {at.x, at.y, h.logo_width, h.logo_height});
    case Piece::system: return caption("Sistema - Norvadex", at);
    case Piece::title: return caption(h.title, at).with_font(bold_underlined(h.italic_title));
    case Piece::date_label: return caption("Fecha :", at);
    case Piece::date: return shown(variable_value(zb55::GLO_FECHA), "@d6.", at);
    case Piece::time_label: return caption("Hora :", at);
    case Piece::time: return shown(variable_value(zb55::GLO_HORA), "@t4.", at);
    case Piece::ref: return caption(h.ref, at);
    case Piece::user: return shown(variable_value(zb55::GLO_USUARIO), "@s12", at);
    case Piece::company_label: return caption("Compañia :", at);
    case Piece::company_code: return shown(h.company_code, "@s2", at);
    case Piece::warehouse_label: return caption(h.warehouse_label, at);
    case Piece::warehouse_code: return shown(h.warehouse_code, "@s2", at);
    case Piece::warehouse_name: return shown(field_value("BDG:DESCRIPCION"), "@s40", at);
    case Piece::own: break;
  }
  return {};
}

}  // namespace

// The order of h.items becomes the order of the band's controls. A place set on an item wins over
// the usual one, and an own control keeps the place it was built with.
report::Band page_heading(const PageHeading& h) {
  std::vector<report::Control> controls;
  controls.reserve(h.items.size());
  for (const HeadingItem& item : h.items)
    controls.push_back(item.piece == Piece::own ? item.own
                                                : piece_of(h, item.piece, item.at.value_or(usual_place(item.piece))));
  return report::page_header(h.height, std::move(controls)).at({h.band.x, h.band.y});
}

// Each piece converts to a HeadingItem without a place, so usual_place decides. The company code
// and warehouse pieces also have usual places but are not in this list, so a report that shows
// them adds them itself.
std::vector<HeadingItem> usual_pieces() {
  return {Piece::company,    Piece::page_number, Piece::logo, Piece::system, Piece::title, Piece::date_label,
          Piece::date,       Piece::time_label,  Piece::time, Piece::ref,    Piece::user};
}

report::Control column_title(std::string_view utf8, Place at) { return caption(utf8, at).with_font(bold_underlined()); }

// The count follows the band named in f.counted_band, which is empty by default, so the report has
// to name its detail band. The label's text is the same in both styles.
report::Band page_footing(const PageFooting& f) {
  const char* label = "TOTALES DE REGISTROS >>>";
  return report::page_footer(f.height, {f.plain_label ? caption(label, f.label) : column_title(label, f.label),
                                        count_of(f.counted_band, f.count, f.count_width, f.count_picture)})
      .at({f.band.x, f.band.y});
}

// The columns hold the addresses of the global variables, not their present values, so the list
// can be built before the first break is known.
std::vector<Column> break_columns() {
  return {{.picture = "@s255", .at = {0, 20}, .variable = &zb55::GLO_CAMRPMTO},
          {.picture = "@s255", .at = {2600, 20}, .variable = &zb55::GLO_RPMTO},
          {.picture = "@s255", .at = {4600, 20}, .variable = &zb55::GLO_DESCPMTO}};
}

// The height is 220 whatever columns are passed, so a report's own columns have to fit within it.
report::Band break_header(std::string group, const std::vector<Column>& columns, const Names* names) {
  return report::group_header(std::move(group), 220, controls_of(columns, names));
}

// The name is the same for every group, so it does not tell two footers of one layout apart. The
// group does, and open_report uses it to set the page break.
report::Band footer_band(std::string group, int height, std::vector<report::Control> controls) {
  report::Band band = report::group_footer(std::move(group), height, std::move(controls));
  band.name = "RPT:FOOTER";
  return band;
}

// The fetch comes first because the three fields are read from the EPR record it fills or clears.
// The separators are added in either case, so the result is not empty even when no row was found.
std::string company_heading() {
  fetch_or_clear("EPR", "EPR:EPRLLAVE", {{"EPR:COMPANIA", zb55::GLO_CIAUSR.get()}});
  return clipped("EPR:NOMBRE") + "  " + clipped("EPR:NIT") + " - " + clipped("EPR:DV");
}

}  // namespace dara::report_frame
