// Every window of every exported procedure on a 1366 by 768 screen (the test runs under Xvfb at
// that size): launch windows in each of their modes and tabs, the lists their "..." buttons open,
// the multi-select, the calendar, the output dialog, the progress window, the preview and a
// message box. What each shows is judged from GTK's own allocations: the window lies on the
// screen, no two visible controls overlap, every label, button and entry shows its whole text, no
// month view stands inline in a launch window, and every list has its column headings.
//
// With DARA4_LAYOUT_SHOTS=DIR set, each window is saved there as a picture (in its largest mode),
// as docs/screenshots holds them (scripts/screenshots).
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "host/host.h"
#include "host/host_testing.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/window/desktop/desktop.h"
#include "platform/window/desktop/gtk_backend.h"

namespace dara::window::desktop {
namespace {

namespace fs = std::filesystem;

struct Box {
  int x = 0, y = 0, width = 0, height = 0;
  bool overlaps(const Box& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
};

// The controls a person sees: labels, buttons, entries, drop lists, check boxes, progress bars,
// calendars and lists (a list as its scrolled box: its rows scroll within it).
bool is_control(GtkWidget* w) {
  return GTK_IS_LABEL(w) || GTK_IS_BUTTON(w) || GTK_IS_CHECK_BUTTON(w) || GTK_IS_ENTRY(w) || GTK_IS_SPIN_BUTTON(w) ||
         GTK_IS_DROP_DOWN(w) || GTK_IS_PROGRESS_BAR(w) || GTK_IS_CALENDAR(w) || GTK_IS_SCROLLED_WINDOW(w);
}

void controls_in(GtkWidget* w, std::vector<GtkWidget*>& out) {
  if (!gtk_widget_get_mapped(w) || gtk_widget_get_width(w) <= 0) return;
  if (is_control(w)) {
    out.push_back(w);
    return;
  }
  for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c)) controls_in(c, out);
}

std::string text_of(GtkWidget* w) {
  if (GTK_IS_LABEL(w)) return gtk_label_get_text(GTK_LABEL(w));
  if (GTK_IS_BUTTON(w) && gtk_button_get_label(GTK_BUTTON(w))) return gtk_button_get_label(GTK_BUTTON(w));
  if (GTK_IS_EDITABLE(w)) return gtk_editable_get_text(GTK_EDITABLE(w));
  std::string inside;
  for (GtkWidget* c = gtk_widget_get_first_child(w); c && inside.empty(); c = gtk_widget_get_next_sibling(c))
    inside = text_of(c);
  return inside;
}

std::string name_of(GtkWidget* w) {
  std::string text = text_of(w);
  return std::string(G_OBJECT_TYPE_NAME(w)) + (text.empty() ? "" : " \"" + text + "\"");
}

// What is wrong with the window as it stands.
std::vector<std::string> faults_of(GtkWidget* win, const Window* runtime) {
  std::vector<std::string> faults;
  GdkDisplay* display = gtk_widget_get_display(win);
  GdkMonitor* monitor = gdk_display_get_monitor_at_surface(display, gtk_native_get_surface(GTK_NATIVE(win)));
  GdkRectangle screen{0, 0, 1366, 768};
  if (monitor) gdk_monitor_get_geometry(monitor, &screen);
  Geometry at = on_screen(win);
  if (at.x < screen.x || at.y < screen.y || at.x + at.width > screen.x + screen.width ||
      at.y + at.height > screen.y + screen.height)
    faults.push_back("off the " + std::to_string(screen.width) + "x" + std::to_string(screen.height) + " screen: " +
                     std::to_string(at.x) + "," + std::to_string(at.y) + " " + std::to_string(at.width) + "x" +
                     std::to_string(at.height));
  std::vector<GtkWidget*> controls;
  controls_in(win, controls);
  std::vector<Box> boxes;
  for (GtkWidget* c : controls) {
    graphene_rect_t r;
    if (!gtk_widget_compute_bounds(c, win, &r)) r = GRAPHENE_RECT_INIT(0, 0, 0, 0);
    boxes.push_back({static_cast<int>(r.origin.x), static_cast<int>(r.origin.y), static_cast<int>(r.size.width),
                     static_cast<int>(r.size.height)});
    // The width it was given (its border box and margins, as measuring counts them) against the
    // width its whole text asks for.
    int least = 0, natural = 0;
    gtk_widget_measure(c, GTK_ORIENTATION_HORIZONTAL, -1, &least, &natural, nullptr, nullptr);
    int given = boxes.back().width + gtk_widget_get_margin_start(c) + gtk_widget_get_margin_end(c);
    if (!GTK_IS_EDITABLE(c) && !GTK_IS_SCROLLED_WINDOW(c) && given < natural)
      faults.push_back(name_of(c) + " cut: " + std::to_string(given) + " of " + std::to_string(natural));
    if (GTK_IS_ENTRY(c) && !text_of(c).empty()) {
      // The entry's text within the room its text area has.
      GtkWidget* area = gtk_widget_get_first_child(c);
      while (area && !GTK_IS_TEXT(area)) area = gtk_widget_get_next_sibling(area);
      PangoLayout* layout = gtk_widget_create_pango_layout(c, text_of(c).c_str());
      int width = 0, height = 0;
      pango_layout_get_pixel_size(layout, &width, &height);
      g_object_unref(layout);
      if (area && width > gtk_widget_get_width(area))
        faults.push_back(name_of(c) + " cut: its text needs " + std::to_string(width) + " of " +
                         std::to_string(gtk_widget_get_width(area)));
    }
    if (GTK_IS_CALENDAR(c) && (!runtime || runtime->procedure() != "WAF55:O_CALENDAR"))
      faults.push_back("a month view inline");
    if (GTK_IS_SCROLLED_WINDOW(c)) {
      GtkWidget* list = gtk_scrolled_window_get_child(GTK_SCROLLED_WINDOW(c));
      if (list && GTK_IS_VIEWPORT(list)) list = gtk_viewport_get_child(GTK_VIEWPORT(list));
      if (list && GTK_IS_LIST_BOX(list)) {
        GtkWidget* headings = gtk_widget_get_prev_sibling(c);
        bool headed = headings && gtk_widget_get_mapped(headings) && std::string(gtk_widget_get_name(headings)) == "headings";
        bool named = false;
        for (GtkWidget* h = headed ? gtk_widget_get_first_child(headings) : nullptr; h; h = gtk_widget_get_next_sibling(h))
          named = named || !text_of(h).empty();
        if (!named) faults.push_back("a list without column headings");
      }
    }
  }
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j)
      if (boxes[i].overlaps(boxes[j])) faults.push_back(name_of(controls[i]) + " overlaps " + name_of(controls[j]));
  return faults;
}

