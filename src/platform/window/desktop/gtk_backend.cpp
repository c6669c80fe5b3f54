#include "platform/window/desktop/gtk_backend.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>

#include "platform/runtime/datetime.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "platform/window/codes.h"
#include "platform/window/desktop/desktop.h"
#include "platform/window/keys.h"

namespace dara::window::desktop {

namespace {

bool same_text(std::string_view a, std::string_view b) { return rt::equal_nocase(a, b); }

// A button whose caption is short ("...") sits beside the entry before it; others go to the
// window's row of buttons.
bool beside(const Control& c) { return c.kind == ControlKind::Button && rt::clip(c.text).size() <= 3; }

bool is_entry(ControlKind k) {
  return k == ControlKind::Entry || k == ControlKind::Text || k == ControlKind::Spin || k == ControlKind::Combo;
}

// The room between a list's columns and before its first, in pixels (its headings keep the same).
constexpr int kCellSpacing = 12;
constexpr int kRowIndent = 4;

// A caption's text without its blanks and colons, in small letters ("Hasta " is "hasta").
std::string bare(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != ':') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The range column a caption heads: 1 for "Desde", 2 for "Hasta", 0 for a caption that is none. A
// fixed text of those words heads a column; a prompt does when no field of its own follows it.
int heading_column(const Window& w, int n) {
  const Control& c = w.control(n);
  if (c.kind == ControlKind::Label && c.binding.bound()) return 0;
  if (c.kind != ControlKind::Label && c.kind != ControlKind::Prompt) return 0;
  std::string word = bare(c.text);
  if (word != "desde" && word != "hasta") return 0;
  if (c.kind == ControlKind::Prompt && n < w.count()) {
    ControlKind next = w.control(n + 1).kind;
    if (is_entry(next) || next == ControlKind::DropList) return 0;
  }
  return word == "desde" ? 1 : 2;
}

// An entry of a few characters (a year, a month, a code of two).
bool short_entry(const Control& c) {
  int width = rt::picture_width(c.picture);
  return is_entry(c.kind) && width > 0 && width <= 4;
}

// Whether sheet `n`'s tabs hold no controls but buttons (which go to the window's row of them).
bool tabs_only(const Window& w, int n) {
  for (int m = n + 1; m <= w.count(); ++m) {
    ControlKind k = w.control(m).kind;
    if (k == ControlKind::Sheet) return true;
    if (k != ControlKind::Tab && k != ControlKind::Button) return false;
  }
  return true;
}

// Whether fixed text `n` prompts the field after it, as a prompt does: a caption ending in ":".
bool prompts(const Window& w, int n) {
  const Control& c = w.control(n);
  if (c.kind != ControlKind::Label || c.binding.bound() || n >= w.count()) return false;
  std::string text = rt::clip(c.text);
  const Control& next = w.control(n + 1);
  bool field = is_entry(next.kind) || next.kind == ControlKind::DropList || (next.kind == ControlKind::Label && next.binding.bound());
  return field && !text.empty() && text.back() == ':';
}

// A caption's "&" marks the letter Alt reaches it by ("&&" is an "&"): GTK's "_".
std::string mnemonic(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') {
      out += '&';
      ++i;
    } else if (text[i] == '&') {
      out += '_';
    } else if (text[i] == '_') {
      out += "__";
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string without_mnemonic(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] != '&' || (i + 1 < text.size() && text[i + 1] == '&' && ++i)) out += text[i];
  return out;
}

// A button that goes ahead with the window's work, by its tick icon or its caption: the window's
// default where none is declared.
bool goes_ahead(const Control& c) {
  if (rt::lower(rt::clip(c.icon)).rfind("aceptar", 0) == 0) return true;
  std::string caption = bare(without_mnemonic(c.text));
  return caption == "aceptar" || caption == "reporte" || caption == "continuarconinforme";
}

// The runtime's key code of a GDK key and its modifiers; 0 for keys the runtime has no code for.
int key_code(guint keyval, GdkModifierType state) {
  int code = 0;
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) code = 0x70 + static_cast<int>(keyval - GDK_KEY_F1);
  else if (keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter) code = KeyEnter;
  else if (keyval == GDK_KEY_Escape) code = KeyEsc;
  else if (keyval == GDK_KEY_Tab) code = KeyTab;
  else if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) code = 0x41 + static_cast<int>(keyval - GDK_KEY_a);
  else if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) code = 0x41 + static_cast<int>(keyval - GDK_KEY_A);
  else if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) code = 0x30 + static_cast<int>(keyval - GDK_KEY_0);
  if (code == 0) return 0;
  if (state & GDK_SHIFT_MASK) code += KeyShift;
  if (state & GDK_CONTROL_MASK) code += KeyCtrl;
  if (state & GDK_ALT_MASK) code += KeyAlt;
  return code;
}

// The GDK key and modifiers of a runtime key code (the way back of key_code).
std::pair<guint, GdkModifierType> gdk_key(int code) {
  int base = code & 0xFF;
  guint keyval = 0;
  if (base >= 0x70 && base <= 0x7B) keyval = GDK_KEY_F1 + static_cast<guint>(base - 0x70);
  else if (base == KeyEnter) keyval = GDK_KEY_Return;
  else if (base == KeyEsc) keyval = GDK_KEY_Escape;
  else if (base == KeyTab) keyval = GDK_KEY_Tab;
  else if (base >= 0x41 && base <= 0x5A) keyval = GDK_KEY_a + static_cast<guint>(base - 0x41);
  else if (base >= 0x30 && base <= 0x39) keyval = GDK_KEY_0 + static_cast<guint>(base - 0x30);
  int mods = 0;
  if (code & KeyShift) mods |= GDK_SHIFT_MASK;
  if (code & KeyCtrl) mods |= GDK_CONTROL_MASK;
  if (code & KeyAlt) mods |= GDK_ALT_MASK;
  return {keyval, static_cast<GdkModifierType>(mods)};
}

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items) out += i + '\x1F';
  return out;
}

Shown::Ref* ref_of(gpointer data) { return static_cast<Shown::Ref*>(data); }

// ---- signal handlers: each hands the user's action to the backend ----

void on_entry_activate(GtkEntry*, gpointer data) {
  auto* r = ref_of(data);
  r->backend->typed(*r->shown, r->control);
  // Enter also presses the window's default button, as a person expects of a dialog; the script
  // says for itself which button it presses.
  if (!r->backend->driven() && r->shown->default_button) r->backend->clicked(*r->shown, r->shown->default_button);
}
void on_focus_leave(GtkEventControllerFocus*, gpointer data) {
  auto* r = ref_of(data);
  if (r->backend->driven() || r->shown->syncing) return;  // the script says when a control is left
  Shown& s = *r->shown;
  GtkWidget* w = s.widgets[r->control - 1];
  std::string text = gtk_editable_get_text(GTK_EDITABLE(w));
  if (text != s.shown_text[r->control - 1]) r->backend->typed(s, r->control);
}
void on_day_selected(GtkCalendar*, gpointer data) {
  auto* r = ref_of(data);
  r->backend->day_picked(*r->shown, r->control);
}
void on_button_clicked(GtkButton*, gpointer data) {
  auto* r = ref_of(data);
  r->backend->clicked(*r->shown, r->control);
}
void on_check_toggled(GtkCheckButton*, gpointer data) {
  auto* r = ref_of(data);
  r->backend->toggled(*r->shown, r->control);
}
void on_radio_toggled(GtkCheckButton* b, gpointer data) {
  auto* r = ref_of(data);
  if (gtk_check_button_get_active(b)) r->backend->member(*r->shown, r->control);
}
void on_drop_selected(GObject*, GParamSpec*, gpointer data) {
  auto* r = ref_of(data);
  r->backend->picked(*r->shown, r->control);
}
void on_row_selected(GtkListBox*, GtkListBoxRow* row, gpointer data) {
  auto* r = ref_of(data);
  if (row) r->backend->picked(*r->shown, r->control);
}
void on_list_pressed(GtkGestureClick* gesture, int presses, double, double y, gpointer data) {
  auto* r = ref_of(data);
  GtkListBox* box = GTK_LIST_BOX(r->shown->widgets[r->control - 1]);
  GtkListBoxRow* row = gtk_list_box_get_row_at_y(box, static_cast<int>(y));
  if (!row || !gtk_widget_is_sensitive(GTK_WIDGET(box))) return;
  gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_CLAIMED);
  r->backend->row_clicked(*r->shown, r->control, gtk_list_box_row_get_index(row), presses);
}
void on_row_activated(GtkListBox*, GtkListBoxRow* row, gpointer data) {
  auto* r = ref_of(data);
  r->backend->activated(*r->shown, r->control, row ? gtk_list_box_row_get_index(row) : -1);
}
void on_window_sized(GObject*, GParamSpec*, gpointer data) {
  auto* r = ref_of(data);
  r->backend->sized(*r->shown);
}
void on_switch_page(GtkNotebook*, GtkWidget*, guint page, gpointer data) {
  auto* r = ref_of(data);
  Shown& s = *r->shown;
  if (s.syncing) return;
  // The page's tab: the page-th Tab after the sheet.
  int seen = 0;
  for (int m = r->control + 1; m <= s.window->count(); ++m) {
    const Control& c = s.window->control(m);
    if (c.kind == ControlKind::Sheet) break;
    if (c.kind == ControlKind::Tab && seen++ == static_cast<int>(page)) {
      r->backend->member(s, m);
      return;
    }
  }
}
gboolean on_close_request(GtkWindow*, gpointer data) {
  auto* r = ref_of(data);
  r->backend->close_asked(*r->shown);
  return TRUE;  // the runtime decides; the window goes when it closes
}
gboolean on_key_pressed(GtkEventControllerKey*, guint keyval, guint, GdkModifierType state, gpointer data) {
  auto* r = ref_of(data);
  return r->backend->key(*r->shown, keyval, state) ? TRUE : FALSE;
}
gboolean on_list_key(GtkEventControllerKey*, guint keyval, guint, GdkModifierType, gpointer data) {
  auto* r = ref_of(data);
  return r->backend->located(*r->shown, r->control, keyval) ? TRUE : FALSE;
}

