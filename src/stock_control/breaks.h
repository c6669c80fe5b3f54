#pragma once
// The two article families' tables for the break computation, one routine over both
// (classification::CalculaRompimiento):
// - consumption: columns are record fields ("art:presentacion"); the article's code and
//   description never break; the groups are described from their code tables by the article's
//   own group codes.
// - stock control: columns are SQL columns ("ART.MARCA", "PORE.GRUPO"); code, description and
//   presentation never break, and an entry takes part only when its column holds the table prefix
//   in GLO:PREFIJORMPTO ("ART." for the article, "PORE" for the process), so one list gives an
//   article break and a process break. The stock-control query form offers no range for the
//   article's code, description, presentation and brand.
// DISRMPTOARTCONS and DISRMPTOARTCTL (stock_control/procedures.h) run them.
#include "classification/family.h"

namespace dara::stock_control {

const classification::Familia& familia_consumos();
const classification::Familia& familia_control();

}  // namespace dara::stock_control
