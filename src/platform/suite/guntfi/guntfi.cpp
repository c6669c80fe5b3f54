#include "platform/suite/guntfi/guntfi.h"

namespace dara::guntfi {

namespace {
suite::SiblingState g_state{"GUNTFI"};
}

void INIT(classes::ErrorManager* errors, classes::IniManager* ini) { g_state.init(errors, ini); }
void KILL() { g_state.kill(); }
const suite::SiblingState& state() { return g_state; }

}  // namespace dara::guntfi