// A list row's columns: its texts between " | " (the headings' between "|"), in UTF-8.
std::vector<std::string> cells_of(std::string_view text, std::string_view bar) {
  std::vector<std::string> cells;
  for (size_t from = 0;;) {
    size_t at = text.find(bar, from);
    cells.push_back(utf8(text.substr(from, at == std::string::npos ? std::string::npos : at - from)));
    if (at == std::string::npos) break;
    from = at + bar.size();
  }
  return cells;
}

// A list's rows under its headings, each column as wide as its widest text or heading. Rows
// already shown keep their widgets and take the new texts, so that a click on a row is never lost
// to the list being filled again (the multi-select redraws its rows on each click).
void show_rows(Shown& s, int n, const std::vector<std::string>& items) {
  GtkListBox* box = GTK_LIST_BOX(s.widgets[n - 1]);
  std::vector<std::vector<std::string>> rows;
  for (const auto& item : items) rows.push_back(cells_of(item, " | "));
  std::vector<std::string> heads;
  const std::string& declared = s.window->control(n).headings;
  if (!declared.empty()) heads = cells_of(declared, "|");
  std::vector<int> widths;
  auto widen = [&](size_t column, const std::string& text, bool bold = false) {
    if (widths.size() <= column) widths.resize(column + 1, 0);
    PangoLayout* layout = gtk_widget_create_pango_layout(GTK_WIDGET(box), nullptr);
    if (bold) {
      char* escaped = g_markup_escape_text(text.c_str(), -1);
      pango_layout_set_markup(layout, (std::string("<b>") + escaped + "</b>").c_str(), -1);
      g_free(escaped);
    } else {
      pango_layout_set_text(layout, text.c_str(), -1);
    }
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    widths[column] = std::max(widths[column], width);
  };
  for (const auto& cells : rows)
    for (size_t i = 0; i < cells.size(); ++i) widen(i, cells[i]);
  for (size_t i = 0; i < heads.size(); ++i) widen(i, heads[i], true);
  auto cell = [&](const std::string& text, size_t column) {
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_widget_set_size_request(label, widths[column], -1);
    return label;
  };
  int shown = 0;
  while (gtk_list_box_get_row_at_index(box, shown)) ++shown;
  if (shown != static_cast<int>(rows.size())) {
    while (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(box))) gtk_list_box_remove(box, child);
    shown = 0;
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    const auto& cells = rows[r];
    GtkListBoxRow* row = r < static_cast<size_t>(shown) ? gtk_list_box_get_row_at_index(box, static_cast<int>(r)) : nullptr;
    GtkWidget* line = row ? gtk_list_box_row_get_child(row) : nullptr;
    int columns = 0;
    for (GtkWidget* c = line ? gtk_widget_get_first_child(line) : nullptr; c; c = gtk_widget_get_next_sibling(c)) ++columns;
    if (line && columns == static_cast<int>(cells.size())) {
      size_t i = 0;
      for (GtkWidget* c = gtk_widget_get_first_child(line); c; c = gtk_widget_get_next_sibling(c), ++i) {
        if (cells[i] != gtk_label_get_text(GTK_LABEL(c))) gtk_label_set_text(GTK_LABEL(c), cells[i].c_str());
        gtk_widget_set_size_request(c, widths[i], -1);
      }
      continue;
    }
    GtkWidget* fresh = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, kCellSpacing);
    for (size_t i = 0; i < cells.size(); ++i) gtk_box_append(GTK_BOX(fresh), cell(cells[i], i));
    if (row) gtk_list_box_row_set_child(row, fresh);
    else gtk_list_box_append(box, fresh);
  }
  GtkWidget* headings = s.headings[n - 1];
  while (GtkWidget* child = gtk_widget_get_first_child(headings)) gtk_box_remove(GTK_BOX(headings), child);
  for (size_t i = 0; i < heads.size(); ++i) {
    GtkWidget* label = cell("", i);
    char* escaped = g_markup_escape_text(heads[i].c_str(), -1);
    gtk_label_set_markup(GTK_LABEL(label), (std::string("<b>") + escaped + "</b>").c_str());
    g_free(escaped);
    gtk_box_append(GTK_BOX(headings), label);
  }
  gtk_widget_set_visible(headings, !heads.empty());
}

void collect_texts(GtkWidget* w, std::vector<std::string>& out) {
  if (!gtk_widget_get_visible(w)) return;
  if (GTK_IS_LABEL(w)) {
    std::string t = gtk_label_get_text(GTK_LABEL(w));
    if (!t.empty()) out.push_back(t);
  } else if (GTK_IS_TEXT(w)) {
    std::string t = gtk_editable_get_text(GTK_EDITABLE(w));
    if (!t.empty()) out.push_back(t);
  }
  for (GtkWidget* c = gtk_widget_get_first_child(w); c; c = gtk_widget_get_next_sibling(c)) collect_texts(c, out);
}

std::string file_safe(std::string_view name) {
  std::string out;
  for (char c : name) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  return out;
}

}  // namespace

std::string utf8(std::string_view text) { return rt::cp1252_to_utf8(text); }
std::string cp1252(std::string_view text) { return rt::utf8_to_cp1252(text); }

void press_button(GtkWidget* button) {
  // gtk_widget_activate() would click it only after its pressed look has shown for a while.
  if (gtk_widget_is_visible(button) && gtk_widget_is_sensitive(button)) g_signal_emit_by_name(button, "clicked");
}

std::vector<std::string> widget_texts(GtkWidget* window) {
  std::vector<std::string> out;
  if (GTK_IS_WINDOW(window))
    if (const char* title = gtk_window_get_title(GTK_WINDOW(window))) out.push_back(title);
  collect_texts(window, out);
  return out;
}

// ---- building a window ----

Shown& GtkBackend::shown(Window& window) {
  auto it = shown_.find(&window);
  if (it != shown_.end()) return *it->second;
  window_opened(window);
  return *shown_.at(&window);
}

void GtkBackend::window_opened(Window& window) {
  if (shown_.count(&window)) return;
  auto s = std::make_unique<Shown>();
  s->window = &window;
  build(*s);
  stack_.push_back(s.get());
  shown_[&window] = std::move(s);
}

void GtkBackend::window_closed(Window& window) {
  auto it = shown_.find(&window);
  if (it == shown_.end()) return;
  Shown* s = it->second.get();
  take_moves(*s);
  std::erase(stack_, s);
  std::erase(toplevels_, s->gtk);
  g_signal_handlers_disconnect_matched(s->gtk, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                       reinterpret_cast<gpointer>(on_close_request), nullptr);
  gtk_window_destroy(GTK_WINDOW(s->gtk));
  shown_.erase(it);
  pump();
}

GtkWindow* GtkBackend::top() const { return toplevels_.empty() ? nullptr : GTK_WINDOW(toplevels_.back()); }

