#include "platform/suite/tosk/tosk.h"


namespace dara::tosk0 {
namespace {
suite::SiblingState g_state{"TOSK0"};
}
void INIT(classes::ErrorManager* errors, classes::IniManager* ini) { g_state.init(errors, ini); }
void KILL() { g_state.kill(); }
const suite::SiblingState& state() { return g_state; }
}  // namespace dara::tosk0

