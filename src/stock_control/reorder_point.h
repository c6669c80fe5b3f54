#pragma once
// The stock-control reports' location group, PCTO: the one the stock query of a process row is
// restricted to, shared by the module's threads.
#include "platform/data/record.h"
#include "platform/suite/guntfi/guntfi.h"

namespace dara::stock_control {

extern guntfi::LocationGroup PCTO;

// PCTO cleared and loaded from a PORE row: the location, then the seven classification values
// that follow it in the record, in record order (cost centre, area, department, group, sub-group,
// section, branch), each cut to its 20 characters.
void CargaUbicacionProceso(const data::Record& pore);

}  // namespace dara::stock_control