// The script that shows a launch window in each of its modes: every check box ticked, every item
// of every drop list, every tab; then closed.
std::string modes_script(const Window& w) {
  std::string script;
  for (int n = 1; n <= w.count(); ++n) {
    const Control& c = w.control(n);
    if (c.equate.empty()) continue;
    if (c.kind == ControlKind::Check) script += "set " + c.equate + " 1\naccept " + c.equate + "\n";
  }
  for (int n = 1; n <= w.count(); ++n) {
    const Control& c = w.control(n);
    if (c.equate.empty()) continue;
    if (c.kind == ControlKind::DropList)
      for (const auto& item : w.items(n)) script += "choose " + c.equate + " " + item + "\n";
    if (c.kind == ControlKind::Sheet)
      for (const auto& tab : w.items(n)) script += "choose " + c.equate + " " + tab + "\n";
  }
  return script + "close\n";
}

// Each "..." of the window pressed and what it opens cancelled.
std::vector<std::string> lookups_of(const Window& w) {
  std::vector<std::string> out;
  for (int n = 1; n <= w.count(); ++n) {
    const Control& c = w.control(n);
    if (c.kind == ControlKind::Button && !c.equate.empty() && rt::clip(c.text).size() <= 3 && !w.hidden(n))
      out.push_back("accept " + c.equate + "\ncancel\n");
  }
  return out;
}

struct Seen {
  std::map<std::string, std::vector<std::string>> faults;  // by window kind
  std::set<std::string> states;                            // each window state judged once
  std::map<std::string, int> largest;                      // the area of the picture saved of each kind
  std::string first_kind;                                  // the run's first window
  std::string modes, lookups;                              // its scripts
  std::vector<std::string> each_lookup;
};

class EveryWindow : public host::testing::ProcedureTest {
 protected:
  int run_desktop(const std::string& procedure, const std::string& script) {
    host::RunOptions options;
    options.procedure = procedure;
    options.db = database().url();
    options.out = folder().string();
    options.backend = "desktop";
    options.script_text = script;
    std::ostringstream err;
    return host::run(options, err);
  }
};

