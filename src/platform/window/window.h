#pragma once
// An open window: its controls' screen values and states, its events and its event loop.
//
// Each control has a screen value apart from the variable it is bound to: update() copies screen
// to variables, display() variables to screen, reset() the controls whose variables changed (all
// when forced). What the user does (the backend calls type_into, press and choose) changes the
// screen and, for the control the user leaves, its variable, then raises an event.
//
// Everything observable goes to the trace: "window.open" and "window.close" (procedure, title),
// "control" for each change of a control's hidden or disabled state and each select (procedure,
// control, number, change).
#include <deque>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/window/resource.h"
#include "platform/window/script.h"

namespace dara::window {

enum class Event {
  None,
  OpenWindow,    // the first event of every window
  CloseWindow,   // the window is asked to close; it closes unless the event is cycled
  Accepted,      // a control was accepted: typed into and left, pressed, chosen
  NewSelection,  // a sheet changed tab
  Selected,      // a control got the focus
  Rejected,      // a typed value the control's picture refuses
  AlertKey,      // an alerted key was pressed (keycode())
  Timer,         // the window's timer ran out
  Completed,     // the window's work is done
  Command,       // a script line of a verb the window claimed (command())
  Sized,         // the window was resized (size())
};

std::string_view event_name(Event event);

struct WindowEvent {
  Event kind = Event::None;
  int control = 0;
  int key = 0;
  std::optional<ScriptLine> line;  // Command: the line
  bool script_ended = false;       // CloseWindow because the script ran out
};

// A user action the window does not allow (a hidden control, a button typed into).
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a window stands on the screen and its size, in pixels.
struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Geometry&) const = default;
};

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

// The sizes a resize keeps the window within; 0 is no limit.
struct SizeLimits {
  Size minimum, maximum;
  bool operator==(const SizeLimits&) const = default;
};

// The window that was waiting for the user when the script ran out, named as the script's errors
// name windows, since the last call; "" when none was. It closed as a person closes it, and the
// host fails the run: a script that ends too early is no complete run.
std::string take_script_end();

// The title of the window opened last of those still open (Windows-1252); "" when none is.
std::string top_window_title();

class Window {
 public:
  Window(WindowResource resource, std::string procedure);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void open();   // variables shown on screen; traced
  void close();  // traced
  bool is_open() const { return open_; }
  const std::string& title() const { return resource_.title; }
  const std::string& procedure() const { return procedure_; }
  const WindowResource& resource() const { return resource_; }
  int count() const { return static_cast<int>(resource_.controls.size()); }

  int find(std::string_view equate) const;    // 0 when no control has that equate
  int number(std::string_view equate) const;  // throws std::out_of_range when none has it
  const Control& control(int n) const;

  // Screen values and variables.
  Value screen(int n) const;
  void set_screen(int n, Value value);
  void update();
  void update(int n);
  void display();
  void display(int n);
  void reset(bool force = false);

  // Control states; a range is first..last (last 0: first alone).
  void hide(int first, int last = 0);
  void unhide(int first, int last = 0);
  // The same by equates (std::out_of_range for an equate the window has not).
  void hide(std::string_view first, std::string_view last = {});
  void unhide(std::string_view first, std::string_view last = {});
  void disable(int first, int last = 0);
  void enable(int first, int last = 0);
  bool hidden(int n) const;
  bool disabled(int n) const;
  void select(int n);
  int focus() const { return focus_; }

