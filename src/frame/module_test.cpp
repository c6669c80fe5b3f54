// The module's start and stop. Each scenario runs in a process of its own, since DARA4:INIT and
// DARA4:KILL act once per loaded library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame/module.h"
#include "platform/data/file.h"
#include "platform/data/schema.h"
#include "platform/runtime/trace.h"

namespace dara::frame {
namespace {

// One text per recorded call, in order. For "sibling.init" two marks follow the library's name,
// "e" and "i" for a manager that was passed and "-" for a null one: "ZB55 e -" is an error manager
// without an INI manager.
std::vector<std::string> sibling_calls(std::string_view kind) {
  std::vector<std::string> out;
  for (const auto& e : trace::events(kind)) {
    std::string call = e.value("library", "");
    if (kind == "sibling.init")
      call += std::string(e.value("errors", false) ? " e" : " -") + (e.value("ini", false) ? " i" : " -");
    out.push_back(call);
  }
  return out;
}

// Runs `scenario` in a child process; the test passes when it returns true there.
template <class F>
void in_own_process(F scenario) {
  // The scenario and its trace events live in the child alone. _Exit ends it without running
  // static destructors, so the module's unload plays no part in the result.
  EXPECT_EXIT(
      {
        trace::keep_in_memory(true);
        std::_Exit(scenario() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// This one runs in the test process itself. It holds because the tests that call DARA4_INIT do so
// in children, which leaves the started flag here at 0.
TEST(Module, LoadedObjectsServeBeforeInit) {
  EXPECT_EQ(&GestorErrores(), &module_error_manager());
  EXPECT_EQ(&GestorIni(), &module_ini_manager());
  EXPECT_EQ(module_ini_manager().path().filename(), "DARA4.INI");
  EXPECT_TRUE(fuzzy_matcher().ignore_case());
  EXPECT_FALSE(fuzzy_matcher().word_only());
  EXPECT_FALSE(module_started());
}

TEST(Module, InitWithNullsKeepsTheModuleObjectsAndPassesNullsOn) {
  in_own_process([] {
    DARA4_INIT(nullptr, nullptr);
    bool ok = &GestorErrores() == &module_error_manager() && &GestorIni() == &module_ini_manager();
    // The files get the manager in force after the call, not the null argument, so each table must
    // point at the module's own.
    for (const auto* t : data::tables()) ok = ok && data::file(*t).error_manager() == &module_error_manager();
    return ok && sibling_calls("sibling.init") ==
                     std::vector<std::string>{"ZB55 - -", "TOSK0 - -", "TOSK1 - -", "GUNT - -", "TOSKC - -", "GUNTFI - -"};
  });
}

TEST(Module, HostErrorManagerReplacesTheModuleOneOnly) {
  in_own_process([] {
    classes::ErrorManager host_errors;
    DARA4_INIT(&host_errors, nullptr);
    bool ok = &GestorErrores() == &host_errors && &GestorIni() == &module_ini_manager();
    for (const auto* t : data::tables()) ok = ok && data::file(*t).error_manager() == &host_errors;
    // The siblings get the arguments as passed: the null INI stays null.
    return ok && sibling_calls("sibling.init").front() == "ZB55 e -";
  });
}

TEST(Module, SecondInitAndInitAfterKillChangeNothing) {
  in_own_process([] {
    classes::ErrorManager e1, e2;
    classes::IniManager ini;
    DARA4_INIT(&e1, nullptr);
    // The started flag is already set, so neither e2 nor ini is taken and no sibling is called
    // again.
    DARA4_INIT(&e2, &ini);
    bool ok = &GestorErrores() == &e1 && &GestorIni() == &module_ini_manager();
    DARA4_KILL();
    DARA4_KILL();
    // Stopping does not clear the started flag: an INIT after KILL returns at once and e1 stays in
    // force.
    DARA4_INIT(&e2, &ini);
    ok = ok && &GestorErrores() == &e1 && module_started() && module_stopped();
    // Six init events are one for each sibling, from the first INIT alone; the kills also come
    // once each, in the order of the starts.
    return ok && sibling_calls("sibling.init").size() == 6 &&
           sibling_calls("sibling.kill") ==
               std::vector<std::string>{"ZB55", "TOSK0", "TOSK1", "GUNT", "TOSKC", "GUNTFI"};
  });
}

}  // namespace
}  // namespace dara::frame