void GtkBackend::build(Shown& s) {
  Window& w = *s.window;
  int count = w.count();
  s.widgets.assign(count, nullptr);
  s.outers.assign(count, nullptr);
  s.calendars.assign(count, nullptr);
  s.captions.assign(count, nullptr);
  s.headings.assign(count, nullptr);
  s.shown_items.assign(count, "\x01");  // shown once, empty or not
  s.shown_text.assign(count, "\x01");
  auto ref = [&](int n) {
    s.refs.push_back(std::make_unique<Shown::Ref>(Shown::Ref{this, &s, n}));
    return s.refs.back().get();
  };

  GtkWidget* win = gtk_window_new();
  s.gtk = win;
  s.syncing = true;  // what building the widgets signals is nobody's action
  gtk_window_set_title(GTK_WINDOW(win), utf8(w.title()).c_str());
  if (GtkWindow* parent = top()) {
    gtk_window_set_transient_for(GTK_WINDOW(win), parent);
    gtk_window_set_modal(GTK_WINDOW(win), TRUE);
  }
  g_signal_connect(win, "close-request", G_CALLBACK(on_close_request), ref(0));
  GtkEventController* keys = gtk_event_controller_key_new();
  gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
  g_signal_connect(keys, "key-pressed", G_CALLBACK(on_key_pressed), ref(0));
  gtk_widget_add_controller(win, keys);

  GtkWidget* outer = gtk_box_new(GTK_ORIENTATION_VERTICAL, 10);
  for (auto side : {&gtk_widget_set_margin_top, &gtk_widget_set_margin_bottom, &gtk_widget_set_margin_start,
                    &gtk_widget_set_margin_end})
    (*side)(outer, 12);
  gtk_window_set_child(GTK_WINDOW(win), outer);
  auto new_grid = [] {
    GtkWidget* g = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(g), 6);
    gtk_grid_set_column_spacing(GTK_GRID(g), 6);
    // Room a wide list or sheet leaves goes to an empty last column, not between the fields.
    GtkWidget* rest = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_set_hexpand(rest, TRUE);
    gtk_grid_attach(GTK_GRID(g), rest, 3, -1, 1, 1);
    return g;
  };
  GtkWidget* grid = new_grid();
  gtk_widget_set_vexpand(grid, TRUE);
  gtk_box_append(GTK_BOX(outer), grid);
  GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  gtk_widget_set_halign(buttons, GTK_ALIGN_END);
  gtk_box_append(GTK_BOX(outer), buttons);
  bool progress = false;
  for (int n = 1; n <= count; ++n) progress = progress || w.control(n).kind == ControlKind::Progress;

  // The form: each row of the grid a prompt (column 0) and its field (1) with the field's "..."
  // right after it; a field that follows on the same row without a prompt of its own is the
  // range's other end (2), with its own "...". See docs/window-layout.md.
  enum class Row { Open, Prompted, First, Second, Headings };
  GtkWidget* target = grid;  // the grid controls go into (a tab's page inside a sheet)
  GtkWidget* notebook = nullptr;
  GtkWidget* radios = nullptr;  // the box of the option group being filled
  GtkCheckButton* first_radio = nullptr;
  int row = -1, column = 0;
  Row state = Row::Open;
  ControlKind last_field = ControlKind::Label;
  // A field's place in the form: its entries, then its buttons ("..." after them).
  struct Cell {
    GtkWidget* fields;
    GtkWidget* buttons;
  };
  std::deque<Cell> made;
  std::map<std::string, Cell*> cell_of;  // by the equate (in capitals) of each control in it
  Cell* cell = nullptr;                  // the last field's, where its "..." goes
  auto into = [&](Cell* to, GtkWidget* widget, const Control& c) {
    gtk_box_append(GTK_BOX(c.kind == ControlKind::Button ? to->buttons : to->fields), widget);
    if (!c.equate.empty()) cell_of[rt::upper(c.equate)] = to;
  };
  int list_row = -1;                    // the row of the last list, in list_grid
  int headings_row = -1;                // the row of the last "Desde"/"Hasta", in headings_grid
  std::vector<std::pair<GtkWidget*, int>> headings_rows, range_rows;  // (grid, row) of each
  GtkWidget* headings_grid = nullptr;
  GtkWidget* list_grid = nullptr;
  std::vector<GtkWidget*> waiting;      // a "..." declared before its field
  auto new_row = [&](Row now) {
    ++row;
    column = 0;
    state = now;
    cell = nullptr;
  };
  auto attach = [&](GtkWidget* widget, int at, int span) {
    gtk_grid_attach(GTK_GRID(target), widget, at, row, span, 1);
    column = at + span;
  };
  // A field: beside its prompt, else as the range's other end, else on a row of its own.
  auto field = [&](GtkWidget* widget, const Control& c, int span = 1) {
    ControlKind kind = c.kind;
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    made.push_back({gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4), gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4)});
    gtk_box_append(GTK_BOX(box), made.back().fields);
    gtk_box_append(GTK_BOX(box), made.back().buttons);
    into(&made.back(), widget, c);
    for (GtkWidget* b : waiting) gtk_box_append(GTK_BOX(made.back().buttons), b);
    waiting.clear();
    if (state == Row::Prompted) {
      attach(box, 1, span);
      state = Row::First;
    } else if (state == Row::First && is_entry(kind) && is_entry(last_field) && span == 1) {
      attach(box, 2, 1);
      state = Row::Second;
    } else {
      new_row(Row::First);
      attach(box, 1, span);
    }
    cell = &made.back();
    last_field = kind;
  };
  auto full_row = [&](GtkWidget* widget) {
    new_row(Row::Open);
    attach(widget, 0, 4);
    cell = nullptr;
  };

  for (int n = 1; n <= count; ++n) {
    const Control& c = w.control(n);
    GtkWidget* widget = nullptr;
    std::string tip = utf8(c.tip);
    // A date's own button opens its calendar: it says so on hover.
    if (tip.empty() && beside(c) && n > 1 && w.control(n - 1).flags.calendar) tip = "Calendario";
    if (c.kind != ControlKind::Radio) radios = nullptr;
    switch (c.kind) {
      case ControlKind::Prompt:
      case ControlKind::Label: {
        widget = gtk_label_new(nullptr);
        gtk_widget_set_halign(widget, GTK_ALIGN_START);
        if (int heading = heading_column(w, n)) {
          gtk_label_set_text(GTK_LABEL(widget), utf8(c.text).c_str());
          if (heading == 2 && state == Row::First && headings_row == row - 1 && headings_grid == target) {
            // "Hasta" between a range's two ends: it heads the other end, on this row.
            gtk_grid_attach(GTK_GRID(target), widget, heading, headings_row, 1, 1);
          } else {
            // "Desde" and "Hasta" head the range columns of the rows below them.
            if (state != Row::Headings) new_row(Row::Headings);
            gtk_grid_attach(GTK_GRID(target), widget, heading, row, 1, 1);
            headings_row = row;
            headings_grid = target;
            if (headings_rows.empty() || headings_rows.back() != std::pair{target, row}) headings_rows.emplace_back(target, row);
          }
        } else if (c.kind == ControlKind::Prompt || prompts(w, n)) {
          gtk_label_set_text_with_mnemonic(GTK_LABEL(widget), mnemonic(utf8(c.text)).c_str());
          new_row(Row::Prompted);
          attach(widget, 0, 1);
        } else if (c.binding.bound() && state == Row::First) {
          attach(widget, 2, 1);  // a text line showing a variable beside the row's field
          state = Row::Open;
        } else if (c.binding.bound()) {
          field(widget, c, 2);  // a text line showing a variable: the prompt's field
        } else if (state == Row::First) {
          attach(widget, 2, 1);  // a text beside the row's field
          state = Row::Open;
        } else {
          full_row(widget);  // a text line the program writes: a row of its own
        }
        if (progress && !c.equate.empty()) {
          // The progress window keeps its size as its texts change.
          gtk_label_set_ellipsize(GTK_LABEL(widget), PANGO_ELLIPSIZE_END);
          gtk_label_set_width_chars(GTK_LABEL(widget), 48);
          gtk_label_set_max_width_chars(GTK_LABEL(widget), 48);
          gtk_label_set_xalign(GTK_LABEL(widget), 0);
        }
        break;
      }
      case ControlKind::Group:
        widget = gtk_label_new(nullptr);
        if (char* escaped = g_markup_escape_text(utf8(w.text(n)).c_str(), -1)) {
          gtk_label_set_markup(GTK_LABEL(widget), ("<b>" + std::string(escaped) + "</b>").c_str());
          g_free(escaped);
        }
        gtk_widget_set_halign(widget, GTK_ALIGN_START);
        full_row(widget);
        break;
      case ControlKind::Entry:
      case ControlKind::Text:
      case ControlKind::Spin:
      case ControlKind::Combo: {
        widget = gtk_entry_new();
        int width = rt::picture_width(c.picture);
        gtk_editable_set_width_chars(GTK_EDITABLE(widget), width > 0 && width < 40 ? std::max(width, 6) : 30);
        gtk_editable_set_editable(GTK_EDITABLE(widget), !c.flags.read_only);
        gtk_widget_set_halign(widget, GTK_ALIGN_START);
        g_signal_connect(widget, "activate", G_CALLBACK(on_entry_activate), ref(n));
        GtkEventController* focus = gtk_event_controller_focus_new();
        g_signal_connect(focus, "leave", G_CALLBACK(on_focus_leave), ref(n));
        gtk_widget_add_controller(widget, focus);
        // Short entries one after the other with one button after them (a year and its month)
        // are one field.
        if (Cell* with = c.with.empty() ? nullptr : cell_of[rt::upper(c.with)])
          into(with, widget, c);  // in the place of the entry it stands with (shown one at a time)
        else if (cell && (state == Row::First || state == Row::Second) && is_entry(w.control(n - 1).kind) &&
                 short_entry(w.control(n - 1)) && short_entry(c) && n < count && beside(w.control(n + 1)))
          into(cell, widget, c);
        else
          field(widget, c, c.kind == ControlKind::Text ? 2 : 1);
        if (state == Row::Second) range_rows.emplace_back(target, row);
        // A calendar entry with a button of its own opens the calendar from that button; the
        // calendar dialog's own entry shows the month below it.
        if (c.flags.calendar && !(n < count && beside(w.control(n + 1)))) {
          GtkWidget* month = gtk_calendar_new();
          g_signal_connect(month, "day-selected", G_CALLBACK(on_day_selected), ref(n));
          gtk_accessible_update_property(GTK_ACCESSIBLE(month), GTK_ACCESSIBLE_PROPERTY_LABEL, "Calendario", -1);
          new_row(Row::Open);
          attach(month, 1, 2);
          s.calendars[n - 1] = month;
        }
        break;
      }
      case ControlKind::Button: {
        bool drawn = !c.icon.empty() && has_button_icon(c.icon);
        std::string caption = mnemonic(utf8(w.text(n)));
        if (!drawn) {
          widget = gtk_button_new_with_mnemonic(caption.c_str());
        } else {
          widget = gtk_button_new();
          GtkWidget* inside = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
          gtk_box_append(GTK_BOX(inside), button_icon(c.icon));
          s.captions[n - 1] = gtk_label_new_with_mnemonic(caption.c_str());
          gtk_label_set_mnemonic_widget(GTK_LABEL(s.captions[n - 1]), widget);
          gtk_box_append(GTK_BOX(inside), s.captions[n - 1]);
          gtk_button_set_child(GTK_BUTTON(widget), inside);
        }
        g_signal_connect(widget, "clicked", G_CALLBACK(on_button_clicked), ref(n));
        if (Cell* with = c.with.empty() ? nullptr : cell_of[rt::upper(c.with)]) {
          into(with, widget, c);  // the button of the field it names
        } else if (beside(c) && cell && (state == Row::First || state == Row::Second)) {
          into(cell, widget, c);  // the field's lookup or calendar, right after it
        } else if (beside(c)) {
          waiting.push_back(widget);  // declared before its field: it goes after it
        } else {
          gtk_box_append(GTK_BOX(buttons), widget);
        }
        break;
      }
      case ControlKind::Check:
        widget = gtk_check_button_new_with_mnemonic(mnemonic(utf8(w.text(n))).c_str());
        g_signal_connect(widget, "toggled", G_CALLBACK(on_check_toggled), ref(n));
        new_row(Row::Open);
        attach(widget, 1, 2);
        break;
      case ControlKind::DropList: {
        widget = gtk_drop_down_new(G_LIST_MODEL(gtk_string_list_new(nullptr)), nullptr);
        gtk_widget_set_halign(widget, GTK_ALIGN_START);
        g_signal_connect(widget, "notify::selected", G_CALLBACK(on_drop_selected), ref(n));
        field(widget, c);
        break;
      }
      case ControlKind::List: {
        widget = gtk_list_box_new();
        gtk_list_box_set_activate_on_single_click(GTK_LIST_BOX(widget), FALSE);
        g_signal_connect(widget, "row-selected", G_CALLBACK(on_row_selected), ref(n));
        g_signal_connect(widget, "row-activated", G_CALLBACK(on_row_activated), ref(n));
        GtkEventController* typing = gtk_event_controller_key_new();
        g_signal_connect(typing, "key-pressed", G_CALLBACK(on_list_key), ref(n));
        gtk_widget_add_controller(widget, typing);
        // A click is taken here, each one: it chooses its row at once (a second click on the row
        // chosen counts too), and two in a row are a double-click.
        GtkGesture* click = gtk_gesture_click_new();
        gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(click), GDK_BUTTON_PRIMARY);
        gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(click), GTK_PHASE_CAPTURE);
        g_signal_connect(click, "pressed", G_CALLBACK(on_list_pressed), ref(n));
        gtk_widget_add_controller(widget, GTK_EVENT_CONTROLLER(click));
        GtkWidget* scrolled = gtk_scrolled_window_new();
        gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scrolled), widget);
        // As wide as its columns: never scrolled sideways.
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
        gtk_scrolled_window_set_min_content_height(GTK_SCROLLED_WINDOW(scrolled), 150);
        gtk_scrolled_window_set_min_content_width(GTK_SCROLLED_WINDOW(scrolled), 360);
        gtk_scrolled_window_set_has_frame(GTK_SCROLLED_WINDOW(scrolled), TRUE);
        gtk_widget_set_vexpand(scrolled, TRUE);
        gtk_widget_set_hexpand(scrolled, TRUE);
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
        s.headings[n - 1] = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, kCellSpacing);
        gtk_widget_set_name(s.headings[n - 1], "headings");
        gtk_widget_set_margin_start(s.headings[n - 1], kRowIndent);
        gtk_box_append(GTK_BOX(box), s.headings[n - 1]);
        gtk_box_append(GTK_BOX(box), scrolled);
        gtk_widget_set_vexpand(box, TRUE);
        gtk_widget_set_hexpand(box, TRUE);
        s.outers[n - 1] = box;
        full_row(box);
        list_row = row;
        list_grid = target;
        break;
      }
      case ControlKind::Option: {
        widget = gtk_frame_new(utf8(w.text(n)).c_str());
        radios = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
        gtk_widget_set_margin_start(radios, 6);
        gtk_widget_set_margin_end(radios, 6);
        gtk_frame_set_child(GTK_FRAME(widget), radios);
        first_radio = nullptr;
        new_row(Row::Open);
        attach(widget, 1, 2);
        break;
      }
      case ControlKind::Radio:
        widget = gtk_check_button_new_with_mnemonic(mnemonic(utf8(w.text(n))).c_str());
        if (first_radio) gtk_check_button_set_group(GTK_CHECK_BUTTON(widget), first_radio);
        else first_radio = GTK_CHECK_BUTTON(widget);
        g_signal_connect(widget, "toggled", G_CALLBACK(on_radio_toggled), ref(n));
        if (radios) {
          gtk_box_append(GTK_BOX(radios), widget);
        } else {
          new_row(Row::Open);
          attach(widget, 1, 2);
        }
        break;
      case ControlKind::Sheet:
        widget = notebook = gtk_notebook_new();
        g_signal_connect(widget, "switch-page", G_CALLBACK(on_switch_page), ref(n));
        gtk_widget_set_hexpand(widget, TRUE);
        target = grid;
        if (tabs_only(w, n) && list_row >= 0 && list_grid == grid) {
          // Tabs that hold nothing choose the order of the list before them: they head it.
          gtk_grid_insert_row(GTK_GRID(grid), list_row);
          gtk_grid_attach(GTK_GRID(grid), widget, 0, list_row, 4, 1);
          ++row;
          list_row = -1;
        } else {
          gtk_widget_set_vexpand(widget, TRUE);
          full_row(widget);
        }
        break;
      case ControlKind::Tab:
        if (notebook) {
          GtkWidget* page = new_grid();
          for (auto side : {&gtk_widget_set_margin_top, &gtk_widget_set_margin_bottom, &gtk_widget_set_margin_start,
                            &gtk_widget_set_margin_end})
            (*side)(page, 8);
          widget = gtk_label_new_with_mnemonic(mnemonic(utf8(w.text(n))).c_str());
          gtk_notebook_append_page(GTK_NOTEBOOK(notebook), page, widget);
          target = page;
          row = -1;
          column = 0;
          state = Row::Open;
        }
        break;
      case ControlKind::Image:
        widget = std::filesystem::exists(utf8(w.text(n))) ? gtk_picture_new_for_filename(utf8(w.text(n)).c_str())
                                                          : icon_widget(Icon::None);
        new_row(Row::Open);
        attach(widget, 0, 1);
        break;
      case ControlKind::Progress:
        widget = gtk_progress_bar_new();
        gtk_progress_bar_set_pulse_step(GTK_PROGRESS_BAR(widget), 0.05);
        gtk_widget_set_size_request(widget, 360, -1);
        gtk_widget_set_hexpand(widget, TRUE);
        full_row(widget);
        break;
      case ControlKind::Line:
      case ControlKind::Box:
        widget = gtk_separator_new(GTK_ORIENTATION_HORIZONTAL);
        full_row(widget);
        break;
    }
    if (widget) {
      // The name assistive technologies read: the tip, else the caption, else the equate.
      std::string name = !tip.empty() ? tip : !c.text.empty() ? utf8(without_mnemonic(c.text)) : c.equate;
      if (!name.empty())
        gtk_accessible_update_property(GTK_ACCESSIBLE(widget), GTK_ACCESSIBLE_PROPERTY_LABEL, name.c_str(), -1);
      if (!tip.empty()) gtk_widget_set_tooltip_text(widget, tip.c_str());
      if (!s.outers[n - 1]) s.outers[n - 1] = widget;
    }
    s.widgets[n - 1] = widget;
  }
  for (GtkWidget* b : waiting) gtk_box_append(GTK_BOX(buttons), b);  // no field came after them
  // Headings no range follows head the last range before them: the row moves above it.
  for (auto [grid_of, heads] : headings_rows) {
    bool followed = false, before = false;
    int above = -1;
    for (auto [g, r] : range_rows) {
      if (g != grid_of) continue;
      if (r > heads) followed = true;
      if (r < heads) above = r, before = true;
    }
    if (followed || !before) continue;
    std::vector<std::pair<GtkWidget*, int>> moved;
    for (GtkWidget* c = gtk_widget_get_first_child(grid_of); c; c = gtk_widget_get_next_sibling(c)) {
      int col = 0, at = 0, width = 0, height = 0;
      gtk_grid_query_child(GTK_GRID(grid_of), c, &col, &at, &width, &height);
      if (at == heads) moved.emplace_back(c, col);
    }
    gtk_grid_insert_row(GTK_GRID(grid_of), above);
    for (auto [c, col] : moved) {
      g_object_ref(c);
      gtk_grid_remove(GTK_GRID(grid_of), c);
      gtk_grid_attach(GTK_GRID(grid_of), c, col, above, 1, 1);
      g_object_unref(c);
    }
  }
  // A prompt's "&" letter takes the focus to its field.
  for (int n = 1; n < count; ++n)
    if (w.control(n).kind == ControlKind::Prompt && s.widgets[n] && GTK_IS_LABEL(s.widgets[n - 1]))
      gtk_label_set_mnemonic_widget(GTK_LABEL(s.widgets[n - 1]), s.widgets[n]);

  // The default button: the one the window declares, else the one that goes ahead ("Aceptar",
  // "Reporte": the tick). It is marked, and Enter presses it.
  for (int n = 1; n <= count && s.default_button == 0; ++n)
    if (w.control(n).kind == ControlKind::Button && w.control(n).flags.default_button) s.default_button = n;
  for (int n = 1; n <= count && s.default_button == 0; ++n)
    if (w.control(n).kind == ControlKind::Button && !beside(w.control(n)) && goes_ahead(w.control(n))) s.default_button = n;
  if (s.default_button) {
    GtkWidget* b = s.widgets[s.default_button - 1];
    gtk_widget_add_css_class(b, "suggested-action");
    gtk_window_set_default_widget(GTK_WINDOW(win), b);
  }
  gtk_widget_set_visible(buttons, gtk_widget_get_first_child(buttons) != nullptr);
  if (w.designed()) {
    // The runtime keeps its resizer's places of a designed window (its trace); the screen shows
    // the form, and tells the runtime of a person's resize.
    g_signal_connect(win, "notify::default-width", G_CALLBACK(on_window_sized), ref(0));
    g_signal_connect(win, "notify::default-height", G_CALLBACK(on_window_sized), ref(0));
  }
  s.syncing = false;
  sync(s);
  gtk_window_present(GTK_WINDOW(win));
  toplevels_.push_back(win);
}

