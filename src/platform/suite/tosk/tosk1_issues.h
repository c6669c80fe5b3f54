#pragma once
// Selection lists of TOSK1 over the articles and their classes.
namespace dara::tosk1 {

void SLCART();  // articles of the user's company (ART)
void BRWGSI();  // article classes (GSI)

}  // namespace dara::tosk1
