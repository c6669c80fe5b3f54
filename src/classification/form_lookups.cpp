/*
 * Builds the lookups that a query form's entries use for codes kept in tables. Each one names the
 * variable to fill, the key to prime, the field picked and the list to open. Table buffers are
 * cleared as a lookup is built, and the globals in the key are read only when its functions are
 * called.
 */
#include "classification/form_lookups.h"

#include "platform/data/file.h"
#include "platform/suite/tosk/tosk.h"
#include "platform/suite/tosk/tosk1_issues.h"
#include "platform/suite/zb55/zb55.h"

namespace dara::classification {

using report_frame::Lookup;

// For "UNI" and "UND" the key is UNI:COMPANIA, UNI:BODEGA, UNI:UND; the last has no function, as
// its value is the entry's own.
std::vector<report_frame::KeyField> de_la_bodega(std::string_view table, std::string_view code) {
  std::string t(table);
  return {{t + ":COMPANIA", [] { return zb55::GLO_CIAUSR.get(); }},
          {t + ":BODEGA", [] { return zb55::GLO_BODEGA.get(); }},
          {t + ":" + std::string(code)}};
}

Lookup busqueda_tabla_codigos(Var& value) {
  // Set on either path, before the table is chosen, since both lists are named by the same label.
  zb55::GLO_INDICE = zb55::GLO_QCL["CLASIFICA"].get();
  auto label = [] { return zb55::GLO_QCL["CLASIFICA"].get(); };
  if (zb55::GLO_QCL["TABLACIA"].integer() != 0) {
    data::file("DTX").clear();
    return Lookup{.variable = value,
                  .prime = {{"DTX:COMPANIA", [] { return zb55::GLO_CIAUSR.get(); }}, {"DTX:INDICE", label}, {"DTX:CODIGO"}},
                  .key = "DTX:DTXLLAVE",
                  .picked = "DTX:CODIGO",
                  .selection = tosk0::SLCDTX};
  }
  data::file("DTS").clear();
  return Lookup{.variable = value,
                .prime = {{"DTS:INDICE", label}, {"DTS:CODIGO"}},
                .key = "DTS:DTSLLAVE",
                .picked = "DTS:CODIGO",
                .selection = tosk0::SLCDTS};
}

// Adds to the family's map by label, replacing a lookup already there under one of these labels.
void agrega_busquedas_de_bodega(std::map<std::string, BusquedaForma>& lookups) {
  struct Tabla {
    const char* label;
    const char* table;
    const char* code;
    void (*selection)();
  };
  // Must stay static: the lambdas below hold references to these rows and run after this function
  // has returned.
  static const Tabla tablas[] = {{"ESTANTES", "ETN", "ESTANTE", tosk1::BRWETN},
                                 {"UNIDADES DE BODEGA", "UNI", "UND", tosk1::BRWUNI},
                                 {"UNIDADES DE EMPAQUE", "UEP", "UND_EPQ", tosk1::BRWUEP}};
  for (const Tabla& t : tablas)
    lookups[t.label] = [&t](Var& value) {
      // Runs at each lookup, not when the map is filled, so the key starts from an empty buffer.
      data::file(t.table).clear();
      std::string table(t.table);
      // For "ETN" the key becomes "ETN:ETNLLAVE" and the picked field "ETN:ESTANTE".
      return Lookup{.variable = value,
                    .prime = de_la_bodega(table, t.code),
                    .key = table + ":" + table + "LLAVE",
                    .picked = table + ":" + t.code,
                    .selection = t.selection};
    };
}

}  // namespace dara::classification
