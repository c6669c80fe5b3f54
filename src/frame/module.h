#pragma once
// The module's global objects and its start and stop. The objects come into being when the
// library is loaded and go when it is unloaded; DARA4:INIT may hand the module the host's error
// and INI managers, and starts the suite's sibling libraries; DARA4:KILL stops them.
#include <cstdint>
#include <string>

#include "platform/classes/error_manager.h"
#include "platform/classes/ini_manager.h"
#include "platform/classes/translator.h"

namespace dara::frame {

// The managers every procedure uses: the module's own, or the host's after DARA4:INIT got them.
classes::ErrorManager& GestorErrores();
classes::IniManager& GestorIni();
classes::Translator& translator();
classes::FuzzyMatcher& fuzzy_matcher();

// The module's own objects, whatever the host passed.
classes::ErrorManager& module_error_manager();
classes::IniManager& module_ini_manager();

bool module_started();
bool module_stopped();

void DARA4_INIT(classes::ErrorManager* errors, classes::IniManager* ini);
void DARA4_KILL();

// Marks the procedure running on this thread as failed (an output file that could not be
// written): the host then does not report the run as done.
void report_failure(const std::string& message);
bool take_failure(std::string& message);

// The procedure's full name, as frames use it: "Dara4:" and the procedure.
inline constexpr const char* kModulePrefix = "Dara4:";

}  // namespace dara::frame
