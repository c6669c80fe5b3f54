// The warehouse units listing: the launch window WinRptUNI and the report RptUNI, one line per
// unit of the table UNI, by code or by name, optionally within a range of unit codes.
#include "listings/code_listing.h"
#include "listings/page_heading.h"
#include "listings/procedures.h"
#include "platform/suite/tosk/tosk.h"
#include "report_frame/bands.h"
#include "report_frame/fields.h"

namespace dara::listings {
namespace {

using namespace report_frame;

report::Layout layout() {
  report::Layout l;
  l.area = {115, 1240, 8125, 8438};
  l.add(page_heading({.table = "UNI",
                      .title = "Unidades",
                      .ref = "Ref - Dorp2:RptUNI",
                      .headings = {{"UNIDAD", {427, 896}}, {"DESCRIPCION", {1563, 896}}}}));
  l.add(detail_band("detail", 240, {{"UNI:UND", "@s4", {438, 31}}, {"UNI:DESCRIPCION", "@s15", {1573, 31}}}));
  l.add(page_footing({.band = {104, 9688}}));
  return l;
}

// A unit is listed once: the commercial units it has are not joined to it.
const CodeListing& listing() {
  static const CodeListing l{
      .label = "UNI",
      .code = "UNI:UND",
      .title = "Informe Para Las Unidades de Bodega",
      .selection = tosk1::BRWUNI,
      .order_by_code = "uni:und",
      .order_by_name = "UNI:DESCRIPCION",
      .report = RptUNI,
      .geometry = "#REPORT,AT(115,1240,8125,8438),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,240)",
      .relations = {"BDG", "UNI"},
      .header_lines = {"UNIDAD|DESCRIPCION|"},
      .line_fields = {"UNI:UND", "UNI:DESCRIPCION"},
      .layout = layout,
  };
  return l;
}

}  // namespace

void WinRptUNI() { run_code_listing_window(listing()); }
void RptUNI() { run_code_listing_report(listing()); }


namespace {
// The layout, for the checks over every report's layout.
[[maybe_unused]] const bool registered = register_code_listing_report(listing);
}  // namespace

}  // namespace dara::listings
