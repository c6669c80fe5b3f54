#pragma once
// Where a window's events and the dialogs' answers come from. Every window, message box, dialog,
// selection list, progress window and preview of a run asks the current backend; the runtime's
// state stays the one truth and a backend only shows it and turns the user's actions into events.
//
// The scripted backend (the default) reads them from the process's script: the window waiting for
// events takes the next line when it is a window verb naming one of its controls (or a verb it
// claimed); any other line is an error naming it, since no one else is waiting. When the script
// has run out the window gets CloseWindow. The desktop backend (window/desktop) shows the same
// windows to a person.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/message.h"
#include "platform/window/window.h"

namespace dara::report {
class PageFiles;
}

namespace dara::window {

struct Answer {
  Button button = Button::None;
  bool from_script = false;
  bool from_user = false;  // a person pressed it (the desktop backend)
  std::string_view by() const { return from_user ? "user" : from_script ? "script" : "default"; }
};

// The output dialog's fields: destination ("Pantalla", "Impresora", "Disco", "Archivo", "MetaFile",
// "Email"), the base name of the output files, copies and printer, in Windows-1252.
struct OutputChoice {
  std::string destination;
  std::string base;
  int copies = 1;
  std::string printer;
};

struct OutputAnswer {
  bool cancelled = false;
  OutputChoice choice;
  std::optional<ScriptLine> line;  // the script line that gave it, for messages about it
};

// What a preview shows: its procedure, its pages in order (the report's page list, which gives each
// page's model; the preview owns it for as long as it shows) and the buttons a report added
// (number, text).
struct PreviewView {
  std::string procedure;
  const report::PageFiles* pages = nullptr;
  std::vector<std::pair<int, std::string>> buttons;
  // A line the preview shows beside its page count (Windows-1252), "" for none: where a print
  // goes to a file, that "Imprimir" writes it and where.
  std::string note;
  bool incomplete = false;  // the pages of a run that failed: its title says so
};

class Backend {
 public:
  virtual ~Backend() = default;
  // The next event for `window`, which waits for one.
  virtual WindowEvent next_event(Window& window) = 0;
  virtual Answer answer(const MessageBox& box) = 0;

  // A window with a running timer waits no longer than its timer: the user's action in that time,
  // else Timer. The scripted backend gives Timer at once (such a window takes no script lines).
  virtual WindowEvent timer_event(Window&) { return {Event::Timer}; }

  // A window was opened or closed (the desktop shows or removes it).
  virtual void window_opened(Window&) {}
  virtual void window_closed(Window&) {}

  // Whether anybody will answer the dialog `window` just opened (a calendar, a selection list);
  // `takes` tells whether a script line is meant for it. An unanswered dialog is cancelled, as a
  // message box takes its default button.
  virtual bool answers(const Window& window, const std::function<bool(const ScriptLine&)>& takes) = 0;

  // The progress window `window` opened; the press of "Cancel" the backend already knows of (the
  // script's `progress cancel after N`).
  virtual std::optional<ScriptLine> progress_opened(Window& window) = 0;
  // Whether "Cancel" has been pressed now that `records` records are done.
  virtual bool progress_cancel(Window& window, int64_t records, const std::optional<ScriptLine>& planned) = 0;

  // The output dialog, proposing `proposed`.
  virtual OutputAnswer output(const OutputChoice& proposed) = 0;

  // A text the program copied to the clipboard (the desktop puts it on the display's clipboard).
  virtual void clipboard(const std::string&) {}

  // The preview: the user's next action on it as a preview line (preview print, export, png,
  // close), or nothing when the user closed it and went on with the window beneath.
  virtual std::optional<ScriptLine> preview_action(const PreviewView& view) = 0;
  virtual void preview_closed() {}
};

class ScriptedBackend : public Backend {
 public:
  WindowEvent next_event(Window& window) override;
  Answer answer(const MessageBox& box) override;
  bool answers(const Window& window, const std::function<bool(const ScriptLine&)>& takes) override;
  std::optional<ScriptLine> progress_opened(Window& window) override;
  bool progress_cancel(Window& window, int64_t records, const std::optional<ScriptLine>& planned) override;
  OutputAnswer output(const OutputChoice& proposed) override;
  std::optional<ScriptLine> preview_action(const PreviewView& view) override;
};

// The backend's own words for a line that no open window or dialog can take.
std::string window_name(const Window& w);
[[noreturn]] void refuse_line(const ScriptLine& line, const Window& window);

bool is_preview_verb(Verb verb);

Backend& backend();
void set_backend(Backend* backend);  // nullptr: the scripted backend again

}  // namespace dara::window
