// The article query forms' lookups by label.
#include "stock_control/consumption_form.h"

#include <vector>

#include "platform/data/file.h"
#include "platform/suite/tosk/tosk.h"
#include "platform/suite/tosk/tosk1_issues.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::stock_control {

using report_frame::Lookup;
using zb55::GLO_QCL;

std::map<std::string, classification::BusquedaForma> busquedas_articulos(bool articulos) {
  std::map<std::string, classification::BusquedaForma> m;
  auto here = [](const char* table, const char* code) {
    std::string t(table);
    return std::vector<report_frame::KeyField>{{t + ":COMPANIA", [] { return zb55::GLO_CIAUSR.get(); }},
                                               {t + ":BODEGA", [] { return zb55::GLO_BODEGA.get(); }},
                                               {t + ":" + code}};
  };
  if (articulos)
    for (const char* label : {"ARTICULOS", "DESCRIPCION", "PRESENTACION", "MARCA"})
      m[label] = [here](Var& v) {
        data::file("ART").clear();
        return Lookup{.variable = v, .prime = here("ART", "ARTICULO"), .key = "ART:ARTLLAVE",
                      .picked = "ART:ARTICULO", .selection = tosk1::SLCART};
      };
  for (const char* label : {"GRUPOS", "SUBGRUPOS"})
    m[label] = [](Var& v) {
      zb55::GLO_INDICE = GLO_QCL["CLASIFICA"].get();
      auto table = [] { return GLO_QCL["CLASIFICA"].get(); };
      if (GLO_QCL["TABLACIA"].integer() != 0) {
        data::file("DTX").clear();
        return Lookup{.variable = v,
                      .prime = {{"DTX:COMPANIA", [] { return zb55::GLO_CIAUSR.get(); }}, {"DTX:INDICE", table},
                                {"DTX:CODIGO"}},
                      .key = "DTX:DTXLLAVE", .picked = "DTX:CODIGO", .selection = tosk0::SLCDTX};
      }
      data::file("DTS").clear();
      return Lookup{.variable = v, .prime = {{"DTS:INDICE", table}, {"DTS:CODIGO"}}, .key = "DTS:DTSLLAVE",
                    .picked = "DTS:CODIGO", .selection = tosk0::SLCDTS};
    };
  m["ESTANTES"] = [here](Var& v) {
    data::file("ETN").clear();
    return Lookup{.variable = v, .prime = here("ETN", "ESTANTE"), .key = "ETN:ETNLLAVE", .picked = "ETN:ESTANTE",
                  .selection = tosk1::BRWETN};
  };
  m["UNIDADES DE BODEGA"] = [here](Var& v) {
    data::file("UNI").clear();
    return Lookup{.variable = v, .prime = here("UNI", "UND"), .key = "UNI:UNILLAVE", .picked = "UNI:UND",
                  .selection = tosk1::BRWUNI};
  };
  m["UNIDADES DE EMPAQUE"] = [here](Var& v) {
    data::file("UEP").clear();
    return Lookup{.variable = v, .prime = here("UEP", "UND_EPQ"), .key = "UEP:UEPLLAVE", .picked = "UEP:UND_EPQ",
                  .selection = tosk1::BRWUEP};
  };
  return m;
}

}  // namespace dara::stock_control