void GtkBackend::sized(Shown& s) {
  // Played by a script, the window is resized by the script alone; a size shown before the
  // window was first looked at is the backend's own.
  if (driven_ || s.syncing || s.resizing || !s.seen || !gtk_widget_get_mapped(s.gtk)) return;
  int width = 0, height = 0;
  gtk_window_get_default_size(GTK_WINDOW(s.gtk), &width, &height);
  Size now{width, height};
  if (width <= 0 || height <= 0 || s.window->size() == now || Size{s.seen->width, s.seen->height} == now) return;
  // Both of a resize's notices make one action, of the size last seen.
  bool queued = s.pending_size.has_value();
  s.pending_size = now;
  if (queued) return;
  Window* w = s.window;
  Shown* shown = &s;
  queue(s, [w, shown] {
    Size size = shown->pending_size.value_or(w->size());
    shown->pending_size.reset();
    WindowEvent e = w->resize(size.width, size.height);
    // The window is where the person left it: nothing to put back on the screen.
    if (w->geometry()) shown->placed = w->geometry();
    shown->seen = on_screen(shown->gtk);
    return e;
  });
}

// ---- where a window stands ----

void GtkBackend::place(Shown& s) {
  const std::optional<Geometry>& wanted = s.window->geometry();
  if (!wanted || wanted == s.placed) return;
  // Never smaller than its controls need: GTK keeps a window at least that large.
  if (wanted->width > 0 && wanted->height > 0) gtk_window_set_default_size(GTK_WINDOW(s.gtk), wanted->width, wanted->height);
  // A window already shown is resized as a person would resize it.
  if (gtk_widget_get_mapped(s.gtk) && s.placed && wanted->width > 0 && wanted->height > 0 &&
      (wanted->width != s.placed->width || wanted->height != s.placed->height)) {
    s.resizing = true;
    resize_to(s.gtk, wanted->width, wanted->height);
    s.resizing = false;
  }
  move_to(s.gtk, wanted->x, wanted->y);
  s.placed = wanted;
  s.seen.reset();
}

