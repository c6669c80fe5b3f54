#pragma once
// The desktop backend's parts: the windows it shows for the runtime's windows, and its dialogs.
#include <gtk/gtk.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/page_files.h"
#include "platform/window/backend.h"

namespace dara::window::desktop {

class GtkBackend;

// One runtime window on the screen.
struct Shown {
  struct Ref {  // what a signal handler needs: the window and the control
    GtkBackend* backend;
    Shown* shown;
    int control;
  };

  Window* window = nullptr;
  GtkWidget* gtk = nullptr;           // the GtkWindow
  std::vector<GtkWidget*> widgets;    // control n is widgets[n - 1]; null for controls shown by another
  std::vector<GtkWidget*> outers;     // what shows or hides with control n (a list's box with its headings)
  std::vector<GtkWidget*> headings;   // a list's row of column headings
  std::vector<GtkWidget*> calendars;  // the month calendar of a date entry that has one
  std::vector<GtkWidget*> captions;   // the caption of a button shown with its icon
  std::vector<std::string> shown_items;  // the items last put in a list or drop list, joined
  std::vector<std::string> shown_text;   // the text last put in an entry
  std::vector<std::unique_ptr<Ref>> refs;
  std::deque<std::function<WindowEvent()>> actions;  // the user's actions, done when the window waits
  int focus_shown = -1;
  int default_button = 0;
  int clicked = 0;        // the last button clicked (the progress window's Cancel)
  bool syncing = false;   // the backend is changing the widgets: their signals are no user's
  bool pulsing = false;   // the progress bar pulses: the runtime gives no share
  bool screenshot_done = false;
  std::optional<Geometry> placed;  // the runtime's geometry last put on the screen
  std::optional<Geometry> seen;    // where and how large the screen showed the window then
  int fit_width = 0, fit_height = 0;  // the least size its controls have needed since
  std::optional<Size> pending_size;     // a person's resize not yet handed to the runtime
  bool resizing = false;                // the backend itself is resizing the window
  std::string typed_prefix;  // typing to locate in a list
  std::chrono::steady_clock::time_point typed_at{};
};

class GtkBackend : public Backend {
 public:
  explicit GtkBackend(bool driven) : driven_(driven) {}
  void set_driven(bool driven) { driven_ = driven; }

  WindowEvent next_event(Window& window) override;
  WindowEvent timer_event(Window& window) override;
  Answer answer(const MessageBox& box) override;
  void window_opened(Window& window) override;
  void window_closed(Window& window) override;
  bool answers(const Window& window, const std::function<bool(const ScriptLine&)>& takes) override;
  std::optional<ScriptLine> progress_opened(Window& window) override;
  bool progress_cancel(Window& window, int64_t records, const std::optional<ScriptLine>& planned) override;
  OutputAnswer output(const OutputChoice& proposed) override;
  std::optional<ScriptLine> preview_action(const PreviewView& view) override;
  void preview_closed() override;
  void clipboard(const std::string& text) override;

  // Signal handlers' entry points (also what the driver does when GTK would stay silent).
  void queue(Shown& s, std::function<WindowEvent()> action);
  void typed(Shown& s, int n);        // an entry's text committed
  void left(Shown& s, int n);         // a control left (accept)
  void clicked(Shown& s, int n);      // a button
  void toggled(Shown& s, int n);      // a check box
  void picked(Shown& s, int n);       // a drop list's or list's selection
  void activated(Shown& s, int n, int row);  // a list's row (from 0) double-clicked or Enter
  void row_clicked(Shown& s, int n, int row, int presses);  // a list's row (from 0) clicked
  bool enter(Shown& s);               // Enter: the default button, wherever the focus is
  void sized(Shown& s);               // the window resized (a person's resize of a designed window)
  void member(Shown& s, int n);       // a radio or tab chosen
  void day_picked(Shown& s, int n);   // a day of a date entry's calendar
  void close_asked(Shown& s);
  bool key(Shown& s, guint keyval, GdkModifierType state);
  bool located(Shown& s, int n, guint keyval);  // typing to locate in a list