TEST_P(EveryWindow, FitsTheScreenWithEveryControlWholeAndApart) {
  std::string error;
  ASSERT_NE(start(true, &error), nullptr) << error;
  const char* dir = std::getenv("DARA4_LAYOUT_SHOTS");
  Seen seen;
  set_inspector([&](GtkWidget* win, const Window* runtime, const std::string& kind) {
    if (seen.first_kind.empty() && runtime && kind.rfind("window-", 0) == 0) {
      seen.first_kind = kind;
      seen.modes = modes_script(*runtime);
      seen.each_lookup = lookups_of(*runtime);
    }
    std::string state = kind + " " + std::to_string(gtk_widget_get_width(win)) + "x" + std::to_string(gtk_widget_get_height(win));
    for (const auto& t : widget_texts(win)) state += "|" + t;
    if (!seen.states.insert(state).second) return;
    for (const auto& f : faults_of(win, runtime)) seen.faults[kind].push_back(f);
    // The largest mode: the largest window, else the one that shows the most.
    int area = gtk_widget_get_width(win) * gtk_widget_get_height(win) * 100 + static_cast<int>(widget_texts(win).size());
    if (dir && *dir && area > seen.largest[kind]) {
      seen.largest[kind] = area;
      fs::create_directories(dir);
      std::string file;
      for (char c : kind) file += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
      save_picture(win, (fs::path(dir) / (file + ".png")).string());
      std::ofstream texts(fs::path(dir) / (file + ".txt"));
      for (const auto& t : widget_texts(win)) texts << t << '\n';
    }
  });

  std::ostringstream listed, err;
  ASSERT_EQ(host::run_command({"list"}, listed, err), 0) << err.str();
  std::vector<std::string> procedures;
  {
    std::istringstream in(listed.str());
    for (std::string name; in >> name;) procedures.push_back(name);
  }
  ASSERT_GT(procedures.size(), 70u);
  std::set<std::string> kinds;
  for (const std::string& p : procedures) {
    SCOPED_TRACE(p);
    seen.first_kind.clear();
    seen.each_lookup.clear();
    // A launch window refuses "cancel" once it has been seen; a list or a report's output dialog
    // takes it.
    run_desktop(p, "cancel\n");
    if (seen.first_kind.empty()) continue;
    std::string modes = seen.modes;
    std::vector<std::string> lookups = seen.each_lookup;
    run_desktop(p, modes);
    // Every "..." in one run; where one of them shows a message instead, each in a run of its own.
    std::string all;
    for (const auto& l : lookups) all += l;
    if (!lookups.empty() && run_desktop(p, all + "close\n") != 0)
      for (const auto& l : lookups) run_desktop(p, l + "close\n");
  }
  // What only a path through a window shows: the multi-select behind "Por Transaccion" and
  // "Lista", a report's progress and preview, a message box and the window behind it.
  run_desktop("WinRptMVM", "set ?GLO:INDTRANS 1\naccept ?GLO:INDTRANS\nchoose ?LOC:TP_TRANS Lista\naccept ?BUTTON10\n"
                           "close\nclose\n");
  run_desktop("WinRptBDG", "accept ?Button2\noutput MetaFile OUT/s\npreview close\nkey Alt+F12\nanswer Yes\nclose\nclose\n");
  set_inspector(nullptr);

  for (const char* kind : {"window-Dara4:WinRptBDG", "window-Dara4:winclaSAI", "window-Dara4:WinSlcTRA", "window-Dara4:SlcPAF",
                           "window-TOSK1:SLCBDG", "window-WAF55:O_CALENDAR", "output", "message", "preview",
                           "progress-Dara4:RptBDG", "window-WAF55:WAF045"})
    EXPECT_TRUE(seen.largest.count(kind) || seen.faults.count(kind) || std::any_of(seen.states.begin(), seen.states.end(), [&](const std::string& s) {
      return s.rfind(std::string(kind) + " ", 0) == 0;
    })) << "never shown: " << kind;
  for (const auto& [kind, faults] : seen.faults) {
    std::set<std::string> distinct(faults.begin(), faults.end());
    for (const auto& f : distinct) ADD_FAILURE() << kind << ": " << f;
  }
}

// One engine: the windows are the same whatever the database.
INSTANTIATE_TEST_SUITE_P(Engines, EveryWindow, ::testing::Values(std::string("sqlite")), data::testing::engine_name);

}  // namespace
}  // namespace dara::window::desktop
