#include "frame/module.h"

#include "frame/parameters.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/suite/gunt/gunt.h"
#include "platform/suite/guntfi/guntfi.h"
#include "platform/suite/tosk/tosk.h"
#include "platform/suite/waf55/waf55.h"
#include "platform/suite/zb55/zb55.h"
#include "platform/window/message.h"

namespace dara::frame {

namespace {

// The objects of the loaded module, in their construction order; the destructor is the unload.
struct ModuleObjects {
  classes::Translator translator;
  classes::FuzzyMatcher fuzzy;
  classes::ErrorManager errors;
  classes::IniManager ini;
  classes::ErrorManager* gestor_errores = nullptr;
  classes::IniManager* gestor_ini = nullptr;
  uint8_t started = 0;  // ModuloIniciado: set by the first DARA4:INIT, never cleared
  uint8_t stopped = 0;  // ModuloTerminado: set by the first DARA4:KILL, never cleared

  ModuleObjects() {
    // GLO:NOMBREARCHIVO is blank from its own construction: a fixed text starts padded.
    trace::emit("module.load");
    // IniciaObjetosGlobales
    errors.init(0);
    ini.init("DARA4.INI", 0, 0);
    gestor_ini = &ini;
    if (gestor_errores == nullptr) gestor_errores = &errors;
    translator.init();
    fuzzy.init();
    fuzzy.set_option(classes::FuzzyMatcher::IgnoreCase, 1);
    fuzzy.set_option(classes::FuzzyMatcher::WordOnly, 0);
  }

  ~ModuleObjects() {
    // TerminaObjetosGlobales; the error manager gets no kill call.
    fuzzy.kill();
    translator.kill();
    ini.kill();
    gestor_ini = nullptr;
    gestor_errores = nullptr;
    trace::emit("module.unload");
  }
};

ModuleObjects& objects() {
  static ModuleObjects m;
  return m;
}

// Built when the library is loaded, before the host can call anything.
[[maybe_unused]] const bool g_loaded = (objects(), true);

using SiblingInit = void (*)(classes::ErrorManager*, classes::IniManager*);
using SiblingKill = void (*)();

struct Sibling {
  SiblingInit init;
  SiblingKill kill;
};

// Started and stopped in this one order.
const Sibling kSiblings[] = {
    {zb55::INIT, zb55::KILL},   {tosk0::INIT, tosk0::KILL}, {tosk1::INIT, tosk1::KILL},
    {gunt::INIT, gunt::KILL},   {toskc::INIT, toskc::KILL}, {guntfi::INIT, guntfi::KILL},
};

}  // namespace

namespace {
thread_local std::string t_failure;
thread_local bool t_failed = false;
}  // namespace

void report_failure(const std::string& message) {
  window::note_failure(rt::utf8_to_cp1252(message));  // the run's one line, unless something failed before
  if (t_failed) return;  // the first failure tells the most
  t_failed = true;
  t_failure = message;
}

bool take_failure(std::string& message) {
  bool failed = t_failed;
  message = t_failure;
  t_failed = false;
  t_failure.clear();
  return failed;
}

classes::ErrorManager& GestorErrores() { return *objects().gestor_errores; }
classes::IniManager& GestorIni() { return *objects().gestor_ini; }
classes::Translator& translator() { return objects().translator; }
classes::FuzzyMatcher& fuzzy_matcher() { return objects().fuzzy; }
classes::ErrorManager& module_error_manager() { return objects().errors; }
classes::IniManager& module_ini_manager() { return objects().ini; }
bool module_started() { return objects().started != 0; }
bool module_stopped() { return objects().stopped != 0; }

void DARA4_INIT(classes::ErrorManager* errors, classes::IniManager* ini) {
  ModuleObjects& m = objects();
  if (m.started) return;
  m.started = 1;
  trace::emit("module.init", {{"errors", errors != nullptr}, {"ini", ini != nullptr}});
  if (errors) m.gestor_errores = errors;
  if (ini) m.gestor_ini = ini;
  zb55::bind_error_manager(m.gestor_errores);
  for (const Sibling& s : kSiblings) s.init(errors, ini);
}

void DARA4_KILL() {
  ModuleObjects& m = objects();
  if (m.stopped) return;
  m.stopped = 1;
  trace::emit("module.kill");
  for (const Sibling& s : kSiblings) s.kill();
}

}  // namespace dara::frame
