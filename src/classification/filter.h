#pragma once
// The classification part of a family's SQL filter: for each entry of GLO:QCL with a priority, in
// list order, its column joins the order list and, unless its label takes no range or its range is
// empty, its range joins the condition ("col >= 'a' AND col <= 'b'", or "col='a' " when both ends
// are equal). Values are written as SQL literals; both texts are cut to their capacity.
#include <string>

#include "classification/family.h"

namespace dara::classification {

// A filter or order text cut to what GLO:FILTRADO holds, as its declaration says.
std::string cut_to_filter(std::string_view text);

void CondicionesClasificacion(const Familia& familia, std::string& filtrado, std::string& orden);

}  // namespace dara::classification
