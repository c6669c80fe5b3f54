#pragma once
// What every sibling library of the suite has: INIT and KILL with the two arguments the host
// handed to the module, nulls included, and a record of the calls for whoever needs to know.
#include <string>
#include <string_view>

#include "platform/classes/error_manager.h"
#include "platform/classes/ini_manager.h"

namespace dara::suite {

struct SiblingState {
  std::string name;
  int init_calls = 0;
  int kill_calls = 0;
  classes::ErrorManager* errors = nullptr;  // as INIT received them
  classes::IniManager* ini = nullptr;

  void init(classes::ErrorManager* e, classes::IniManager* i);
  void kill();
};

}  // namespace dara::suite
