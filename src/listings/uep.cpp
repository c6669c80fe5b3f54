// The packing units listing: the launch window WinRptUEP and the report RptUEP, one line per
// packing unit of the table UEP. Its delimited file has two header lines and it has no export rows.
#include "listings/code_listing.h"
#include "listings/page_heading.h"
#include "listings/procedures.h"
#include "platform/runtime/text.h"
#include "platform/suite/tosk/tosk.h"
#include "report_frame/bands.h"
#include "report_frame/fields.h"

namespace dara::listings {
namespace {

using namespace report_frame;

// The detail band stands 10 from the left of the report area.
constexpr int kDetailLeft = 10;

report::Layout layout() {
  report::Layout l;
  l.area = {271, 1271, 7833, 8885};
  l.add(page_heading({.table = "UEP",
                      .title = "Unidades  de Empaque",
                      .ref = "Ref - Dorp3:RptUEP",
                      .headings = {{"UNIDAD", {479, 896}}, {"DESCRIPCION", {2438, 896}}},
                      .band = {281, 125},
                      .logo = {5135, 177, 833, 635},
                      .title_at = {2740, 188},
                      .fecha_label = {6177, 198},
                      .ref_at = {31, 375},
                      .bodega = {4583, 375},
                      .hora_label = {6219, 365}}));
  l.add(detail_band("detail", 240,
                    {{"UEP:UND_EPQ", "@s4", {kDetailLeft + 479, 31}},
                     {"UEP:DESCRIPCION", "@s20", {kDetailLeft + 2438, 31}}}));
  l.add(page_footing({.band = {260, 10177}, .count = {4604, 42}}));
  return l;
}

const CodeListing& listing() {
  static const CodeListing l{
      .label = "UEP",
      .code = "UEP:UND_EPQ",
      .title = "Informe Para Las Unidades de Empaque",
      .selection = tosk1::BRWUEP,
      .order_by_code = "uep:und_epq",
      .order_by_name = "uep:descripcion",
      .report = RptUEP,
      .geometry = "#REPORT,AT(271,1271,7833,8885),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(10,,8115,240)",
      .relations = {"BDG"},
      .files = {"UEP"},
      .captures_export = false,
      .header_lines = {rt::utf8_to_cp1252("Unidad,Descripción"), "UNIDADES|DESCRIPCION"},
      .line_fields = {"UEP:UND_EPQ", "UEP:DESCRIPCION"},
      .layout = layout,
  };
  return l;
}

}  // namespace

void WinRptUEP() { run_code_listing_window(listing()); }
void RptUEP() { run_code_listing_report(listing()); }


namespace {
// The layout, for the checks over every report's layout.
[[maybe_unused]] const bool registered = register_code_listing_report(listing);
}  // namespace

}  // namespace dara::listings
