#pragma once
// The lookups of the article query forms by label (upper-cased): the article's code for the
// article labels, the code tables "Grupos" and "SubGrupos" through DTX (per company) or DTS, the
// shelf and the units of the user's warehouse. `articulos` false leaves the article labels
// without a lookup, as the stock-control form has them.
#include <map>
#include <string>

#include "classification/classification_window.h"

namespace dara::stock_control {

std::map<std::string, classification::BusquedaForma> busquedas_articulos(bool articulos);

}  // namespace dara::stock_control
