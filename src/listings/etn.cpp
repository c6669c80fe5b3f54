// The shelves listing: the launch window WinRptETN and the report RptETN, one line per shelf of
// the table ETN, by code or by name, optionally within a range of shelf codes; each page heading
// names the warehouse of the shelf that opens the page.
#include "listings/code_listing.h"
#include "listings/page_heading.h"
#include "listings/procedures.h"
#include "platform/data/record.h"
#include "platform/suite/tosk/tosk.h"
#include "report_frame/bands.h"
#include "report_frame/fields.h"

namespace dara::listings {
namespace {

using namespace report_frame;

report::Layout layout() {
  report::Layout l;
  l.area = {115, 1250, 8125, 8479};
  l.add(page_heading({.table = "ETN",
                      .title = "Estantes",
                      .ref = "Ref - Dorp3:RptETN",
                      .headings = {{"ESTANTE", {427, 896}}, {"DESCRIPCION", {1563, 896}}},
                      .bodega_label = "Bodega",
                      .bodega_label_at = {31, 580},
                      .bodega = {600, 580}},
                     {shown(field_value("BDG:DESCRIPCION"), "@s40", {900, 580})}));
  l.add(detail_band("detail", 240, {{"ETN:ESTANTE", "@s2", {438, 31}}, {"ETN:DESCRIPCION", "@s30", {1573, 31}}}));
  l.add(page_footing({.band = {104, 9740}, .count_width = width_of(2)}));
  return l;
}

const CodeListing& listing() {
  static const CodeListing l{
      .label = "ETN",
      .code = "ETN:ESTANTE",
      .title = "Informe Para Estantes de Bodega",
      .range_label = "Estantes :",
      .selection = tosk1::BRWETN,
      .order_by_code = "etn:estante",
      .order_by_name = "etn:descripcion",
      .report = RptETN,
      .geometry = "#REPORT,AT(115,1250,8125,8479),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,240)",
      .relations = {"ETN"},
      .files = {"BDG"},
      .first_names = {"glo:desde", "glo:hasta"},
      .header_lines = {"ESTANTE|DESCRIPCION|"},
      .line_fields = {"ETN:ESTANTE", "ETN:DESCRIPCION"},
      // The warehouse of the shelf, for the page heading; none found prints a blank name.
      .related = {{"BDG", "BDG:BDGLLAVE", {"COMPANIA", "BODEGA"}}},
      .layout = layout,
  };
  return l;
}

}  // namespace

void WinRptETN() { run_code_listing_window(listing()); }
void RptETN() { run_code_listing_report(listing()); }


namespace {
// The layout, for the checks over every report's layout.
[[maybe_unused]] const bool registered = register_code_listing_report(listing);
}  // namespace

}  // namespace dara::listings
