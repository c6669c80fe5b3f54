#pragma once
// Selection lists of TOSK1 over the master tables of the groupings listing.
namespace dara::tosk1 {

void SLCAATG();  // groupings of articles and transaction types (AAT)

}  // namespace dara::tosk1
