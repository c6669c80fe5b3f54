// The commercial units listing: the launch window WinRptUNC and the report RptUNC, one line per
// commercial unit of the table UNC with the name of its warehouse unit.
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
  l.area = {271, 1240, 7958, 8604};
  l.add(page_heading({.table = "UNC",
                      .title = "Unidades Comerciales",
                      .ref = "Ref - Dorp3:RptUNC",
                      .headings = {{"Unidad", {531, 896}},
                                   {"Nombre Unidad", {1094, 896}},
                                   {"Unidad Comercial", {2208, 896}},
                                   {"Descripcion uni comercial", {3458, 896}}},
                      .band = {281, 125},
                      .logo = {5177, 156, 833, 656},
                      .title_at = {2667, 188},
                      .fecha_label = {6198, 198},
                      .bodega = {4583, 375},
                      .hora_label = {6208, 375}}));
  l.add(detail_band("detail", 240,
                    {{"UNC:UND", "@s4", {542, 31}},
                     {"UNI:DESCRIPCION", "@s15", {1104, 31}},
                     {"UNC:UNDCIAL", "@s4", {2219, 31}},
                     {"UNC:DESCRIPCION", "@s15", {3469, 31}}}));
  l.add(page_footing({.band = {271, 9854}}));
  return l;
}

const CodeListing& listing() {
  static const CodeListing l{
      .label = "UNC",
      .code = "UNC:UNDCIAL",
      .title = "Informe Para Las Unidades  Comerciales",
      .selection = tosk1::BRWUNC,
      .order_by_code = "unc:undcial",
      .order_by_name = "unc:descripcion",
      .report = RptUNC,
      .geometry = "#REPORT,AT(271,1240,7958,8604),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,240)",
      .relations = {"BDG", "UNC"},
      .header_lines = {"UNIDAD|NOMBRE UNIDAD|UNIDAD COMERCIAL|DESCRIPCION UNICOMERCIAL|"},
      .line_fields = {"UNC:UND", "UNI:DESCRIPCION", "UNC:UNDCIAL", "UNC:DESCRIPCION"},
      // The warehouse unit of the commercial unit; none found prints a blank name.
      .related = {{"UNI", "UNI:UNILLAVE", {"COMPANIA", "BODEGA", "UND"}}},
      .layout = layout,
  };
  return l;
}

}  // namespace

void WinRptUNC() { run_code_listing_window(listing()); }
void RptUNC() { run_code_listing_report(listing()); }


namespace {
// The layout, for the checks over every report's layout.
[[maybe_unused]] const bool registered = register_code_listing_report(listing);
}  // namespace

}  // namespace dara::listings
