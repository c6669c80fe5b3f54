#pragma once
// The break of the row a report is about to print, from the classification list: GLO:RPMTO the
// values of the break fields joined, GLO:CAMRPMTO the fields in record form joined by ",",
// GLO:DESCPMTO each value's description after a ",", and GLO:STRING99 "Definida". Entries whose
// label forms no break are passed over. The values are read from the current record buffers.
#include <functional>

#include "classification/family.h"
#include "platform/data/names.h"

namespace dara::classification {

// The family's break procedure (DISRMPTOSAI and its kin) over the family's table. `names` binds
// the names the caller's procedure knows while it runs (its locals); they are bound only where an
// expression of the list may read them.
void CalculaRompimiento(const Familia& familia, const std::function<void(data::NameScope&)>& names = {});

// The description of the buffer's entry from its code table: DTX (the user's company) when the
// table keeps codes per company, else DTS; empty when the code is missing. The buffer's QCL:CAMPO
// is in record form.
std::string DescripcionTabla();
// The same for a code the family gives (the article's group for a group entry).
std::string DescripcionTabla(const std::string& codigo);

// The DESCRIPCION of the row of `table` (ETN, UNI, UEP) of the user's company and warehouse
// (GLO:CIAUSR, GLO:BODEGA) whose `code` field holds the ART buffer's `art_field`; empty when the
// row is missing.
std::string DescripcionBodega(std::string_view table, std::string_view code, std::string_view art_field);

}  // namespace dara::classification
