/*
 * Puts message boxes before the backend and keeps the process-wide records that go with them: stop
 * prompts, the first failure, notices and the clipboard text. Boxes reach the backend through
 * message; stop_prompt stores its text first and then takes the same path. The take_ functions
 * hand over what has gathered and empty it, so a text is delivered once. Each group of records has
 * its own mutex, released before the trace or the backend is called.
 */
#include "platform/window/message.h"

#include <mutex>

#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/window/backend.h"
#include "platform/window/window.h"

namespace dara::window {

std::vector<Button> buttons_of(Buttons set) {
  std::vector<Button> out;
  // This order also decides the default of a box that names none: Retry and Cancel together give
  // Retry.
  for (Button b : {Button::Ok, Button::Yes, Button::No, Button::Abort, Button::Retry, Button::Ignore, Button::Cancel})
    if (contains(set, b)) out.push_back(b);
  return out;
}

std::string_view button_name(Button b) {
  switch (b) {
    case Button::Ok: return "Ok";
    case Button::Yes: return "Yes";
    case Button::No: return "No";
    case Button::Abort: return "Abort";
    case Button::Retry: return "Retry";
    case Button::Ignore: return "Ignore";
    case Button::Cancel: return "Cancel";
    case Button::None: break;
  }
  return "";
}

std::optional<Button> button_from_name(std::string_view name) {
  for (Button b : {Button::Ok, Button::Yes, Button::No, Button::Abort, Button::Retry, Button::Ignore, Button::Cancel})
    if (rt::equal_nocase(name, button_name(b))) return b;
  return std::nullopt;
}

std::string_view icon_name(Icon icon) {
  switch (icon) {
    case Icon::None: return "none";
    case Icon::Information: return "information";
    case Icon::Exclamation: return "exclamation";
    case Icon::Question: return "question";
    case Icon::Hand: return "hand";
  }
  return "none";
}

Button MessageBox::effective_default() const {
  // contains is false for Button::None, so an unset default takes the fallback below, as does a
  // button the box lacks.
  if (contains(buttons, default_button)) return default_button;
  auto shown = buttons_of(buttons);
  return shown.empty() ? Button::Ok : shown.front();
}

namespace {
std::mutex g_stop_mutex;
std::vector<std::string> g_stop_prompts;
std::string g_first_failure;
size_t g_stops_shown = 0;
bool g_failure_noted = false;
}  // namespace

void note_failure(std::string_view text) {
  std::lock_guard lock(g_stop_mutex);
  // A flag is tested, not the text, so a first failure with an empty text still keeps later ones
  // out.
  if (g_failure_noted) return;
  g_failure_noted = true;
  g_first_failure = std::string(text);
}

std::string take_first_failure() {
  std::lock_guard lock(g_stop_mutex);
  g_failure_noted = false;
  return std::exchange(g_first_failure, {});
}

Button stop_prompt(std::string_view text, std::string_view caption) {
  // Has to come before the lock below, since note_failure takes the same non-recursive mutex. Both
  // records are made before the box is asked, so they remain even when the backend throws over the
  // answer.
  note_failure(text);
  {
    std::lock_guard lock(g_stop_mutex);
    g_stop_prompts.emplace_back(text);
    ++g_stops_shown;
  }
  return message(text, caption, Icon::Hand, Button::Abort | Button::Ignore, Button::Ignore);
}

namespace {
std::mutex g_clipboard_mutex;
std::string g_clipboard;
}  // namespace

void copy_to_clipboard(std::string_view text) {
  {
    std::lock_guard lock(g_clipboard_mutex);
    g_clipboard = std::string(text);
  }
  trace::emit("clipboard", {{"text", trace::text(text)}});
  backend().clipboard(std::string(text));
}

std::string clipboard() {
  std::lock_guard lock(g_clipboard_mutex);
  return g_clipboard;
}

size_t stop_prompts_shown() {
  std::lock_guard lock(g_stop_mutex);
  return g_stops_shown;
}

namespace {
std::mutex g_notice_mutex;
std::vector<std::string> g_notices;
}  // namespace

void notice(std::string_view text) {
  {
    std::lock_guard lock(g_notice_mutex);
    g_notices.emplace_back(text);
  }
  trace::emit("notice", {{"text", trace::text(text)}});
}

std::vector<std::string> take_notices() {
  std::lock_guard lock(g_notice_mutex);
  return std::exchange(g_notices, {});
}

std::vector<std::string> take_stop_prompts() {
  std::lock_guard lock(g_stop_mutex);
  // g_stops_shown is left alone: it only grows, so counts compared before and after stay valid
  // when someone takes the texts in between.
  return std::exchange(g_stop_prompts, {});
}

Button message(std::string_view text, std::string_view caption, Icon icon, Buttons buttons, Button default_button) {
  // A set without a known button bit would leave nothing to press, so it becomes a plain Ok box.
  if (buttons_of(buttons).empty()) buttons = Buttons::Ok;
  std::string title(caption);
  if (rt::clip(title).empty()) title = top_window_title();
  if (rt::clip(title).empty()) title = "DARA4";
  MessageBox box{std::string(text), title, icon, buttons, default_button};
  Answer answer = backend().answer(box);
  if (trace::enabled()) {
    trace::Event::array_t names;
    for (Button b : buttons_of(buttons)) names.emplace_back(std::string(button_name(b)));
    // Emitted after the backend has answered, so an answer that throws leaves no "message" event.
    trace::emit("message", {{"text", trace::text(rt::replace_all(text, "|", "\n"))},
                            {"caption", trace::text(caption)},
                            {"icon", std::string(icon_name(icon))},
                            {"buttons", names},
                            {"default", std::string(button_name(box.effective_default()))},
                            {"answer", std::string(button_name(answer.button))},
                            {"by", std::string(answer.by())}});
  }
  return answer.button;
}

}  // namespace dara::window
