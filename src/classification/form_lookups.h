#pragma once
// The query forms' lookups that several classification families share: the code tables of the
// entry being edited, and the shelves and units of the user's warehouse.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "classification/classification_window.h"
#include "report_frame/launch_window.h"

namespace dara::classification {

// The key of a table kept per company and warehouse: the user's two, then `code` from the entry.
std::vector<report_frame::KeyField> de_la_bodega(std::string_view table, std::string_view code);

// The code table of the entry being edited, named by its label: DTX of the user's company when
// the entry's QCL:TABLACIA is set, else DTS; GLO:INDICE takes the label for the list.
report_frame::Lookup busqueda_tabla_codigos(Var& value);

// "ESTANTES", "UNIDADES DE BODEGA" and "UNIDADES DE EMPAQUE": the shelves (ETN), warehouse units
// (UNI) and packing units (UEP) of the user's company and warehouse.
void agrega_busquedas_de_bodega(std::map<std::string, BusquedaForma>& lookups);

}  // namespace dara::classification
