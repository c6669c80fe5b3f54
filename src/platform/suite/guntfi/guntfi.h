#pragma once
// The suite's inventory-functions library: stock at a period, consumption, the component tree.
#include "platform/suite/sibling.h"

namespace dara::guntfi {

void INIT(classes::ErrorManager* errors, classes::IniManager* ini);
void KILL();
const suite::SiblingState& state();

}  // namespace dara::guntfi
