/*
 * Turns a message number and a detail into a message box captioned with the current procedure, and
 * traces both steps.
 */
#include "platform/classes/error_manager.h"

#include "platform/runtime/trace.h"
#include "platform/window/message.h"

namespace dara::classes {

void ErrorManager::set_procedure_name(std::string_view name) {
  procedure_ = std::string(name);
  trace::emit("errors.procedure", {{"name", trace::text(procedure_)}});
}

std::string ErrorManager::message_text(int number) {
  switch (number) {
    case 43:
      return "Error al aplicar el filtro de la vista";
    case 33:
      return "Registro no encontrado";
    default:
      return "Error " + std::to_string(number);
  }
}

// Throws no C++ exception: it shows the box and returns 0 for any number. Number 33 with detail
// "x" shows "Registro no encontrado|x"; without a detail the '|' is left out too.
int ErrorManager::throw_message(int number, std::string_view detail) {
  std::string text = message_text(number);
  if (!detail.empty()) text += "|" + std::string(detail);
  // Before a name is set, or after it is cleared, the caption falls back to "Error".
  std::string caption = procedure_.empty() ? std::string("Error") : procedure_;
  trace::emit("errors.throw", {{"number", number}, {"procedure", trace::text(procedure_)}});
  window::message(text, caption, window::Icon::Exclamation, window::Buttons::Ok, window::Button::Ok);
  return 0;
}

}  // namespace dara::classes
