/*
 * Turns a listing's heading settings into the shared frame's heading and lets the frame build the
 * band. The fixed pieces go in first, then the column titles, then the caller's extra controls,
 * and that order holds for each listing. The company and warehouse codes are fields whose names
 * come from the listing's table: "UEP" gives "UEP:COMPANIA" and "UEP:BODEGA", so the table must be
 * the record that opens the page.
 */
#include "listings/page_heading.h"

#include "report_frame/fields.h"

namespace dara::listings {

using report_frame::Piece;

report::Band page_heading(const PageHeading& h, std::vector<report::Control> extra) {
  report_frame::PageHeading heading{
      .title = h.title,
      .ref = h.ref,
      .items = {{Piece::company, h.empresa},
                {Piece::page_number, h.page_number},
                {Piece::logo, {h.logo.x, h.logo.y}},
                {Piece::system, h.sistema},
                {Piece::title, h.title_at},
                {Piece::date_label, h.fecha_label},
                {Piece::date, h.fecha},
                {Piece::ref, h.ref_at},
                {Piece::user, h.usuario},
                {Piece::company_label, h.compania_label},
                {Piece::company_code, h.compania},
                {Piece::warehouse_label, h.bodega_label_at},
                {Piece::warehouse_code, h.bodega},
                {Piece::time_label, h.hora_label},
                {Piece::time, h.hora}},
      .band = h.band,
      .height = h.height,
      .company_picture = h.empresa_picture,
      .italic_title = true,
      .logo_file = h.logo_file,
      .logo_width = h.logo.w,
      .logo_height = h.logo.h,
      .company_code = report_frame::field_value(h.table + ":COMPANIA"),
      .warehouse_code = report_frame::field_value(h.table + ":BODEGA"),
      .warehouse_label = h.bodega_label,
  };
  for (const Heading& column : h.headings) heading.items.emplace_back(report_frame::column_title(column.text, column.at));
  // `extra` was taken by value and is not used again, so its controls can be moved out.
  for (report::Control& c : extra) heading.items.emplace_back(std::move(c));
  return report_frame::page_heading(heading);
}

}  // namespace dara::listings
