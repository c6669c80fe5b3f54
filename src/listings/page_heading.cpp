#include "listings/page_heading.h"

#include "platform/suite/zb55/zb55.h"
#include "report_frame/fields.h"

namespace dara::listings {

using report_frame::bold_underlined;
using report_frame::caption;
using report_frame::field_value;
using report_frame::shown;
using report_frame::variable_value;
using report_frame::width_of;

report::Band page_heading(const PageHeading& h, std::vector<report::Control> extra) {
  std::vector<report::Control> controls{
      shown(variable_value(zb55::GLO_EMPRESA), h.empresa_picture, h.empresa),
      report::page_number("@pPagina <<<#p", report_frame::line_at(h.page_number, width_of(11))),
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

report::Band page_footing(const PageFooting& f) {
  return report::page_footer(f.height,
                             {
                                 caption("TOTALES DE REGISTROS >>>", f.label).with_font(bold_underlined()),
                                 report_frame::count_of(f.counted_band, f.count, f.count_width),
                             })
      .at({f.band.x, f.band.y});
}

}  // namespace dara::listings