void GtkBackend::look(Shown& s) {
  if (!s.placed || s.seen) return;
  // Until the window is mapped at its new size and place.
  auto shown = [&] { return gtk_widget_get_mapped(s.gtk) && gtk_widget_get_width(s.gtk) > 0; };
  for (int i = 0; i < 200 && !shown(); ++i)
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(2000);
  if (!shown()) return;  // not yet: the next wait looks again
  auto settle = [] {
    for (int i = 0; i < 10; ++i)
      if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  };
  settle();
  Geometry now = on_screen(s.gtk);
  // A window manager may have put it elsewhere as it mapped: once more, now that it is shown.
  if (now.x != s.placed->x || now.y != s.placed->y) {
    move_to(s.gtk, s.placed->x, s.placed->y);
    settle();
    now = on_screen(s.gtk);
  }
  s.seen = now;
}

void GtkBackend::fit(Shown& s) {
  if (!s.placed) return;
  int width = 0, height = 0, natural = 0;
  gtk_widget_measure(s.gtk, GTK_ORIENTATION_HORIZONTAL, -1, &width, &natural, nullptr, nullptr);
  gtk_widget_measure(s.gtk, GTK_ORIENTATION_VERTICAL, -1, &height, &natural, nullptr, nullptr);
  s.fit_width = std::max(s.fit_width, width);
  s.fit_height = std::max(s.fit_height, height);
}

void GtkBackend::take_moves(Shown& s) {
  // Played by a script, nobody moves or resizes a window but the script: the size the screen
  // shows (a form may need more room than a position gives) is no person's.
  if (driven_) return;
  if (!s.placed || !s.seen || !gtk_widget_get_mapped(s.gtk)) return;
  Geometry now = on_screen(s.gtk);
  // Only what the person changed goes back: a window shown larger than its position asked for
  // keeps the position's size, and a window manager's frame offsets both readings alike.
  Geometry g = *s.placed;
  if (now.x != s.seen->x || now.y != s.seen->y) {
    g.x += now.x - s.seen->x;
    g.y += now.y - s.seen->y;
  }
  // GTK never shrinks a window, and grows it (perhaps a little later) no further than its controls
  // need when the program shows more of them; any other size is the person's.
  fit(s);
  auto resized = [](int size, int seen, int fit) { return size < seen || size > std::max(seen, fit); };
  if (resized(now.width, s.seen->width, s.fit_width)) g.width = now.width;
  if (resized(now.height, s.seen->height, s.fit_height)) g.height = now.height;
  if (g != *s.placed) {
    s.window->place(g);
    s.placed = g;
    s.seen = now;
  }
}

