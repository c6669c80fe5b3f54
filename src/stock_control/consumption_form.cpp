// The article query forms' lookups by label.
#include "stock_control/consumption_form.h"

#include <vector>

#include "classification/form_lookups.h"
#include "platform/data/file.h"
#include "platform/suite/tosk/tosk.h"
#include "platform/suite/tosk/tosk1_issues.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::stock_control {

using report_frame::Lookup;
using zb55::GLO_QCL;

// Each value in the map is a function that builds the Lookup for the range field it is handed, so
// the map itself reads no record. The four article labels share one function: a brand or a
// description is looked up as an article code too.
std::map<std::string, classification::BusquedaForma> busquedas_articulos(bool articulos) {
  std::map<std::string, classification::BusquedaForma> m;
  auto here = classification::de_la_bodega;
  if (articulos)
    for (const char* label : {"ARTICULOS", "DESCRIPCION", "PRESENTACION", "MARCA"})
      m[label] = [here](Var& v) {
        // Runs each time a Lookup is built, so that no field of an earlier article stays in the
        // buffer.
        data::file("ART").clear();
        return Lookup{.variable = v, .prime = here("ART", "ARTICULO"), .key = "ART:ARTLLAVE",
                      .picked = "ART:ARTICULO", .selection = tosk1::SLCART};
      };
  for (const char* label : {"GRUPOS", "SUBGRUPOS"})
    m[label] = classification::busqueda_tabla_codigos;
  classification::agrega_busquedas_de_bodega(m);
  return m;
}

}  // namespace dara::stock_control
