#pragma once
// Selection lists of TOSK1 over the transaction types, third parties and price lists.
namespace dara::tosk1 {

void SLCTRA();  // transaction types of the user's company (TRA)
void SLCPRO();  // third parties (PRO)
void BRWLIP();  // price lists (LIP)

}  // namespace dara::tosk1
