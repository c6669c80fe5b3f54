#include "platform/suite/tosk/tosk.h"

namespace dara::toskc {
namespace {
suite::SiblingState g_state{"TOSKC"};
}
void INIT(classes::ErrorManager* errors, classes::IniManager* ini) { g_state.init(errors, ini); }
void KILL() { g_state.kill(); }
const suite::SiblingState& state() { return g_state; }
}  // namespace dara::toskc
