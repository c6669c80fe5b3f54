/*
 * Records a sibling library's start and stop: a counter and a trace event for each, and the latest
 * pointers, which kill leaves.
 */
#include "platform/suite/sibling.h"

#include "platform/runtime/trace.h"

namespace dara::suite {

void SiblingState::init(classes::ErrorManager* e, classes::IniManager* i) {
  ++init_calls;
  errors = e;
  ini = i;
  trace::emit("sibling.init", {{"library", name}, {"errors", e != nullptr}, {"ini", i != nullptr}});
}

void SiblingState::kill() {
  ++kill_calls;
  trace::emit("sibling.kill", {{"library", name}});
}

}  // namespace dara::suite