  // For the dialogs and the preview: runs GTK until `done` holds.
  void wait(const std::function<bool()>& done);
  void pump();
  GtkWindow* top() const;
  void screenshot(GtkWidget* window, const std::string& name);
  void inspect(GtkWidget* window, const Window* runtime, const std::string& kind);
  bool driven() const { return driven_; }

 private:
  Shown& shown(Window& window);
  void build(Shown& s);
  void sync(Shown& s);
  void drive(Shown& s);
  void place(Shown& s);      // the runtime's geometry onto the screen, when it changed
  void look(Shown& s);       // what the screen shows of a window just placed
  void take_moves(Shown& s); // a person's move or resize into the runtime's geometry
  void fit(Shown& s);        // the least size the window's controls need now
  WindowEvent perform(Shown& s, std::function<WindowEvent()> action);

  bool driven_ = false;
  std::map<const Window*, std::unique_ptr<Shown>> shown_;
  std::vector<Shown*> stack_;  // open windows, newest last
  std::vector<GtkWidget*> toplevels_;  // every window shown (windows, the preview), newest last
  std::optional<ScriptLine> driving_;  // the script line the driver is performing
  bool script_ended_close_ = false;
  std::chrono::steady_clock::time_point last_pump_{};

  // The preview window, open from the first action asked of it until preview_closed().
 public:
  struct Preview {
    GtkWidget* window = nullptr;
    GtkWidget* area = nullptr;
    GtkWidget* page_label = nullptr;
    GtkWidget* zoom = nullptr;
    const report::PageFiles* pages = nullptr;
    size_t page_count() const { return pages ? pages->size() : 0; }
    int page = 0;  // from 0
    // The model of the page shown, read once while it stays shown (throws when it cannot be read).
    const report::Page& model() {
      if (drawn != page) {
        drawn = -1;
        model_ = pages->model(static_cast<size_t>(page));
        drawn = page;
      }
      return model_;
    }
    int drawn = -1;  // the page whose model model_ holds
    report::Page model_;
    double scale = 1.0;
    std::optional<ScriptLine> action;
    bool closed = false;
    std::string export_format;  // what the script playing the user picks in the export dialog
    std::vector<std::unique_ptr<std::pair<GtkBackend*, int>>> refs;
  };
  Preview* preview() { return preview_.get(); }
  void show_page(int page);

 private:
  std::unique_ptr<Preview> preview_;
  GtkWidget* preview_window_ = nullptr;
};

// Helpers shared by the backend's files.
std::string utf8(std::string_view cp1252);
std::string cp1252(std::string_view utf8);
GtkWidget* icon_widget(Icon icon);
// A button's small picture of our own for the icon file it names (a tick for "Aceptar", a cross
// for "cancelar", a door left by an arrow for "Exits"; a frame for others).
GtkWidget* button_icon(std::string_view file);
bool has_button_icon(std::string_view file);  // whether we draw a picture for it
// A widget's picture as a PNG file (false when it is not shown).
bool save_picture(GtkWidget* widget, const std::string& png);
// What a test looks at: each time a window (or a dialog) waits for the user, once it is laid out,
// with the runtime window it shows (null for dialogs) and its kind ("window-PROC", "message",
// "output", "preview", "progress-PROC").
using Inspector = std::function<void(GtkWidget* window, const Window* runtime, const std::string& kind)>;
void set_inspector(Inspector inspector);
// The texts a window shows (title first), for screenshots' companion files.
std::vector<std::string> widget_texts(GtkWidget* window);
// A window's place on the screen and its size (the place only on X11: other displays do not tell
// a window where it is, nor let it move itself); moving it there.
Geometry on_screen(GtkWidget* window);
void move_to(GtkWidget* window, int x, int y);
void resize_to(GtkWidget* window, int width, int height);
// A click on a button that can be clicked (visible and sensitive), delivered at once.
void press_button(GtkWidget* button);

}  // namespace dara::window::desktop