  // Properties.
  std::string text(int n) const;
  void set_text(int n, std::string_view text);
  std::vector<std::string> items(int n) const;  // drop lists and lists: items; options: radios; sheets: tabs
  void set_items(int n, std::string_view items);  // "A|B|C"
  void set_items(int n, const std::vector<std::string>& items);
  // Rows with values of their own: a script chooses such a row by its text or by its value.
  void set_items(int n, const std::vector<std::pair<std::string, Value>>& items);
  int selected_item(int n) const;  // from 1; 0 when none
  // The keys last typed into list box `n` (`set ?LIST TEXT`), which come as a NewSelection event
  // for the window's locator; "" when none were. For an entry, the text last typed that its
  // picture refused: the entry shows it, not its value, until it is typed into again or the
  // program displays its variable, so the person sees what was refused.
  const std::string& typed_text(int n) const;
  void set_selected_item(int n, int item);
  // Where the window is: none until the program places it. The desktop shows it there, and puts
  // back here what a person makes of it by moving or resizing it (at the latest as it closes).
  const std::optional<Geometry>& geometry() const { return geometry_; }
  void place(const Geometry& geometry) { geometry_ = geometry; }
  // The window's size: its geometry's once placed, else the size it was last resized to, else its
  // design size (pixels; 0 by 0 when the resource declares none).
  Size size() const;
  Size design_size() const;
  void set_size_limits(const SizeLimits& limits) { limits_ = limits; }
  const SizeLimits& size_limits() const { return limits_; }
  // Where control `n` stands in the window, in pixels from its top left corner: its design place
  // until a resizer moves it; 0 by 0 for a control the design does not place.
  const Geometry& place_of(int n) const { return state(n).place; }
  void set_place(int n, const Geometry& place) { state(n).place = place; }
  // Whether the design places the window's controls (then a backend shows them there).
  bool designed() const;
  void set_timer(int hundredths) { timer_ = hundredths; }
  int timer() const { return timer_; }

  // Alert keys: pressing one raises AlertKey.
  void alert(int key) { alerts_.insert(key); }
  void remove_alert(int key) { alerts_.erase(key); }
  bool alerted(int key) const { return alerts_.count(key) != 0; }

  // Script verbs other than the window verbs that this window's loop takes, as Command events.
  void claim(Verb verb) { claimed_.insert(verb); }
  bool claims(Verb verb) const { return claimed_.count(verb) != 0; }

  // The event loop. accept() waits for the next event: the window's first is OpenWindow, then
  // posted events, then Timer while a timer runs, then what the backend delivers. It returns false
  // once the window has closed: after a CloseWindow event that was not cycled.
  bool accept();
  void cycle() { cycled_ = true; }
  void post(Event event, int control = 0, int key = 0);
  Event event() const { return current_.kind; }
  int field() const { return current_.control; }
  int accepted() const { return current_.kind == Event::Accepted ? current_.control : 0; }
  int keycode() const { return current_.key; }
  const ScriptLine* command() const { return current_.line ? &*current_.line : nullptr; }

  // What the user does. Each returns the event it raises; InputError when the user cannot do it.
  WindowEvent type_into(int n, std::string_view typed);  // an entry, spin, combo; a check box takes 1 or 0
  WindowEvent press(int n);   // a button; an entry or check box left; a radio or tab chosen
  WindowEvent choose(int n, std::string_view item);  // an item of a list, a radio of an option, a tab of a sheet
  // Row `item` (from 1) of list `n` double-clicked: chosen, then Accepted with MouseLeft2.
  WindowEvent activate(int n, int item);
  // The window resized to `width` by `height` pixels (kept within its limits): Sized. Traced as
  // "window.resize" (procedure, width, height).
  WindowEvent resize(int width, int height);

 private:
  struct Item {
    std::string text;
    Value value;
  };
  struct State {
    Value screen;
    Value synced;  // the variable's value when screen and variable last agreed
    bool hidden = false;
    bool disabled = false;
    std::string text;
    std::vector<Item> items;
    int selected = 0;
    std::string typed;  // a list box: the keys last typed into it, for its locator
    Geometry place;     // where it stands, in pixels
  };

  State& state(int n);
  const State& state(int n) const;
  void check_range(int first, int last) const;
  void set_hidden(int n, bool on);
  void set_disabled(int n, bool on);
  void trace_control(int n, std::string_view change) const;
  std::string label(int n) const;
  std::vector<int> members(int n) const;  // radios of an option, tabs of a sheet
  int owner(int n) const;                 // the option of a radio, the sheet of a tab
  void match_selection(int n);
  void usable(int n) const;
  WindowEvent choose_member(int owner, int member);

  WindowResource resource_;
  std::string procedure_;
  std::vector<State> states_;
  bool open_ = false;
  bool open_event_sent_ = false;
  int focus_ = 0;
  int timer_ = 0;
  std::optional<Geometry> geometry_;
  std::optional<Size> size_;  // the last resize of a window not placed
  SizeLimits limits_;
  std::set<int> alerts_;
  std::set<Verb> claimed_;
  std::deque<WindowEvent> posted_;
  WindowEvent current_;
  bool cycled_ = false;
  int closes_after_script_end_ = 0;
};

}  // namespace dara::window
