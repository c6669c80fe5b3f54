// The C-linkage face of the library. Exceptions never cross it: a procedure that fails leaves its
// message for DARA4_LAST_ERROR.
#include "frame/exports.h"

#include <exception>
#include <string>

#include "frame/module.h"
#include "frame/procedures.h"

namespace {

thread_local std::string g_last_error;
thread_local bool g_failed = false;

void guarded(void (*procedure)()) {
  g_failed = false;
  g_last_error.clear();
  std::string ignored;
  dara::frame::take_failure(ignored);
  try {
    procedure();
    std::string message;
    if (dara::frame::take_failure(message)) {
      g_failed = true;
      g_last_error = message;
    }
  } catch (const std::exception& e) {
    // The first failure tells the most: a report that failed before its script went astray.
    std::string earlier;
    g_failed = true;
    g_last_error = dara::frame::take_failure(earlier) ? earlier : e.what();
  } catch (...) {
    std::string earlier;
    g_failed = true;
    g_last_error = dara::frame::take_failure(earlier) ? earlier : "unknown failure";
  }
}

}  // namespace

#define DARA4_EXPORT(symbol, folder, function) \
  extern "C" void symbol(void) { guarded(dara::folder::function); }
DARA4_PROCEDURE_LIST(DARA4_EXPORT)
#undef DARA4_EXPORT

#define DARA4_ROW(symbol, folder, function) {#function, #symbol, symbol},
extern "C" const struct Dara4Procedure DARA4_PROCEDURES[] = {DARA4_PROCEDURE_LIST(DARA4_ROW){nullptr, nullptr, nullptr}};
#undef DARA4_ROW

extern "C" void DARA4_INIT(void* errors, void* ini) {
  dara::frame::DARA4_INIT(static_cast<dara::classes::ErrorManager*>(errors),
                          static_cast<dara::classes::IniManager*>(ini));
}

extern "C" void DARA4_KILL(void) { dara::frame::DARA4_KILL(); }

extern "C" const char* DARA4_LAST_ERROR(void) { return g_failed ? g_last_error.c_str() : nullptr; }