// ---- the runtime's state onto the widgets ----

void GtkBackend::sync(Shown& s) {
  Window& w = *s.window;
  place(s);
  s.syncing = true;
  for (int n = 1; n <= w.count(); ++n) {
    GtkWidget* widget = s.widgets[n - 1];
    if (!widget) continue;
    const Control& c = w.control(n);
    GtkWidget* outer = s.outers[n - 1];
    gtk_widget_set_visible(outer, !w.hidden(n));
    gtk_widget_set_sensitive(outer, !w.disabled(n));
    switch (c.kind) {
      case ControlKind::Prompt:
      case ControlKind::Label: {
        std::string text = c.binding.bound() && c.kind == ControlKind::Label
                               ? rt::clip(rt::format_picture(c.picture, w.screen(n)))
                               : w.text(n);
        if (c.kind == ControlKind::Prompt && !heading_column(w, n))
          gtk_label_set_text_with_mnemonic(GTK_LABEL(widget), mnemonic(utf8(text)).c_str());
        else
          gtk_label_set_text(GTK_LABEL(widget), utf8(text).c_str());
        break;
      }
      case ControlKind::Button:
        if (s.captions[n - 1]) gtk_label_set_text_with_mnemonic(GTK_LABEL(s.captions[n - 1]), mnemonic(utf8(w.text(n))).c_str());
        else gtk_button_set_label(GTK_BUTTON(widget), mnemonic(utf8(w.text(n))).c_str());
        break;
      case ControlKind::Entry:
      case ControlKind::Text:
      case ControlKind::Spin:
      case ControlKind::Combo: {
        std::string text = utf8(rt::clip(c.picture.empty() ? w.screen(n).to_text()
                                                           : rt::format_picture(c.picture, w.screen(n))));
        text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
        if (text != s.shown_text[n - 1]) {
          gtk_editable_set_text(GTK_EDITABLE(widget), text.c_str());
          s.shown_text[n - 1] = text;
        }
        if (GtkWidget* month = s.calendars[n - 1]) {
          gtk_widget_set_visible(month, !w.hidden(n));
          gtk_widget_set_sensitive(month, !w.disabled(n));
          rt::Ymd d = rt::ymd(w.screen(n).to_int());
          if (d.year > 0) {
            GDateTime* day = g_date_time_new_local(d.year, d.month, d.day, 0, 0, 0);
            gtk_calendar_select_day(GTK_CALENDAR(month), day);
            g_date_time_unref(day);
          }
        }
        break;
      }
      case ControlKind::Check: {
        Value v = w.screen(n);
        bool on = v.is_number() && c.checked.is_number() ? v.to_number() == c.checked.to_number()
                                                         : rt::clip(v.to_text()) == rt::clip(c.checked.to_text());
        gtk_check_button_set_active(GTK_CHECK_BUTTON(widget), on);
        break;
      }
      case ControlKind::DropList: {
        std::vector<std::string> items = w.items(n);
        std::string key = joined(items);
        GtkStringList* model = GTK_STRING_LIST(gtk_drop_down_get_model(GTK_DROP_DOWN(widget)));
        if (key != s.shown_items[n - 1]) {
          std::vector<std::string> texts;
          for (const auto& i : items) texts.push_back(utf8(i));
          std::vector<const char*> strv;
          for (const auto& t : texts) strv.push_back(t.c_str());
          strv.push_back(nullptr);
          gtk_string_list_splice(model, 0, g_list_model_get_n_items(G_LIST_MODEL(model)), strv.data());
          s.shown_items[n - 1] = key;
        }
        int sel = w.selected_item(n);
        gtk_drop_down_set_selected(GTK_DROP_DOWN(widget), sel > 0 ? static_cast<guint>(sel - 1) : GTK_INVALID_LIST_POSITION);
        break;
      }
      case ControlKind::List: {
        std::vector<std::string> items = w.items(n);
        std::string key = joined(items);
        if (key != s.shown_items[n - 1]) {
          show_rows(s, n, items);
          s.shown_items[n - 1] = key;
        }
        int sel = w.selected_item(n);
        GtkListBoxRow* row = sel > 0 ? gtk_list_box_get_row_at_index(GTK_LIST_BOX(widget), sel - 1) : nullptr;
        if (gtk_list_box_get_selected_row(GTK_LIST_BOX(widget)) != row) gtk_list_box_select_row(GTK_LIST_BOX(widget), row);
        break;
      }
      case ControlKind::Option: {
        int sel = w.selected_item(n), index = 0;
        for (int m = n + 1; m <= w.count() && w.control(m).kind != ControlKind::Option; ++m)
          if (w.control(m).kind == ControlKind::Radio && s.widgets[m - 1])
            gtk_check_button_set_active(GTK_CHECK_BUTTON(s.widgets[m - 1]), ++index == sel);
        break;
      }
      case ControlKind::Sheet:
        if (int sel = w.selected_item(n); sel > 0) gtk_notebook_set_current_page(GTK_NOTEBOOK(widget), sel - 1);
        break;
      case ControlKind::Progress: {
        // A share the runtime gives moves the bar; none yet, it pulses (progress_cancel).
        double share = std::clamp(w.screen(n).to_number(), 0.0, 100.0) / 100.0;
        s.pulsing = share <= 0;
        if (!s.pulsing) gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(widget), share);
        break;
      }
      default:
        break;
    }
  }
  if (w.focus() != s.focus_shown) {
    int focus = w.focus();
    // Where the program puts no focus, a window starts on its first entry (or list), else on its
    // default button.
    if (focus == 0 && s.focus_shown < 0) {
      for (int n = 1; n <= w.count() && focus == 0; ++n) {
        ControlKind k = w.control(n).kind;
        if ((is_entry(k) || k == ControlKind::List) && s.widgets[n - 1] && !w.hidden(n) && !w.disabled(n)) focus = n;
      }
      if (focus == 0) focus = s.default_button;
    }
    s.focus_shown = w.focus();
    if (focus > 0 && s.widgets[focus - 1]) gtk_widget_grab_focus(s.widgets[focus - 1]);
  }
  s.syncing = false;
}

// ---- the user's actions ----

void GtkBackend::queue(Shown& s, std::function<WindowEvent()> action) {
  if (s.syncing) return;
  s.actions.push_back(std::move(action));
}

void GtkBackend::typed(Shown& s, int n) {
  if (s.syncing) return;
  std::string text = cp1252(gtk_editable_get_text(GTK_EDITABLE(s.widgets[n - 1])));
  s.shown_text[n - 1] = gtk_editable_get_text(GTK_EDITABLE(s.widgets[n - 1]));
  Window* w = s.window;
  queue(s, [w, n, text] { return w->type_into(n, text); });
}

void GtkBackend::left(Shown& s, int n) {
  Window* w = s.window;
  queue(s, [w, n] { return w->press(n); });
}

void GtkBackend::clicked(Shown& s, int n) {
  if (s.syncing) return;
  s.clicked = n;
  Window* w = s.window;
  queue(s, [w, n] { return w->press(n); });
}

void GtkBackend::toggled(Shown& s, int n) {
  if (s.syncing) return;
  bool on = gtk_check_button_get_active(GTK_CHECK_BUTTON(s.widgets[n - 1]));
  Window* w = s.window;
  queue(s, [w, n, on] { return w->type_into(n, on ? "1" : "0"); });
}

void GtkBackend::picked(Shown& s, int n) {
  if (s.syncing) return;
  GtkWidget* widget = s.widgets[n - 1];
  int index = -1;
  if (GTK_IS_DROP_DOWN(widget)) {
    guint sel = gtk_drop_down_get_selected(GTK_DROP_DOWN(widget));
    if (sel != GTK_INVALID_LIST_POSITION) index = static_cast<int>(sel);
  } else if (GtkListBoxRow* row = gtk_list_box_get_selected_row(GTK_LIST_BOX(widget))) {
    index = gtk_list_box_row_get_index(row);
  }
  std::vector<std::string> items = s.window->items(n);
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  Window* w = s.window;
  // The item by its place, so that two items of the same text stay apart.
  queue(s, [w, n, index] {
    std::vector<std::string> now = w->items(n);
    if (index >= static_cast<int>(now.size())) return WindowEvent{};
    std::string item = now[index];
    int first = 0;
    for (size_t i = 0; i < now.size() && first == 0; ++i)
      if (now[i] == item) first = static_cast<int>(i + 1);
    WindowEvent e = w->choose(n, item);
    if (first != index + 1) w->set_selected_item(n, index + 1);
    return e;
  });
}

