/*
 * Keeps the controls of a window, their screen values and their bound variables in step, and runs
 * the window's event loop. Control n, counted from 1, has its fixed description in resource_ and
 * its changing State in states_, both at index n - 1. A user action checks the control with
 * usable(), changes the screen value and selection, copies the value out with update() and returns
 * the resulting event. accept() takes events from the posted queue, the timer or the backend, and
 * returns false unless open() has run. The list of open windows and the name kept at the script's
 * end are shared between windows, each behind its own mutex.
 */
#include "platform/window/window.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/window/backend.h"
#include "platform/window/codes.h"
#include "platform/window/input.h"

namespace dara::window {
namespace {

// A radio takes part through its option and a tab through its sheet, so update(), display() and
// reset() skip them even if they carry a binding. A kind not listed here counts as bindable.
bool is_bindable(ControlKind k) {
  switch (k) {
    case ControlKind::Prompt:
    case ControlKind::Button:
    case ControlKind::Radio:
    case ControlKind::Tab:
    case ControlKind::Group:
    case ControlKind::Line:
    case ControlKind::Box:
      return false;
    default:
      return true;
  }
}

bool has_items(ControlKind k) { return k == ControlKind::DropList || k == ControlKind::Combo || k == ControlKind::List; }

// Two values show the same thing: numbers by number, texts without trailing blanks.
bool same_value(const Value& a, const Value& b) {
  // Only a pair of numbers is compared this way; a number against a text falls through and is
  // compared by its text form.
  if (a.is_number() && b.is_number()) return a.to_number() == b.to_number();
  return rt::clip(a.to_text()) == rt::clip(b.to_text());
}

bool same_text(std::string_view a, std::string_view b) { return rt::equal_nocase(a, b); }

// Guards g_script_end, which accept() fills and take_script_end() empties.
std::mutex g_script_end_mutex;
std::string g_script_end;

// The windows open, in the order they opened.
std::mutex g_open_mutex;
// The pointers are not owned. open() adds a window and close() takes it out; the destructor closes
// a window still open, and windows cannot be copied or moved, so an entry stays valid while it is
// listed.
std::vector<const Window*> g_open;

}  // namespace

std::string take_script_end() {
  std::lock_guard lock(g_script_end_mutex);
  // The exchange empties the name as it returns it, so a second call gives "" until another window
  // records one.
  return std::exchange(g_script_end, {});
}

std::string top_window_title() {
  std::lock_guard lock(g_open_mutex);
  // The title is copied while the lock is held, so the result stays valid after the window has
  // closed.
  return g_open.empty() ? std::string() : g_open.back()->title();
}

std::string_view event_name(Event event) {
  switch (event) {
    case Event::None: return "none";
    case Event::OpenWindow: return "open window";
    case Event::CloseWindow: return "close window";
    case Event::Accepted: return "accepted";
    case Event::NewSelection: return "new selection";
    case Event::Selected: return "selected";
    case Event::Rejected: return "rejected";
    case Event::AlertKey: return "alert key";
    case Event::Timer: return "timer";
    case Event::Completed: return "completed";
    case Event::Command: return "command";
    case Event::Sized: return "sized";
  }
  // The switch has no default, which lets a compiler warn about an event added without a name; a
  // value outside the enum ends here.
  return "?";
}

// timer_ reads the member resource_, because the parameter has been moved from by then. This
// relies on resource_ being declared before timer_ in the class.
Window::Window(WindowResource resource, std::string procedure)
    : resource_(std::move(resource)), procedure_(std::move(procedure)), timer_(resource_.timer) {
  // Must come before the loop: state(n) indexes this vector.
  states_.resize(resource_.controls.size());
  for (int n = 1; n <= count(); ++n) {
    const Control& c = control(n);
    State& s = state(n);
    s.hidden = c.flags.hidden;
    s.disabled = c.flags.disabled;
    s.text = c.text;
    // The screen value is still the default one, so the selection found here is provisional; it is
    // matched again when a value arrives.
    if (has_items(c.kind)) set_items(n, c.items);
    // display() skips an unbound check box, so its starting value has to be given here.
    if (c.kind == ControlKind::Check) s.screen = c.unchecked;
    // Converts the design's units to pixels, with different scales across and down: 4, 8, 200, 80
    // becomes 6, 13, 300, 130. A control with no declared place keeps the zero Geometry.
    if (c.at.declared()) s.place = {dialog_x(c.at.x), dialog_y(c.at.y), dialog_x(c.at.width), dialog_y(c.at.height)};
  }
}

Size Window::design_size() const { return {dialog_x(resource_.width), dialog_y(resource_.height)}; }

Size Window::size() const {
  // Geometry comes first because size_ may still hold a resize made before the window was placed.
  if (geometry_) return {geometry_->width, geometry_->height};
  if (size_) return *size_;
  return design_size();
}

bool Window::designed() const {
  for (const Control& c : resource_.controls)
    if (c.at.declared()) return true;
  return false;
}

Window::~Window() {
  // Also covers a window left by an exception: the backend is told, and g_open gives up the
  // pointer before the object is gone.
  if (open_) close();
}

void Window::open() {
  if (open_) return;
  // Filled before window_opened(), so the backend meets controls that already show their
  // variables. open_ is still false here, so if a binding throws, the window stays closed and
  // unlisted.
  display();
  open_ = true;
  {
    // The lock is held for the list alone. The mutex is not recursive, so a backend that asked for
    // top_window_title() from window_opened() would deadlock if it were still held.
    std::lock_guard lock(g_open_mutex);
    g_open.push_back(this);
  }
  // A window opened again gets a new OpenWindow event. current_ has to be cleared too: it may hold
  // the CloseWindow that ended the last round, and accept() would then close the window at once.
  // Events posted before open() stay queued and follow OpenWindow.
  open_event_sent_ = false;
  current_ = {};
  trace::emit("window.open", {{"procedure", trace::text(procedure_)}, {"title", trace::text(resource_.title)}});
  backend().window_opened(*this);
}

void Window::close() {
  if (!open_) return;
  // Cleared first, so a close() made from within window_closed() returns at once.
  open_ = false;
  {
    std::lock_guard lock(g_open_mutex);
    g_open.erase(std::remove(g_open.begin(), g_open.end(), this), g_open.end());
  }
  backend().window_closed(*this);
  trace::emit("window.close", {{"procedure", trace::text(procedure_)}, {"title", trace::text(resource_.title)}});
}

int Window::find(std::string_view equate) const { return resource_.find(equate); }

int Window::number(std::string_view equate) const {
  int n = find(equate);
  if (n == 0)
    throw std::out_of_range("no control " + std::string(equate) + " in the window \"" + resource_.title + "\"");
  return n;
}

const Control& Window::control(int n) const {
  check_range(n, n);
  // Numbers run from 1 and the vector from 0: control 1 is at index 0.
  return resource_.controls[n - 1];
}

Window::State& Window::state(int n) {
  check_range(n, n);
  return states_[n - 1];
}

const Window::State& Window::state(int n) const {
  check_range(n, n);
  return states_[n - 1];
}

// Accepts 1 <= first <= last <= count(). With 13 controls, 12..14 is refused because of its end,
// and a window without controls refuses any number.
void Window::check_range(int first, int last) const {
  if (first < 1 || last < first || last > count())
    throw std::out_of_range("control " + std::to_string(first) + (last != first ? ".." + std::to_string(last) : "") +
                            " is not in the window \"" + resource_.title + "\" (" + std::to_string(count()) +
                            " controls)");
}

// ---- screen and variables ----

Value Window::screen(int n) const { return state(n).screen; }

void Window::set_screen(int n, Value value) {
  // The variable and synced are left alone, so an unforced reset() keeps this value for as long as
  // the variable does not change.
  state(n).screen = std::move(value);
  match_selection(n);
}

void Window::update() {
  for (int n = 1; n <= count(); ++n) update(n);
}

void Window::update(int n) {
  const Control& c = control(n);
  if (!c.binding.bound() || !is_bindable(c.kind)) return;
  State& s = state(n);
  c.binding.set(s.screen);
  // Reads the variable back, since it may have taken the value altered: one that holds three
  // characters makes "abc" of "abcdef". Storing the screen value instead would make the next
  // reset() see a change the program never made.
  s.synced = c.binding.get();
}

void Window::display() {
  for (int n = 1; n <= count(); ++n) display(n);
}

void Window::display(int n) {
  const Control& c = control(n);
  if (!c.binding.bound() || !is_bindable(c.kind)) return;
  State& s = state(n);
  s.screen = c.binding.get();
  s.synced = s.screen;
  // For an entry this is a refused text, which now gives way to the variable's value. A list box
  // keeps it, because there it holds the keys for the locator.
  if (c.kind != ControlKind::List) s.typed.clear();
  match_selection(n);
}

void Window::reset(bool force) {
  for (int n = 1; n <= count(); ++n) {
    const Control& c = control(n);
    if (!c.binding.bound() || !is_bindable(c.kind)) continue;
    // The variable is compared with synced, not with the screen. With screen 1, synced 0 and
    // variable 0 the pending 1 survives; once the variable becomes 2, the screen is overwritten
    // with 2.
    if (force || !(c.binding.get() == state(n).synced)) display(n);
  }
}

// The selection of a list, option or sheet follows its screen value.
void Window::match_selection(int n) {
  const Control& c = control(n);
  State& s = state(n);
  // The search stops at the first match, so of two items with the same value the earlier one is
  // selected. With no match the selection is 0.
  if (has_items(c.kind)) {
    s.selected = 0;
    for (size_t i = 0; i < s.items.size() && s.selected == 0; ++i)
      if (same_value(s.items[i].value, s.screen)) s.selected = static_cast<int>(i + 1);
  } else if (c.kind == ControlKind::Option) {
    s.selected = 0;
    auto radios = members(n);
    for (size_t i = 0; i < radios.size() && s.selected == 0; ++i) {
      // A radio without a value of its own stands for its text. set_selected_item() follows the
      // same rule; if the two differed, a radio just chosen would not be found again.
      const Control& r = control(radios[i]);
      if (same_value(r.value.is_null() ? Value(r.text) : r.value, s.screen)) s.selected = static_cast<int>(i + 1);
    }
  } else if (c.kind == ControlKind::Sheet) {
    // The screen value of a sheet is its tab number. With two tabs, 0 and 3 both show tab 1, while
    // the screen value itself is left as it was; a sheet without tabs gets 0.
    int tabs = static_cast<int>(members(n).size());
    int64_t t = s.screen.to_int();
    s.selected = t >= 1 && t <= tabs ? static_cast<int>(t) : (tabs > 0 ? 1 : 0);
  }
}

// ---- states ----

std::string Window::label(int n) const {
  const Control& c = control(n);
  // Prompts often have no equate, so their text names them in the trace.
  return c.equate.empty() ? c.text : c.equate;
}

void Window::trace_control(int n, std::string_view change) const {
  // Returns before the label and the other strings are built, which keeps state changes cheap when
  // tracing is off.
  if (!trace::enabled()) return;
  trace::emit("control", {{"procedure", trace::text(procedure_)},
                          {"control", trace::text(label(n))},
                          {"number", n},
                          {"change", std::string(change)}});
}

void Window::set_hidden(int n, bool on) {
  State& s = state(n);
  // Setting a state the control already has leaves no trace: on visible controls, hide(1, 3) and
  // then hide(2) give three events, not four.
  if (s.hidden == on) return;
  s.hidden = on;
  trace_control(n, on ? "hide" : "unhide");
}

void Window::set_disabled(int n, bool on) {
  State& s = state(n);
  if (s.disabled == on) return;
  s.disabled = on;
  trace_control(n, on ? "disable" : "enable");
}

void Window::hide(int first, int last) {
  // Replaced before check_range(), which would refuse 0 as an end that lies before the start. The
  // whole range is checked before the loop, so a bad range changes no control.
  if (last == 0) last = first;
  check_range(first, last);
  for (int n = first; n <= last; ++n) set_hidden(n, true);
}

void Window::unhide(int first, int last) {
  if (last == 0) last = first;
  check_range(first, last);
  for (int n = first; n <= last; ++n) set_hidden(n, false);
}

void Window::hide(std::string_view first, std::string_view last) {
  // Both equates are looked up before the numbered version runs, so an unknown one throws with no
  // control changed.
  hide(number(first), last.empty() ? 0 : number(last));
}

void Window::unhide(std::string_view first, std::string_view last) {
  unhide(number(first), last.empty() ? 0 : number(last));
}

void Window::disable(int first, int last) {
  if (last == 0) last = first;
  check_range(first, last);
  for (int n = first; n <= last; ++n) set_disabled(n, true);
}

void Window::enable(int first, int last) {
  if (last == 0) last = first;
  check_range(first, last);
  for (int n = first; n <= last; ++n) set_disabled(n, false);
}

bool Window::hidden(int n) const { return state(n).hidden; }
bool Window::disabled(int n) const { return state(n).disabled; }

void Window::select(int n) {
  check_range(n, n);
  // Moves the focus without asking usable() and without raising an event. Selecting the same
  // control again is traced again.
  focus_ = n;
  trace_control(n, "select");
}

// ---- properties ----

std::string Window::text(int n) const { return state(n).text; }
// Into the room of the text before: a progress line is set on every record.
void Window::set_text(int n, std::string_view text) { state(n).text.assign(text); }

std::vector<std::string> Window::items(int n) const {
  std::vector<std::string> out;
  const Control& c = control(n);
  if (has_items(c.kind)) {
    for (const auto& item : state(n).items) out.push_back(item.text);
  } else {
    // Radios and tabs are read from their states, so a text changed with set_text() shows up here.
    // For kinds without members the result is empty.
    for (int m : members(n)) out.push_back(state(m).text);
  }
  return out;
}

void Window::set_items(int n, std::string_view items) {
  State& s = state(n);
  s.items.clear();
  // Without this test an empty string would pass once through the loop and leave one empty item.
  if (!items.empty()) {
    size_t pos = 0;
    // The "<=" keeps an empty last part: "A|" gives "A" and "". After the last part pos is
    // items.size() + 1, which ends the loop.
    while (pos <= items.size()) {
      size_t bar = items.find('|', pos);
      if (bar == std::string_view::npos) bar = items.size();
      std::string_view part = items.substr(pos, bar - pos);
      pos = bar + 1;
      // "Uno|#1|Dos|#2" makes two items, with the values "1" and "2". A "#" part at the very start
      // has no item before it and becomes an item itself.
      if (!part.empty() && part[0] == '#' && !s.items.empty())
        s.items.back().value = Value(part.substr(1));  // "Text|#value": the previous item's value
      else
        s.items.push_back({std::string(part), Value(part)});
    }
  }
  // The screen value is kept and looked for among the new items; if it is no longer there, the
  // selection drops to 0.
  match_selection(n);
}

void Window::set_items(int n, const std::vector<std::string>& items) {
  State& s = state(n);
  s.items.clear();
  // Each string is one row as it stands. '|' and '#' have no meaning here, so rows may hold column
  // bars.
  for (const auto& item : items) s.items.push_back({item, Value(item)});
  match_selection(n);
}

void Window::set_items(int n, const std::vector<std::pair<std::string, Value>>& items) {
  State& s = state(n);
  s.items.clear();
  for (const auto& [text, value] : items) s.items.push_back({text, value});
  match_selection(n);
}

int Window::selected_item(int n) const { return state(n).selected; }

const std::string& Window::typed_text(int n) const { return state(n).typed; }

void Window::set_selected_item(int n, int item) {
  const Control& c = control(n);
  State& s = state(n);
  if (has_items(c.kind)) {
    // A number out of range clears the selection of a list but leaves its screen value; for an
    // option or a sheet it is ignored. In no case is the variable touched: that takes an update().
    if (item < 1 || item > static_cast<int>(s.items.size())) {
      s.selected = 0;
      return;
    }
    s.selected = item;
    s.screen = s.items[item - 1].value;
  } else if (c.kind == ControlKind::Option) {
    auto radios = members(n);
    if (item < 1 || item > static_cast<int>(radios.size())) return;
    const Control& r = control(radios[item - 1]);
    s.screen = r.value.is_null() ? Value(r.text) : r.value;
    s.selected = item;
  } else if (c.kind == ControlKind::Sheet) {
    auto tabs = members(n);
    if (item < 1 || item > static_cast<int>(tabs.size())) return;
    s.screen = Value(item);
    s.selected = item;
  }
}

int Window::owner(int n) const {
  ControlKind member = control(n).kind;
  ControlKind wanted = member == ControlKind::Radio ? ControlKind::Option : ControlKind::Sheet;
  // A member is tied to its group by order alone: the nearest option or sheet before it. members()
  // walks the other way by the same rule, so reordering controls can move a radio to another
  // group.
  for (int m = n - 1; m >= 1; --m)
    if (control(m).kind == wanted) return m;
  return 0;
}

std::vector<int> Window::members(int n) const {
  std::vector<int> out;
  ControlKind kind = control(n).kind;
  // Box serves as the mark for a kind that has no members.
  ControlKind member = kind == ControlKind::Option ? ControlKind::Radio
                       : kind == ControlKind::Sheet ? ControlKind::Tab
                                                    : ControlKind::Box;
  if (member == ControlKind::Box) return out;
  for (int m = n + 1; m <= count(); ++m) {
    // Only a group of the same kind ends the search. Other controls in between are passed over, so
    // a sheet still finds its later tabs after the entries and options placed between them.
    if (control(m).kind == kind) break;  // the next group starts
    if (control(m).kind == member) out.push_back(m);
  }
  return out;
}

// ---- events ----

void Window::post(Event event, int control, int key) {
  WindowEvent e;
  e.kind = event;
  e.control = control;
  e.key = key;
  posted_.push_back(std::move(e));
}

bool Window::accept() {
  if (!open_) return false;
  // The close happens on the accept() after the one that delivered CloseWindow, which gives the
  // program one pass of its loop to call cycle().
  if (current_.kind == Event::CloseWindow && !cycled_) {
    close();
    return false;
  }
  // A cycle() lasts for one pass, so one made for an earlier event cannot hold off a later close.
  cycled_ = false;
  if (!open_event_sent_) {
    open_event_sent_ = true;
    current_ = {Event::OpenWindow};
    return true;
  }
  if (!posted_.empty()) {
    current_ = std::move(posted_.front());
    posted_.pop_front();
    return true;
  }
  // While a timer runs next_event() is not reached, so a timed window leaves the script's lines
  // for the window after it.
  if (timer_ > 0) {
    current_ = backend().timer_event(*this);
    return true;
  }
  current_ = backend().next_event(*this);
  // Records the window that was waiting when the script ran out. Windows beneath it meet the same
  // end as they get their turn, but find a name already set and do not replace it.
  if (current_.script_ended && closes_after_script_end_ == 0) {
    std::lock_guard lock(g_script_end_mutex);
    if (g_script_end.empty()) g_script_end = window_name(*this);
  }
  // The first forced close brings the count to 1 and may still be cycled; the second throws.
  // Without this, a window that cycles each close would loop forever.
  if (current_.script_ended && ++closes_after_script_end_ > 1)
    throw ScriptError("the script ended while the window \"" + rt::cp1252_to_utf8(resource_.title) + "\" (" +
                      rt::cp1252_to_utf8(procedure_) + ") refused to close");
  return true;
}

// ---- the user's actions ----

void Window::usable(int n) const {
  const Control& c = control(n);
  std::string name = c.equate.empty() ? "control " + std::to_string(n) : c.equate;
  if (hidden(n)) throw InputError(name + " is hidden");
  if (disabled(n)) throw InputError(name + " is disabled");
}

WindowEvent Window::type_into(int n, std::string_view typed) {
  const Control& c = control(n);
  // Keys typed into a list box go to its locator: the window reads them (typed_text()) and moves
  // the selection; the list's items and selection stay the window's to change.
  if (c.kind == ControlKind::List) {
    usable(n);
    focus_ = n;
    // Replaces the keys typed before. The screen value, the selection and the variable stay as
    // they are; the window decides what to do on NewSelection.
    state(n).typed = std::string(typed);
    return {Event::NewSelection, n, 0};
  }
  switch (c.kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::Check:
      break;
    default:
      throw InputError("cannot type into " + c.equate + ", a " + std::string(kind_name(c.kind)) +
                       (has_items(c.kind) || c.kind == ControlKind::Option || c.kind == ControlKind::Sheet
                            ? " (use choose)"
                            : c.kind == ControlKind::Button ? " (use accept)" : ""));
  }
  usable(n);
  // Applies to typing alone; press() can still leave a read-only entry.
  if (c.flags.read_only) throw InputError(c.equate + " is read-only");
  State& s = state(n);
  focus_ = n;
  if (c.kind == ControlKind::Check) {
    std::string v = rt::clip(typed);
    if (v != "1" && v != "0") throw InputError("the check box " + c.equate + " takes 1 or 0, not \"" + v + "\"");
    // Stores the control's own checked or unchecked value, which need not be 1 or 0.
    s.screen = v == "1" ? c.checked : c.unchecked;
    update(n);
    return {Event::Accepted, n, MouseLeft};
  }
  std::optional<Value> value = read_typed(c.picture, typed);
  if (!value) {
    // The refused text is kept to be shown, while the screen value and the variable keep the last
    // value that was accepted.
    s.typed = std::string(typed);
    return {Event::Rejected, n, KeyEnter};
  }
  s.typed.clear();
  s.screen = std::move(*value);
  // A combo may take a text that is not among its items: the value is accepted and the selection
  // becomes 0.
  match_selection(n);
  update(n);
  return {Event::Accepted, n, KeyEnter};
}

WindowEvent Window::press(int n) {
  const Control& c = control(n);
  switch (c.kind) {
    case ControlKind::Button:
      usable(n);
      focus_ = n;
      return {Event::Accepted, n, MouseLeft};
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::DropList:
    case ControlKind::List:
      usable(n);
      focus_ = n;
      // Takes over whatever the screen holds, including a value put there by set_screen().
      update(n);
      return {Event::Accepted, n, KeyTab};
    case ControlKind::Check:
      // Leaving a check box accepts it as it stands; the script sets its state with `set`.
      usable(n);
      focus_ = n;
      update(n);
      return {Event::Accepted, n, KeyTab};
    case ControlKind::Radio:
    case ControlKind::Tab: {
      int group = owner(n);
      if (group == 0) throw InputError(c.equate + " belongs to no " + (c.kind == ControlKind::Radio ? "option group" : "sheet"));
      // The event names the group, not the radio or tab: pressing the second radio of option 6
      // gives Accepted on control 6.
      return choose_member(group, n);
    }
    default:
      throw InputError("cannot press " + c.equate + ", a " + std::string(kind_name(c.kind)));
  }
}

namespace {

// A list row's first column that is not a number (its columns are separated by " | "), blanks
// around it removed: the label of a row that shows a priority before it.
std::string first_text_column(std::string_view row) {
  size_t pos = 0;
  while (pos <= row.size()) {
    size_t bar = row.find(" | ", pos);
    if (bar == std::string_view::npos) bar = row.size();
    std::string_view part = row.substr(pos, bar - pos);
    size_t start = part.find_first_not_of(' ');
    std::string column = start == std::string_view::npos ? std::string() : rt::clip(part.substr(start));
    // Judged by characters alone, so "1.5" and "-" both count as numbers. An empty column does
    // not, and ends the search with "".
    bool number = !column.empty() && column.find_first_not_of("0123456789-.,") == std::string::npos;
    if (!number) return column;
    // Steps over the three characters of " | ". After the last column bar is row.size(), so pos
    // passes the end and the loop stops: a row of nothing but numbers gives "".
    pos = bar + 3;
  }
  return {};
}

}  // namespace

WindowEvent Window::choose(int n, std::string_view item) {
  const Control& c = control(n);
  if (has_items(c.kind)) {
    usable(n);
    State& s = state(n);
    // Passes go from strict to loose: exact text, text in any letter case, then for list boxes the
    // first text column and last the row's own value. Each pass covers all rows before the next
    // begins, so an exact match far down beats a looser one above it. Within a pass the first row
    // wins.
    int found = 0;
    for (size_t i = 0; i < s.items.size() && found == 0; ++i)
      if (s.items[i].text == item) found = static_cast<int>(i + 1);
    for (size_t i = 0; i < s.items.size() && found == 0; ++i)
      if (same_text(s.items[i].text, item)) found = static_cast<int>(i + 1);
    for (size_t i = 0; i < s.items.size() && found == 0 && c.kind == ControlKind::List; ++i)
      if (same_text(first_text_column(s.items[i].text), item)) found = static_cast<int>(i + 1);
    // A list row that carries a value of its own (a code) is also chosen by it.
    for (size_t i = 0; i < s.items.size() && found == 0 && c.kind == ControlKind::List; ++i)
      if (s.items[i].value.to_text() != s.items[i].text && same_text(s.items[i].value.to_text(), item))
        found = static_cast<int>(i + 1);
    if (found == 0) throw InputError("no item \"" + rt::cp1252_to_utf8(item) + "\" in " + c.equate);
    focus_ = n;
    s.selected = found;
    // The screen gets the row's value, which may differ from the text the user chose it by.
    s.screen = s.items[found - 1].value;
    update(n);
    return {Event::Accepted, n, MouseLeft};
  }
  if (c.kind == ControlKind::Option || c.kind == ControlKind::Sheet) {
    for (int m : members(n))
      if (same_text(state(m).text, item)) return choose_member(n, m);
    throw InputError("no " + std::string(c.kind == ControlKind::Option ? "radio button" : "tab") + " \"" +
                     rt::cp1252_to_utf8(item) + "\" in " + c.equate);
  }
  throw InputError("cannot choose in " + c.equate + ", a " + std::string(kind_name(c.kind)));
}

WindowEvent Window::activate(int n, int item) {
  const Control& c = control(n);
  if (c.kind != ControlKind::List) throw InputError("cannot double-click " + c.equate + ", a " + std::string(kind_name(c.kind)));
  usable(n);
  State& s = state(n);
  // The row is given by number, so rows with equal texts can be told apart, which choose() cannot
  // do.
  if (item < 1 || item > static_cast<int>(s.items.size()))
    throw InputError(c.equate + " has no row " + std::to_string(item));
  focus_ = n;
  s.selected = item;
  s.screen = s.items[static_cast<size_t>(item - 1)].value;
  update(n);
  return {Event::Accepted, n, MouseLeft2};
}

WindowEvent Window::resize(int width, int height) {
  auto within = [](int wanted, int least, int most) {
    // The minimum is applied last and so wins over a smaller maximum, and no side falls below 1.
    // With limits of 315 by 163 and 400 by 300, a wish for 900 by 100 becomes 400 by 163.
    if (most > 0) wanted = std::min(wanted, most);
    return std::max({wanted, least, 1});
  };
  Size now{within(width, limits_.minimum.width, limits_.maximum.width),
           within(height, limits_.minimum.height, limits_.maximum.height)};
  if (geometry_) {
    // Only the size changes; a placed window keeps its x and y.
    geometry_->width = now.width;
    geometry_->height = now.height;
  } else {
    size_ = now;
  }
  trace::emit("window.resize", {{"procedure", trace::text(procedure_)}, {"width", now.width}, {"height", now.height}});
  return {Event::Sized};
}

WindowEvent Window::choose_member(int group, int member) {
  // Both must be usable: a visible radio in a disabled option cannot be chosen.
  usable(group);
  usable(member);
  auto all = members(group);
  int index = 0;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == member) index = static_cast<int>(i + 1);
  // Changes the screen and the selection only; the update() below carries the value to the
  // variable before the event is returned.
  set_selected_item(group, index);
  // The focus goes to the radio or tab itself, although the event names its group.
  focus_ = member;
  update(group);
  if (control(group).kind == ControlKind::Sheet) return {Event::NewSelection, group, MouseLeft};
  return {Event::Accepted, group, MouseLeft};
}

}  // namespace dara::window
