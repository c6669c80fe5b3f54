/*
 * Feeds windows and dialogs from the process's script and holds the choice of the current backend.
 * next_event peeks at the next line and takes it only after checking that the window can use it,
 * while dialogs ask for a line of their own verb and fall back to a default or the proposed values
 * when there is none. Misplaced or unusable lines end in a ScriptError that carries the line.
 */
#include "platform/window/backend.h"

#include <atomic>

#include "platform/runtime/text.h"
#include "platform/window/keys.h"

namespace dara::window {
namespace {

// Null stands for the scripted backend. The pointer is not owned, so a backend must be unset
// before it is destroyed.
std::atomic<Backend*> g_backend{nullptr};

// What would take a line of that verb.
std::string_view taker(Verb verb) {
  switch (verb) {
    case Verb::Answer: return "a message box";
    case Verb::Output: return "the output dialog";
    case Verb::Calendar: return "the calendar";
    case Verb::Pick:
    case Verb::Cancel: return "a selection list or dialog";
    case Verb::ProgressCancel: return "a progress window";
    default: return "the preview";
  }
}

}  // namespace

std::string window_name(const Window& w) {
  return "the window \"" + rt::cp1252_to_utf8(w.title()) + "\" (" + rt::cp1252_to_utf8(w.procedure()) + ")";
}

void refuse_line(const ScriptLine& line, const Window& window) {
  throw ScriptError(line, "this line is for " + std::string(taker(line.verb)) + ", but " + window_name(window) +
                              " is waiting for the user");
}

WindowEvent ScriptedBackend::next_event(Window& window) {
  std::optional<ScriptLine> line = script().peek();
  if (!line) {
    WindowEvent close{Event::CloseWindow};
    // Lets the receiver tell this close from one the script asked for with a close line.
    close.script_ended = true;
    return close;
  }
  if (!is_window_verb(line->verb)) {
    if (window.claims(line->verb)) {
      script().take();
      WindowEvent command{Event::Command};
      command.line = std::move(line);
      return command;
    }
    // Does not return, so the switch below sees window verbs only.
    refuse_line(*line, window);
  }
  switch (line->verb) {
    case Verb::Close:
      script().take();
      return {Event::CloseWindow};
    case Verb::Resize:
      script().take();
      return window.resize(line->width, line->height);
    case Verb::Key:
      if (!window.alerted(line->key))
        throw ScriptError(*line, window_name(window) + " does not react to " + key_name(line->key));
      script().take();
      return {Event::AlertKey, 0, line->key};
    default:
      break;
  }
  // Control numbers start above 0, which here means that no control has that name.
  int n = window.find(line->control);
  if (n == 0) throw ScriptError(*line, "no control " + line->control + " in " + window_name(window));
  // The line is used up before the action runs, even if the control then rejects the input.
  script().take();
  try {
    if (line->verb == Verb::Set) return window.type_into(n, line->value);
    if (line->verb == Verb::Choose) return window.choose(n, line->value);
    return window.press(n);
  } catch (const InputError& e) {
    // InputError knows neither the line nor the window, so both are added here.
    throw ScriptError(*line, std::string(e.what()) + " in " + window_name(window));
  }
}

Answer ScriptedBackend::answer(const MessageBox& box) {
  std::optional<ScriptLine> line = script().take(Verb::Answer);
  // from_script stays false, so by() reports "default".
  if (!line) return {box.effective_default(), false};
  if (!contains(box.buttons, line->button)) {
    std::string offered;
    for (Button b : buttons_of(box.buttons)) offered += (offered.empty() ? "" : ", ") + std::string(button_name(b));
    throw ScriptError(*line, "the message box offers only " + offered);
  }
  return {line->button, true};
}

bool ScriptedBackend::answers(const Window&, const std::function<bool(const ScriptLine&)>& takes) {
  std::optional<ScriptLine> line = script().peek();
  // Only peeks, leaving the line for the dialog to take once it runs.
  return line && takes(*line);
}

std::optional<ScriptLine> ScriptedBackend::progress_opened(Window&) { return script().take(Verb::ProgressCancel); }

bool ScriptedBackend::progress_cancel(Window&, int64_t records, const std::optional<ScriptLine>& planned) {
  // Uses >= because the record count may advance in steps: with a count of 100, a jump from 90 to
  // 110 still cancels. Without a planned line it never does.
  return planned && records >= planned->count;
}

OutputAnswer ScriptedBackend::output(const OutputChoice& proposed) {
  OutputAnswer a;
  a.choice = proposed;
  if (auto line = script().take(Verb::Cancel)) {
    a.cancelled = true;
    a.line = std::move(line);
    return a;
  }
  if (auto line = script().take(Verb::Output)) {
    a.choice.destination = line->destination;
    a.choice.base = line->base;
    // Zero copies or an empty printer in the line keeps the proposed value, whereas destination
    // and base are replaced regardless.
    if (line->copies > 0) a.choice.copies = line->copies;
    if (!line->printer.empty()) a.choice.printer = line->printer;
    // Moved last, since the fields above are read from it.
    a.line = std::move(line);
  }
  return a;
}

bool is_preview_verb(Verb verb) {
  return verb == Verb::PreviewClose || verb == Verb::PreviewPrint || verb == Verb::PreviewExport ||
         verb == Verb::PreviewPng;
}

std::optional<ScriptLine> ScriptedBackend::preview_action(const PreviewView&) {
  std::optional<ScriptLine> next = script().peek();
  // Another verb stays in the script for the window beneath, and the empty result tells the caller
  // that the preview was left.
  if (!next || !is_preview_verb(next->verb)) return std::nullopt;
  return script().take();
}

Backend& backend() {
  static ScriptedBackend scripted;
  Backend* b = g_backend.load();
  return b ? *b : scripted;
}

void set_backend(Backend* b) { g_backend.store(b); }

}  // namespace dara::window