void GtkBackend::activated(Shown& s, int n, int row) {
  // In a dialog a double-click presses the default button; a window without one hears it.
  if (s.default_button) {
    picked(s, n);
    clicked(s, s.default_button);
    return;
  }
  if (s.syncing || row < 0) return;
  Window* w = s.window;
  queue(s, [w, n, row] { return w->activate(n, row + 1); });
}

void GtkBackend::row_clicked(Shown& s, int n, int row, int presses) {
  if (s.syncing) return;
  GtkListBox* box = GTK_LIST_BOX(s.widgets[n - 1]);
  GtkListBoxRow* clicked_row = gtk_list_box_get_row_at_index(box, row);
  if (!clicked_row) return;
  s.syncing = true;  // the click chooses the row itself: the selection's own signal is no second choice
  gtk_list_box_select_row(box, clicked_row);
  gtk_widget_grab_focus(GTK_WIDGET(clicked_row));
  s.syncing = false;
  if (presses >= 2) activated(s, n, row);
  else picked(s, n);
}

bool GtkBackend::enter(Shown& s) {
  int d = s.default_button;
  if (d == 0 || !gtk_widget_is_visible(s.widgets[d - 1]) || !gtk_widget_is_sensitive(s.widgets[d - 1])) return false;
  GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(s.gtk));
  // A drop list's open list takes Enter for its item.
  for (GtkWidget* a = focus; a; a = gtk_widget_get_parent(a))
    if (GTK_IS_POPOVER(a)) return false;
  int n = 0;
  for (GtkWidget* a = focus; a && n == 0; a = gtk_widget_get_parent(a))
    for (size_t i = 0; i < s.widgets.size(); ++i)
      if (s.widgets[i] == a) n = static_cast<int>(i + 1);
  if (n > 0) {
    ControlKind k = s.window->control(n).kind;
    if (k == ControlKind::Text) return false;  // a new line in a multi-line text
    if (is_entry(k)) typed(s, n);              // what was typed, then the button
    if (k == ControlKind::List) picked(s, n);
  }
  clicked(s, d);
  return true;
}

void GtkBackend::day_picked(Shown& s, int n) {
  if (s.syncing) return;
  GDateTime* day = gtk_calendar_get_date(GTK_CALENDAR(s.calendars[n - 1]));
  std::string iso = rt::iso_date(rt::day_number(g_date_time_get_year(day), g_date_time_get_month(day),
                                                g_date_time_get_day_of_month(day)));
  g_date_time_unref(day);
  gtk_editable_set_text(GTK_EDITABLE(s.widgets[n - 1]), iso.c_str());  // typed as yyyy-mm-dd
  typed(s, n);
}

void GtkBackend::member(Shown& s, int n) {
  if (s.syncing) return;
  Window* w = s.window;
  queue(s, [w, n] { return w->press(n); });
}

void GtkBackend::close_asked(Shown& s) {
  bool ended = script_ended_close_;
  script_ended_close_ = false;
  s.actions.push_back([ended] {
    WindowEvent e{Event::CloseWindow};
    e.script_ended = ended;
    return e;
  });
}

bool GtkBackend::key(Shown& s, guint keyval, GdkModifierType state) {
  int code = key_code(keyval, state);
  if (code == 0) return false;
  if (s.window->alerted(code)) {
    s.actions.push_back([code] { return WindowEvent{Event::AlertKey, 0, code}; });
    return true;
  }
  if (code == KeyEsc) {
    close_asked(s);  // as the window's cancel control: the frame closes it cancelled
    return true;
  }
  if ((keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter) && !(state & (GDK_CONTROL_MASK | GDK_ALT_MASK)) && !driven_)
    return enter(s);
  return false;
}

bool GtkBackend::located(Shown& s, int n, guint keyval) {
  gunichar ch = gdk_keyval_to_unicode(keyval);
  if (ch < 0x20 || ch == 0x7F) return false;
  auto now = std::chrono::steady_clock::now();
  if (now - s.typed_at > std::chrono::seconds(1)) s.typed_prefix.clear();
  s.typed_at = now;
  char buf[8] = {};
  g_unichar_to_utf8(ch, buf);
  s.typed_prefix += cp1252(buf);
  std::vector<std::string> items = s.window->items(n);
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].size() >= s.typed_prefix.size() && same_text(items[i].substr(0, s.typed_prefix.size()), s.typed_prefix)) {
      GtkListBoxRow* row = gtk_list_box_get_row_at_index(GTK_LIST_BOX(s.widgets[n - 1]), static_cast<int>(i));
      gtk_list_box_select_row(GTK_LIST_BOX(s.widgets[n - 1]), row);
      gtk_widget_grab_focus(GTK_WIDGET(row));
      return true;
    }
  gtk_widget_error_bell(s.widgets[n - 1]);
  return true;
}

// ---- waiting ----

void GtkBackend::pump() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

void GtkBackend::wait(const std::function<bool()>& done) {
  pump();
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

WindowEvent GtkBackend::perform(Shown& s, std::function<WindowEvent()> action) {
  try {
    return action();
  } catch (const InputError& e) {
    if (driving_) throw ScriptError(*driving_, std::string(e.what()) + " in " + window_name(*s.window));
    gtk_widget_error_bell(s.gtk);  // a person tried what the window does not allow: nothing happens
    return WindowEvent{};
  }
}

WindowEvent GtkBackend::next_event(Window& window) {
  Shown& s = shown(window);
  while (true) {
    sync(s);
    look(s);
    fit(s);
    take_moves(s);
    std::string kind = (window.find("?Progress:Cancel") ? "progress-" : "window-") + window.procedure();
    if (!s.screenshot_done) {
      s.screenshot_done = true;
      screenshot(s.gtk, kind);
    }
    inspect(s.gtk, &window, kind);
    if (s.actions.empty() && driven_) {
      pump();
      drive(s);
    }
    while (s.actions.empty()) g_main_context_iteration(nullptr, TRUE);
    std::function<WindowEvent()> action = std::move(s.actions.front());
    s.actions.pop_front();
    WindowEvent e = perform(s, std::move(action));
    driving_.reset();
    if (e.kind != Event::None) return e;
  }
}

WindowEvent GtkBackend::timer_event(Window& window) {
  Shown& s = shown(window);
  sync(s);
  look(s);
  // The timer runs in GTK's main loop; what the user does meanwhile comes first.
  bool due = false;
  guint source = g_timeout_add(static_cast<guint>(window.timer()) * 10, [](gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
  }, &due);
  while (!due && s.actions.empty()) g_main_context_iteration(nullptr, TRUE);
  if (!due) g_source_remove(source);
  while (!s.actions.empty()) {
    std::function<WindowEvent()> action = std::move(s.actions.front());
    s.actions.pop_front();
    WindowEvent e = perform(s, std::move(action));
    if (e.kind != Event::None) return e;
  }
  return {Event::Timer};
}

bool GtkBackend::answers(const Window& window, const std::function<bool(const ScriptLine&)>& takes) {
  if (!driven_) return true;  // a person answers whatever comes
  return ScriptedBackend().answers(window, takes);
}

// ---- the script playing the user ----

void GtkBackend::drive(Shown& s) {
  Window& w = *s.window;
  std::optional<ScriptLine> line = script().peek();
  if (!line) {
    script_ended_close_ = true;
    gtk_window_close(GTK_WINDOW(s.gtk));
    if (s.actions.empty()) close_asked(s);
    return;
  }
  if (!is_window_verb(line->verb)) {
    if (!w.claims(line->verb)) refuse_line(*line, w);
    script().take();
    driving_ = line;
    if (line->verb == Verb::Cancel) {
      gtk_window_close(GTK_WINDOW(s.gtk));  // as Esc or the title bar's close
      return;
    }
    if (line->verb == Verb::Calendar) {
      for (int n = 1; n <= w.count(); ++n) {
        GtkWidget* month = s.calendars[n - 1];
        if (!month || !gtk_widget_is_visible(month) || !gtk_widget_is_sensitive(month)) continue;
        rt::Ymd d = rt::ymd(line->date);
        GDateTime* day = g_date_time_new_local(d.year, d.month, d.day, 0, 0, 0);
        gtk_calendar_select_day(GTK_CALENDAR(month), day);  // the day clicked
        g_date_time_unref(day);
        if (s.actions.empty()) day_picked(s, n);
        if (s.default_button) press_button(s.widgets[s.default_button - 1]);
        return;
      }
    }
    if (line->verb == Verb::Pick) {
      int list = 0;
      for (int n = 1; n <= w.count() && list == 0; ++n)
        if (w.control(n).kind == ControlKind::List) list = n;
      int rows = list ? static_cast<int>(w.items(list).size()) : 0;
      if (list && line->count >= 1 && line->count <= rows) {
        GtkListBox* box = GTK_LIST_BOX(s.widgets[list - 1]);
        GtkListBoxRow* row = gtk_list_box_get_row_at_index(box, line->count - 1);
        gtk_list_box_select_row(box, row);
        if (gtk_list_box_get_selected_row(box) == row && s.actions.empty()) picked(s, list);
        g_signal_emit_by_name(box, "row-activated", row);  // the double click
        return;
      }
    }
    // What has no widget of its own (a date for the calendar, a row the list does not have) goes
    // to the window as the scripted backend gives it.
    ScriptLine taken = *line;
    s.actions.push_back([taken] {
      WindowEvent command{Event::Command};
      command.line = taken;
      return command;
    });
    return;
  }
  if (line->verb == Verb::Close) {
    script().take();
    gtk_window_close(GTK_WINDOW(s.gtk));
    return;
  }
  if (line->verb == Verb::Resize) {
    // The runtime keeps the size within the window's limits, then the screen shows it (sync).
    script().take();
    Window* win = &w;
    int width = line->width, height = line->height;
    s.actions.push_back([win, width, height] { return win->resize(width, height); });
    return;
  }
  if (line->verb == Verb::Key) {
    if (!w.alerted(line->key)) throw ScriptError(*line, window_name(w) + " does not react to " + key_name(line->key));
    script().take();
    // The key pressed, as the window's key controller hears it.
    auto [keyval, mods] = gdk_key(line->key);
    if (!key(s, keyval, mods) || s.actions.empty()) {
      int code = line->key;
      s.actions.push_back([code] { return WindowEvent{Event::AlertKey, 0, code}; });
    }
    return;
  }
  int n = w.find(line->control);
  if (n == 0) throw ScriptError(*line, "no control " + line->control + " in " + window_name(w));
  script().take();
  driving_ = line;
  const Control& c = w.control(n);
  GtkWidget* widget = s.widgets[n - 1];
  bool usable = widget && gtk_widget_is_visible(widget) && gtk_widget_is_sensitive(widget);
  std::string value = line->value;
  Window* win = &w;
  if (!usable || widget == nullptr) {
    // The widget cannot be reached: the runtime says why.
    Verb verb = line->verb;
    s.actions.push_back([win, n, verb, value] {
      if (verb == Verb::Set) return win->type_into(n, value);
      if (verb == Verb::Choose) return win->choose(n, value);
      return win->press(n);
    });
    return;
  }
  switch (line->verb) {
    case Verb::Set:
      if (is_entry(c.kind)) {
        gtk_editable_set_text(GTK_EDITABLE(widget), utf8(value).c_str());
        gtk_widget_activate(widget);  // Enter
        if (s.actions.empty()) typed(s, n);
        return;
      }
      if (c.kind == ControlKind::Check && (rt::clip(value) == "1" || rt::clip(value) == "0")) {
        bool on = rt::clip(value) == "1";
        if (gtk_check_button_get_active(GTK_CHECK_BUTTON(widget)) != on) gtk_check_button_set_active(GTK_CHECK_BUTTON(widget), on);
        if (s.actions.empty()) toggled(s, n);  // ticked already: the click is still the user's action
        return;
      }
      break;
    case Verb::Accept:
      if (c.kind == ControlKind::Button) {
        press_button(widget);
        if (s.actions.empty()) clicked(s, n);
        return;
      }
      if (c.kind == ControlKind::Radio || c.kind == ControlKind::Tab) {
        member(s, n);
        return;
      }
      left(s, n);
      return;
    case Verb::Choose: {
      std::vector<std::string> items = w.items(n);
      int found = -1;
      for (size_t i = 0; i < items.size() && found < 0; ++i)
        if (items[i] == value) found = static_cast<int>(i);
      for (size_t i = 0; i < items.size() && found < 0; ++i)
        if (same_text(items[i], value)) found = static_cast<int>(i);
      if (found < 0) break;
      if (c.kind == ControlKind::DropList) {
        gtk_drop_down_set_selected(GTK_DROP_DOWN(widget), static_cast<guint>(found));
        if (s.actions.empty()) picked(s, n);
        return;
      }
      if (c.kind == ControlKind::List) {
        GtkListBoxRow* row = gtk_list_box_get_row_at_index(GTK_LIST_BOX(widget), found);
        gtk_list_box_select_row(GTK_LIST_BOX(widget), row);
        if (s.actions.empty()) picked(s, n);
        return;
      }
      if (c.kind == ControlKind::Option || c.kind == ControlKind::Sheet) {
        // The radio or tab of that text.
        int seen = 0;
        for (int m = n + 1; m <= w.count() && w.control(m).kind != c.kind; ++m) {
          ControlKind k = w.control(m).kind;
          if (k != ControlKind::Radio && k != ControlKind::Tab) continue;
          if (seen++ != found) continue;
          if (k == ControlKind::Radio) {
            gtk_check_button_set_active(GTK_CHECK_BUTTON(s.widgets[m - 1]), TRUE);
            if (s.actions.empty()) member(s, m);
          } else {
            gtk_notebook_set_current_page(GTK_NOTEBOOK(widget), found);
            if (s.actions.empty()) member(s, m);
          }
          return;
        }
      }
      break;
    }
    default:
      break;
  }
  // No widget action fits: the runtime refuses it in its own words.
  Verb verb = line->verb;
  s.actions.push_back([win, n, verb, value] {
    if (verb == Verb::Set) return win->type_into(n, value);
    if (verb == Verb::Choose) return win->choose(n, value);
    return win->press(n);
  });
}

// ---- screenshots ----

namespace {

Inspector& inspector() {
  static Inspector shared;
  return shared;
}

// Until the window is shown and laid out.
void settle(GtkWidget* window) {
  for (int i = 0; i < 400 && !(gtk_widget_get_mapped(window) && gtk_widget_get_width(window) > 0); ++i) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(5000);
  }
  for (int i = 0; i < 20; ++i) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(2000);
  }
}

}  // namespace

void set_inspector(Inspector i) { inspector() = std::move(i); }

bool save_picture(GtkWidget* window, const std::string& png) {
  int width = gtk_widget_get_width(window), height = gtk_widget_get_height(window);
  GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(window));
  if (width <= 0 || height <= 0 || !renderer) return false;
  GdkPaintable* paintable = gtk_widget_paintable_new(window);
  GtkSnapshot* snapshot = gtk_snapshot_new();
  gdk_paintable_snapshot(paintable, GDK_SNAPSHOT(snapshot), width, height);
  GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
  bool saved = false;
  if (node) {
    graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(width), static_cast<float>(height));
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &bounds);
    saved = gdk_texture_save_to_png(texture, png.c_str());
    g_object_unref(texture);
    gsk_render_node_unref(node);
  }
  g_object_unref(paintable);
  return saved;
}

void GtkBackend::inspect(GtkWidget* window, const Window* runtime, const std::string& kind) {
  if (!inspector()) return;
  settle(window);
  inspector()(window, runtime, kind);
}

void GtkBackend::screenshot(GtkWidget* window, const std::string& name) {
  const char* dir = std::getenv("DARA4_SCREENSHOTS");
  if (!dir || !*dir) return;
  namespace fs = std::filesystem;
  fs::path base = fs::path(dir) / file_safe(name);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (fs::exists(base.string() + ".png")) return;
  settle(window);
  if (!save_picture(window, base.string() + ".png")) return;
  std::ofstream texts(base.string() + ".txt");
  for (const auto& t : widget_texts(window)) texts << t << '\n';
}

// ---- starting ----

Backend* start(bool driven, std::string* error) {
  static GtkBackend* backend = nullptr;
  if (!backend) {
    bool display = false;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
      if (const char* v = std::getenv(name); v && *v) display = true;
    // The windows' class on the desktop (WM_CLASS): desktops group them under the program's name.
    g_set_prgname("dara4");
    g_set_application_name("DARA4");
    if (!display || !gtk_init_check()) {
      if (error) *error = display ? "cannot open the display for the desktop windows" : "no display: set DISPLAY or WAYLAND_DISPLAY, or pass --script FILE";
      return nullptr;
    }
    backend = new GtkBackend(driven);  // GTK stays up for the process
  }
  backend->set_driven(driven);
  return backend;
}

}  // namespace dara::window::desktop
