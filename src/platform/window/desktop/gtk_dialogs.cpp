// The desktop backend's dialogs that are no runtime window of their own: message boxes, the
// output dialog, the progress window's pumping and the preview.
#include <cmath>
#include <filesystem>

#include "platform/report/page.h"
#include "platform/report/render.h"
#include "platform/runtime/text.h"
#include "platform/window/desktop/gtk_backend.h"

namespace dara::window::desktop {

namespace {

// ---- icons of our own ----

void draw_icon(GtkDrawingArea*, cairo_t* cr, int width, int height, gpointer data) {
  // The enum value itself travels in the user-data pointer, so nothing is allocated and nothing
  // has to outlive the widget that draws it.
  auto icon = static_cast<Icon>(GPOINTER_TO_INT(data));
  // In the 40 by 40 area that icon_widget asks for, the centre is (20, 20) and r is 18, which
  // leaves a two pixel margin round the shape.
  double size = std::min(width, height), cx = width / 2.0, cy = height / 2.0, r = size / 2.0 - 2;
  const char* glyph = nullptr;
  switch (icon) {
    case Icon::Information:
      cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
      cairo_set_source_rgb(cr, 0.16, 0.42, 0.80);
      cairo_fill(cr);
      glyph = "i";
      break;
    case Icon::Question:
      cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
      cairo_set_source_rgb(cr, 0.20, 0.55, 0.35);
      cairo_fill(cr);
      glyph = "?";
      break;
    case Icon::Exclamation:
      cairo_move_to(cr, cx, cy - r);
      cairo_line_to(cr, cx + r, cy + r * 0.85);
      cairo_line_to(cr, cx - r, cy + r * 0.85);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 0.95, 0.75, 0.10);
      cairo_fill(cr);
      glyph = "!";
      break;
    case Icon::Hand:  // the stop sign
      for (int i = 0; i < 8; ++i) {
        // The corners start at 22.5 degrees and step by 45, so the octagon stands on a flat side.
        // Starting at 0 would stand it on a corner.
        double a = M_PI / 8 + i * M_PI / 4;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
      }
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 0.80, 0.12, 0.12);
      cairo_fill(cr);
      glyph = "X";
      break;
    case Icon::None:  // a picture that is not there: a grey frame
      cairo_rectangle(cr, 1, 1, width - 2, height - 2);
      cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      // Returns before the text is drawn, because glyph is still null here and cairo needs a real
      // string.
      return;
  }
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size * 0.55);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, glyph, &ext);
  cairo_set_source_rgb(cr, icon == Icon::Exclamation ? 0.1 : 1, icon == Icon::Exclamation ? 0.1 : 1,
                       icon == Icon::Exclamation ? 0.1 : 1);
  // Centres the ink and not the text's advance box: the bearings are the ink's offset from the
  // drawing origin, so they are taken off along with half the extents. The exclamation mark is
  // lowered by a fifth of r (3.6 pixels at r = 18), since the triangle is widest near its base.
  cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing + (icon == Icon::Exclamation ? r * 0.2 : 0));
  cairo_show_text(cr, glyph);
}

// Builds the window without showing it, so the caller can fill it first. The caller also destroys
// it: the close handlers used by the dialogs here refuse GTK's own closing.
GtkWidget* dialog_window(const std::string& title, GtkWindow* parent) {
  GtkWidget* win = gtk_window_new();
  gtk_window_set_title(GTK_WINDOW(win), title.c_str());
  gtk_window_set_resizable(GTK_WINDOW(win), FALSE);
  if (parent) {
    gtk_window_set_transient_for(GTK_WINDOW(win), parent);
    gtk_window_set_modal(GTK_WINDOW(win), TRUE);
  }
  return win;
}

GtkWidget* margins(GtkWidget* w, int m = 12) {
  gtk_widget_set_margin_top(w, m);
  gtk_widget_set_margin_bottom(w, m);
  gtk_widget_set_margin_start(w, m);
  gtk_widget_set_margin_end(w, m);
  return w;
}

// Returning TRUE stops GTK from destroying the window on a close request. The request is merely
// noted, and the loop in answer() turns it into a button and then destroys the window itself.
gboolean keep_open(GtkWindow*, gpointer data) {
  *static_cast<bool*>(data) = true;
  return TRUE;
}

// Sets the same flag as a close request, so Esc and closing give the same answer. Other keys
// return FALSE and go on to the focused widget.
gboolean on_escape_closes(GtkEventControllerKey*, guint keyval, guint, GdkModifierType, gpointer data) {
  if (keyval != GDK_KEY_Escape) return FALSE;
  *static_cast<bool*>(data) = true;
  return TRUE;
}

// What a message box button needs when clicked: where to write the answer, and which answer it
// stands for. The signal holds this object's address, so it must stay in place until the window is
// gone.
struct Press {
  Button* result;
  Button button;
};

void on_box_button(GtkButton*, gpointer data) {
  auto* p = static_cast<Press*>(data);
  *p->result = p->button;
}

enum class Glyph { Tick, Cross, Door, Frame };

// Shapes are given as fractions of the widget's size, so they scale with it. At 16 pixels the tick
// and cross get a line of 16 / 7, about 2.3 pixels, and the door one of 1.6; the lower bounds keep
// lines visible at smaller sizes.
void draw_glyph(GtkDrawingArea*, cairo_t* cr, int width, int height, gpointer data) {
  auto glyph = static_cast<Glyph>(GPOINTER_TO_INT(data));
  double w = width, h = height;
  cairo_set_line_width(cr, std::max(2.0, w / 7));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (glyph) {
    case Glyph::Tick:
      cairo_set_source_rgb(cr, 0.15, 0.60, 0.25);
      cairo_move_to(cr, w * 0.15, h * 0.55);
      cairo_line_to(cr, w * 0.40, h * 0.80);
      cairo_line_to(cr, w * 0.85, h * 0.22);
      cairo_stroke(cr);
      break;
    case Glyph::Cross:
      cairo_set_source_rgb(cr, 0.80, 0.15, 0.15);
      cairo_move_to(cr, w * 0.2, h * 0.2);
      cairo_line_to(cr, w * 0.8, h * 0.8);
      cairo_move_to(cr, w * 0.8, h * 0.2);
      cairo_line_to(cr, w * 0.2, h * 0.8);
      cairo_stroke(cr);
      break;
    case Glyph::Door:  // leaving: an open door with an arrow going out of it
      cairo_set_line_width(cr, std::max(1.5, w / 10));
      cairo_set_source_rgb(cr, 0.45, 0.30, 0.15);
      cairo_rectangle(cr, w * 0.12, h * 0.10, w * 0.45, h * 0.80);
      cairo_stroke(cr);
      cairo_set_source_rgb(cr, 0.80, 0.15, 0.15);
      cairo_move_to(cr, w * 0.35, h * 0.50);
      cairo_line_to(cr, w * 0.90, h * 0.50);
      cairo_move_to(cr, w * 0.70, h * 0.30);
      cairo_line_to(cr, w * 0.90, h * 0.50);
      cairo_line_to(cr, w * 0.70, h * 0.70);
      cairo_stroke(cr);
      break;
    case Glyph::Frame:
      cairo_set_line_width(cr, 1);
      cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
      // The half pixel puts the one pixel line on the middle of a pixel row, so it comes out sharp
      // instead of smeared over two.
      cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
      cairo_stroke(cr);
      break;
  }
}

}  // namespace

namespace {

// Matches by name without regard to case or extension: "Aceptar.ICO" becomes "aceptar.ico", loses
// everything from its last dot and gives the tick. Just one extension goes, so "exits.old.ico" is
// compared as "exits.old" and gets the frame.
Glyph glyph_of(std::string_view file) {
  std::string name = rt::lower(rt::clip(file));
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return name == "aceptar"    ? Glyph::Tick
         : name == "cancelar" ? Glyph::Cross
         : name == "exits"    ? Glyph::Door
                              : Glyph::Frame;
}

}  // namespace

// Uses the same lookup as button_icon, so the two cannot disagree: the frame is the sign that the
// name is not one of those known.
bool has_button_icon(std::string_view file) { return glyph_of(file) != Glyph::Frame; }

// Returns a new widget with a floating reference, which the container it is put in takes over. The
// glyph is settled here once; the draw function sees just its number.
GtkWidget* button_icon(std::string_view file) {
  Glyph glyph = glyph_of(file);
  GtkWidget* area = gtk_drawing_area_new();
  gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(area), 16);
  gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(area), 16);
  gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(area), draw_glyph, GINT_TO_POINTER(static_cast<int>(glyph)), nullptr);
  gtk_widget_set_valign(area, GTK_ALIGN_CENTER);
  return area;
}

GtkWidget* icon_widget(Icon icon) {
  GtkWidget* area = gtk_drawing_area_new();
  gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(area), 40);
  gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(area), 40);
  gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(area), draw_icon, GINT_TO_POINTER(static_cast<int>(icon)), nullptr);
  gtk_widget_set_valign(area, GTK_ALIGN_START);
  return area;
}

// ---- message boxes ----

Answer GtkBackend::answer(const MessageBox& box) {
  // Shows the box and blocks in wait() until `result` is no longer Button::None. The signal
  // handlers hold the addresses of locals (close_asked, result, the presses), so every way out of
  // this function, the throw included, has to destroy the window first.
  GtkWidget* win = dialog_window(utf8(box.caption), top());
  bool close_asked = false;
  g_signal_connect(win, "close-request", G_CALLBACK(keep_open), &close_asked);
  GtkWidget* outer = margins(gtk_box_new(GTK_ORIENTATION_VERTICAL, 12));
  gtk_window_set_child(GTK_WINDOW(win), outer);
  GtkWidget* body = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_box_append(GTK_BOX(outer), body);
  // Without this test a box with no icon would show the grey frame that draw_icon paints for
  // Icon::None.
  if (box.icon != Icon::None) {
    GtkWidget* icon = icon_widget(box.icon);
    gtk_accessible_update_property(GTK_ACCESSIBLE(icon), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   std::string(icon_name(box.icon)).c_str(), -1);
    gtk_box_append(GTK_BOX(body), icon);
  }
  // A bar in the text is a line break: "One|Two" shows on two lines. It is replaced before the
  // conversion, while the text is still in the runtime's encoding.
  GtkWidget* text = gtk_label_new(utf8(rt::replace_all(box.text, "|", "\n")).c_str());
  gtk_label_set_wrap(GTK_LABEL(text), TRUE);
  gtk_label_set_max_width_chars(GTK_LABEL(text), 60);
  gtk_widget_set_halign(text, GTK_ALIGN_START);
  gtk_box_append(GTK_BOX(body), text);
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  gtk_widget_set_halign(row, GTK_ALIGN_END);
  gtk_box_append(GTK_BOX(outer), row);

  Button result = Button::None;
  // Serves three purposes: the button Enter presses, the answer when the script has none, and the
  // answer to closing a box that has several buttons but no Cancel.
  Button fallback = box.effective_default();
  std::vector<std::unique_ptr<Press>> presses;
  std::map<Button, GtkWidget*> widgets;
  for (Button b : buttons_of(box.buttons)) {
    GtkWidget* w = gtk_button_new_with_label(std::string(button_name(b)).c_str());
    // Each Press is allocated on its own because the signal keeps its address; held by value, they
    // would move when the vector grows.
    presses.push_back(std::make_unique<Press>(Press{&result, b}));
    g_signal_connect(w, "clicked", G_CALLBACK(on_box_button), presses.back().get());
    gtk_box_append(GTK_BOX(row), w);
    widgets[b] = w;
  }
  gtk_window_set_default_widget(GTK_WINDOW(win), widgets[fallback]);
  gtk_widget_add_css_class(widgets[fallback], "suggested-action");
  // Esc is the box's cancel (or its only button), as closing it is.
  GtkEventController* keys = gtk_event_controller_key_new();
  // In the capture phase the window sees the key before the focused button does, so Esc works
  // wherever the focus is.
  gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
  g_signal_connect(keys, "key-pressed", G_CALLBACK(on_escape_closes), &close_asked);
  gtk_widget_add_controller(win, keys);
  gtk_window_present(GTK_WINDOW(win));
  gtk_widget_grab_focus(widgets[fallback]);
  screenshot(win, "message");
  inspect(win, nullptr, "message");

  if (driven_) {
    Button pressed = fallback;  // no answer in the script: the user presses Enter
    if (std::optional<ScriptLine> line = script().take(Verb::Answer)) {
      if (!contains(box.buttons, line->button)) {
        // The window goes before the exception leaves, as its handlers point into this stack frame
        // and the user would otherwise be left with a box nobody waits for.
        gtk_window_destroy(GTK_WINDOW(win));
        std::string offered;
        for (Button b : buttons_of(box.buttons)) offered += (offered.empty() ? "" : ", ") + std::string(button_name(b));
        throw ScriptError(*line, "the message box offers only " + offered);
      }
      pressed = line->button;
    }
    press_button(widgets[pressed]);
    // press_button delivers the click at once, so normally on_box_button has already set the
    // result. If the click did not get through, the answer is set here, so that the wait below
    // cannot hang a scripted run.
    if (result == Button::None) result = pressed;
  }
  wait([&] {
    // A button already pressed wins over a close request. Otherwise a box with one button answers
    // with that button, one that offers Cancel answers Cancel, and any other answers with its
    // default.
    if (close_asked && result == Button::None) {
      std::vector<Button> offered = buttons_of(box.buttons);
      result = offered.size() == 1                   ? offered.front()
               : contains(box.buttons, Button::Cancel) ? Button::Cancel
                                                       : fallback;
    }
    return result != Button::None;
  });
  gtk_window_destroy(GTK_WINDOW(win));
  pump();
  return {result, false, true};
}

// ---- the output dialog ----

namespace {

// The null at the end is what gtk_string_list_new stops at. These texts are more than labels:
// output() hands the selected one back as the answer's destination, so changing one changes what
// the runtime receives.
const char* const kDestinations[] = {"Pantalla", "Impresora", "Disco", "Archivo", "MetaFile", "Email", nullptr};

// Lives on output()'s stack and is shared by all the dialog's handlers, which report by setting
// `done`. While it is 0 the dialog keeps waiting.
struct OutputWidgets {
  GtkWidget* destination;
  GtkWidget* base;
  GtkWidget* copies;
  GtkWidget* printer;
  int done = 0;  // 1 accepted, 2 cancelled
};

void on_output_ok(GtkButton*, gpointer data) { static_cast<OutputWidgets*>(data)->done = 1; }
void on_output_cancel(GtkButton*, gpointer data) { static_cast<OutputWidgets*>(data)->done = 2; }
gboolean on_output_close(GtkWindow*, gpointer data) {
  // Closing counts as cancelling. TRUE keeps the window alive, because output() destroys it after
  // its wait.
  static_cast<OutputWidgets*>(data)->done = 2;
  return TRUE;
}
// Enter is "Aceptar" wherever the focus is (the destination's drop list too, unless its list is
// open to pick from), Esc "Cancelar".
gboolean on_output_key(GtkEventControllerKey* keys, guint keyval, guint, GdkModifierType state, gpointer data) {
  auto* o = static_cast<OutputWidgets*>(data);
  if (keyval == GDK_KEY_Escape) {
    o->done = 2;
    return TRUE;
  }
  // Enter with Ctrl or Alt held is not taken as accepting and passes on to the focused widget.
  if ((keyval != GDK_KEY_Return && keyval != GDK_KEY_KP_Enter) || (state & (GDK_CONTROL_MASK | GDK_ALT_MASK))) return FALSE;
  GtkWidget* win = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(keys));
  // Looks from the focused widget up through its parents for a popover. Finding one means the drop
  // list is open, and Enter must then reach it to choose the item instead of accepting the whole
  // dialog.
  for (GtkWidget* a = gtk_root_get_focus(GTK_ROOT(win)); a; a = gtk_widget_get_parent(a))
    if (GTK_IS_POPOVER(a)) return FALSE;
  o->done = 1;
  return TRUE;
}

void on_chooser_response(GtkNativeDialog* dialog, int response, gpointer data) {
  auto* o = static_cast<OutputWidgets*>(data);
  // Any other response leaves the entry as it was. A chosen file may have no local path, in which
  // case the path is null and the entry is kept too.
  if (response == GTK_RESPONSE_ACCEPT) {
    if (GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog))) {
      char* path = g_file_get_path(file);
      if (path) gtk_editable_set_text(GTK_EDITABLE(o->base), path);
      g_free(path);
      g_object_unref(file);
    }
  }
  // Drops the reference on_browse received when it created the chooser. GTK does not own native
  // dialogs, so this runs for every response, accepted or not.
  g_object_unref(dialog);
}

// Returns as soon as the chooser is shown; the choice arrives later in on_chooser_response. The
// save action lets the user type the name of a file that does not exist yet.
void on_browse(GtkButton* button, gpointer data) {
  GtkWindow* parent = GTK_WINDOW(gtk_widget_get_root(GTK_WIDGET(button)));
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new("Nombre de los archivos", parent,
                                                              GTK_FILE_CHOOSER_ACTION_SAVE, "Aceptar", "Cancelar");
  g_signal_connect(chooser, "response", G_CALLBACK(on_chooser_response), data);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

GtkWidget* prompt_label(const char* text) {
  GtkWidget* l = gtk_label_new(text);
  gtk_widget_set_halign(l, GTK_ALIGN_START);
  return l;
}

}  // namespace

OutputAnswer GtkBackend::output(const OutputChoice& proposed) {
  // Fills the dialog from the proposal, lets the script or the user change it, waits for `done`
  // and reads the fields back. The handlers point at `o`, so the window must be destroyed before
  // this function returns.
  OutputWidgets o{};
  GtkWidget* win = dialog_window("Salida del Informe", top());
  g_signal_connect(win, "close-request", G_CALLBACK(on_output_close), &o);
  GtkWidget* outer = margins(gtk_box_new(GTK_ORIENTATION_VERTICAL, 10));
  gtk_window_set_child(GTK_WINDOW(win), outer);
  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
  gtk_box_append(GTK_BOX(outer), grid);

  GtkStringList* destinations = gtk_string_list_new(kDestinations);
  // Selects a destination without regard to case. An unknown name is added at the end: with the
  // six built-in ones, n is 6 and the new item gets index 6. It reads o.destination when called,
  // so the drop list must have been created by then.
  auto select_destination = [&](const std::string& name) {
    guint n = g_list_model_get_n_items(G_LIST_MODEL(destinations));
    for (guint i = 0; i < n; ++i)
      if (rt::equal_nocase(gtk_string_list_get_string(destinations, i), name)) {
        gtk_drop_down_set_selected(GTK_DROP_DOWN(o.destination), i);
        return;
      }
    gtk_string_list_append(destinations, name.c_str());  // one the settings or the script name
    gtk_drop_down_set_selected(GTK_DROP_DOWN(o.destination), n);
  };
  // The drop list takes over the reference to `destinations`, so the list may be used just as long
  // as the window lives.
  o.destination = gtk_drop_down_new(G_LIST_MODEL(destinations), nullptr);
  o.base = gtk_entry_new();
  gtk_editable_set_width_chars(GTK_EDITABLE(o.base), 40);
  o.copies = gtk_spin_button_new_with_range(1, 999, 1);
  o.printer = gtk_entry_new();
  GtkWidget* browse = gtk_button_new_with_label("...");
  g_signal_connect(browse, "clicked", G_CALLBACK(on_browse), &o);
  gtk_grid_attach(GTK_GRID(grid), prompt_label("Destino :"), 0, 0, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), o.destination, 1, 0, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), prompt_label("Archivo :"), 0, 1, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), o.base, 1, 1, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), browse, 2, 1, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), prompt_label("Copias :"), 0, 2, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), o.copies, 1, 2, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), prompt_label("Impresora :"), 0, 3, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), o.printer, 1, 3, 1, 1);
  // The prompts are separate labels with no tie to their fields, so each field is given its name
  // for assistive tools here.
  for (auto [w, name] : {std::pair{o.destination, "Destino"}, {o.base, "Archivo"}, {o.copies, "Copias"},
                         {o.printer, "Impresora"}})
    gtk_accessible_update_property(GTK_ACCESSIBLE(w), GTK_ACCESSIBLE_PROPERTY_LABEL, name, -1);

  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  gtk_widget_set_halign(row, GTK_ALIGN_END);
  gtk_box_append(GTK_BOX(outer), row);
  GtkWidget* ok = gtk_button_new_with_label("Aceptar");
  GtkWidget* cancel = gtk_button_new_with_label("Cancelar");
  g_signal_connect(ok, "clicked", G_CALLBACK(on_output_ok), &o);
  g_signal_connect(cancel, "clicked", G_CALLBACK(on_output_cancel), &o);
  gtk_box_append(GTK_BOX(row), ok);
  gtk_box_append(GTK_BOX(row), cancel);
  gtk_window_set_default_widget(GTK_WINDOW(win), ok);
  gtk_widget_add_css_class(ok, "suggested-action");
  GtkEventController* keys = gtk_event_controller_key_new();
  gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
  g_signal_connect(keys, "key-pressed", G_CALLBACK(on_output_key), &o);
  gtk_widget_add_controller(win, keys);

  select_destination(utf8(proposed.destination));
  gtk_editable_set_text(GTK_EDITABLE(o.base), utf8(proposed.base).c_str());
  // A proposal of zero or fewer copies shows as 1, and the spin button itself holds larger numbers
  // to 999.
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(o.copies), std::max(1, proposed.copies));
  gtk_editable_set_text(GTK_EDITABLE(o.printer), utf8(proposed.printer).c_str());
  gtk_window_present(GTK_WINDOW(win));
  gtk_widget_grab_focus(o.base);  // the first entry: the files' name
  screenshot(win, "output");
  inspect(win, nullptr, "output");

  OutputAnswer answer;
  if (driven_) {
    // A scripted cancel is looked for first. Failing that, an output line fills the fields, and
    // with neither line the proposal is accepted as it stands.
    if (auto line = script().take(Verb::Cancel)) {
      answer.line = std::move(line);
      press_button(cancel);
    } else {
      if (auto out = script().take(Verb::Output)) {
        select_destination(utf8(out->destination));
        gtk_editable_set_text(GTK_EDITABLE(o.base), utf8(out->base).c_str());
        // Zero copies or an empty printer in the script line means it gave none, and the proposed
        // value stays. The destination and the base are overwritten whatever the line holds.
        if (out->copies > 0) gtk_spin_button_set_value(GTK_SPIN_BUTTON(o.copies), out->copies);
        if (!out->printer.empty()) gtk_editable_set_text(GTK_EDITABLE(o.printer), utf8(out->printer).c_str());
        // The line is moved into the answer last, after its fields have been read.
        answer.line = std::move(out);
      }
      press_button(ok);
    }
  }
  wait([&] { return o.done != 0; });
  answer.cancelled = o.done == 2;
  // Starting from the proposal means a cancelled dialog returns it unchanged, and so does a
  // destination when nothing is selected.
  answer.choice = proposed;
  if (!answer.cancelled) {
    guint sel = gtk_drop_down_get_selected(GTK_DROP_DOWN(o.destination));
    if (sel != GTK_INVALID_LIST_POSITION) answer.choice.destination = cp1252(gtk_string_list_get_string(destinations, sel));
    answer.choice.base = cp1252(gtk_editable_get_text(GTK_EDITABLE(o.base)));
    answer.choice.copies = gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(o.copies));
    answer.choice.printer = cp1252(gtk_editable_get_text(GTK_EDITABLE(o.printer)));
  }
  // Comes after the fields are read, since destroying the window takes the entries and the list of
  // destinations with it. The pump then lets GTK take the window off the screen before the runtime
  // goes on.
  gtk_window_destroy(GTK_WINDOW(win));
  pump();
  return answer;
}

// ---- the progress window ----

std::optional<ScriptLine> GtkBackend::progress_opened(Window& window) {
  shown(window);
  pump();
  // The script's cancel line is taken once, when the window opens. progress_cancel is given such a
  // line as `planned` and compares its count with the records done.
  if (driven_) return script().take(Verb::ProgressCancel);
  return std::nullopt;
}

bool GtkBackend::progress_cancel(Window& window, int64_t records, const std::optional<ScriptLine>& planned) {
  Shown& s = shown(window);
  int cancel = window.find("?Progress:Cancel");
  // The count is a threshold and not an exact match: with a count of 50 and calls at 40 and 60
  // records, Cancel is pressed at 60. Testing that nothing was clicked yet keeps it to one press
  // at a time, and `cancel` is 0 when the window has no such control.
  if (driven_ && planned && records >= planned->count && s.clicked == 0 && cancel) {
    GtkWidget* button = s.widgets[cancel - 1];
    if (button && gtk_widget_is_visible(button) && gtk_widget_is_sensitive(button)) press_button(button);
    if (s.clicked == 0) s.clicked = cancel;  // hidden or disabled: the runtime says why it cannot be pressed
  }
  // The window is redrawn and the user heard every tenth of a second, from GTK's main loop.
  auto now = std::chrono::steady_clock::now();
  bool first = !s.screenshot_done && records > 0;
  // Most calls skip the screen work to keep the report fast: calls 40 ms apart reach GTK on every
  // third one. A click already noted, or the first call with records done, does not wait for the
  // interval.
  if (now - last_pump_ >= std::chrono::milliseconds(100) || s.clicked || first) {
    last_pump_ = now;
    // The widgets take the runtime's current values before the picture is taken and GTK runs, so
    // both show this call's progress.
    sync(s);
    look(s);
    if (int bar = window.find("?Progress:Thermometer"); bar && s.pulsing && records > 0 && s.widgets[bar - 1])
      gtk_progress_bar_pulse(GTK_PROGRESS_BAR(s.widgets[bar - 1]));
    if (first) {
      s.screenshot_done = true;
      screenshot(s.gtk, "progress-" + window.procedure());
      inspect(s.gtk, &window, "progress-" + window.procedure());
    }
    pump();
  }
  // Tested after the pump, so a click the user made during it is reported by this same call.
  // Resetting `clicked` lets a later press be noticed again.
  if (cancel && s.clicked == cancel) {
    s.clicked = 0;
    s.actions.clear();  // the progress window posts the press itself
    return true;
  }
  return false;
}

// ---- the preview ----

namespace {

struct PreviewRef {
  GtkBackend* backend;
  int what;
};

// What each button of the preview does. The number is kept in the button's entry in `refs`, where
// on_preview_button reads it and the driver looks for it.
enum { kFirst, kPrevious, kNext, kLast, kPrint, kExport, kClose };

void draw_preview(GtkDrawingArea*, cairo_t* cr, int, int, gpointer data) {
  auto* b = static_cast<GtkBackend*>(data);
  GtkBackend::Preview* p = b->preview();
  // There is no preview once preview_closed() has let it go, and a report may have no pages; in
  // both cases nothing is painted.
  if (!p || p->page_count() == 0) return;
  const report::Page* page = nullptr;
  // Reading a page can throw, and an exception must not travel through GTK's C code that called
  // this function.
  try {
    page = &p->model();
  } catch (const std::exception&) {
    return;  // a page that cannot be read stays blank
  }
  // After this scaling everything is drawn in the page's own units: at a scale of 0.096 a page
  // 8500 wide covers 816 pixels. show_page sizes the area with the same factor.
  cairo_scale(cr, p->scale, p->scale);
  cairo_rectangle(cr, 0, 0, page->width, page->height);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  report::draw_page(cr, *page);
}

// Puts a user's click in the form of a script line, so preview_action returns the same type
// whether a person or the script acted.
ScriptLine preview_line(Verb verb, std::string source, std::string format = {}) {
  ScriptLine line;
  line.verb = verb;
  line.source = std::move(source);
  line.format = std::move(format);
  return line;
}

// Paging is done here and leaves the wait in preview_action running. Printing, exporting and
// closing end it, by setting `action` or `closed`.
void on_preview_button(GtkButton*, gpointer data) {
  auto* r = static_cast<std::pair<GtkBackend*, int>*>(data);
  GtkBackend::Preview* p = r->first->preview();
  if (!p) return;
  int last = static_cast<int>(p->page_count()) - 1;
  switch (r->second) {
    case kFirst: r->first->show_page(0); break;
    // Can ask for page -1 from the first page, or one past the end in the next case; show_page
    // brings the number back into range.
    case kPrevious: r->first->show_page(p->page - 1); break;
    case kNext: r->first->show_page(p->page + 1); break;
    case kLast: r->first->show_page(last); break;
    case kPrint: p->action = preview_line(Verb::PreviewPrint, "preview print"); break;
    case kExport:
      p->action = preview_line(Verb::PreviewExport, "preview export " + p->export_format, p->export_format);
      // The format is meant for one press: the driver sets it just before clicking. Cleared here,
      // it cannot leak into a later export; a person's click finds it empty.
      p->export_format.clear();
      break;
    case kClose: p->closed = true; break;
  }
}

void on_zoom(GObject* drop, GParamSpec*, gpointer data) {
  auto* b = static_cast<GtkBackend*>(data);
  GtkBackend::Preview* p = b->preview();
  if (!p) return;
  static const double zooms[] = {0.5, 0.75, 1.0, 1.5, 2.0};
  guint sel = gtk_drop_down_get_selected(GTK_DROP_DOWN(drop));
  // The factors follow the order of the drop list's texts, so both must change together: 150% is
  // index 3 and gives 0.096 * 1.5 = 0.144. An index out of range, such as no selection, falls back
  // to 100%.
  p->scale = 96.0 / 1000.0 * zooms[sel < 5 ? sel : 2];
  // Asks for the same page again, because the area's size depends on the scale as well as on the
  // page.
  b->show_page(p->page);
}

gboolean on_preview_close(GtkWindow*, gpointer data) {
  if (GtkBackend::Preview* p = static_cast<GtkBackend*>(data)->preview()) p->closed = true;
  return TRUE;
}

gboolean on_preview_key(GtkEventControllerKey*, guint keyval, guint, GdkModifierType, gpointer data) {
  auto* b = static_cast<GtkBackend*>(data);
  GtkBackend::Preview* p = b->preview();
  if (!p) return FALSE;
  // Escape only raises the flag; the window stays until preview_closed() destroys it. Keys not
  // handled below return FALSE, so GTK goes on with them.
  if (keyval == GDK_KEY_Escape) p->closed = true;
  else if (keyval == GDK_KEY_Page_Down) b->show_page(p->page + 1);
  else if (keyval == GDK_KEY_Page_Up) b->show_page(p->page - 1);
  else if (keyval == GDK_KEY_Home) b->show_page(0);
  else if (keyval == GDK_KEY_End) b->show_page(static_cast<int>(p->page_count()) - 1);
  else return FALSE;
  return TRUE;
}

}  // namespace

void GtkBackend::show_page(int page) {
  Preview* p = preview_.get();
  if (!p) return;
  // With no pages `last` is -1, the page is held at 0 and the label reads "Pagina 0 de 0". With
  // five pages, asking for index 9 gives index 4 and "Pagina 5 de 5".
  int last = static_cast<int>(p->page_count()) - 1;
  p->page = std::clamp(page, 0, std::max(0, last));
  std::string text = "Pagina " + std::to_string(p->page_count() == 0 ? 0 : p->page + 1) + " de " + std::to_string(p->page_count());
  gtk_label_set_text(GTK_LABEL(p->page_label), text.c_str());
  // The page's size from its model, drawn at the zoom.
  int width = 8500, height = 11000;
  // The sizes set above stand in when there are no pages or the page cannot be read, so the area
  // keeps a sensible size. The model read here stays cached for draw_preview.
  if (p->page_count() != 0) {
    try {
      const report::Page& model = p->model();
      width = model.width;
      height = model.height;
    } catch (const std::exception&) {
    }
  }
  gtk_drawing_area_set_content_width(GTK_DRAWING_AREA(p->area), static_cast<int>(width * p->scale));
  gtk_drawing_area_set_content_height(GTK_DRAWING_AREA(p->area), static_cast<int>(height * p->scale));
  gtk_widget_queue_draw(p->area);
}

std::optional<ScriptLine> GtkBackend::preview_action(const PreviewView& view) {
  // The window is built on the first call and reused by later ones, which ignore `view`. The
  // pointer to its pages is kept, so they must live until preview_closed().
  if (!preview_) {
    preview_ = std::make_unique<Preview>();
    Preview& p = *preview_;
    p.pages = view.pages;
    p.scale = 96.0 / 1000.0;
    GtkWidget* win = gtk_window_new();
    p.window = win;
    gtk_window_set_title(GTK_WINDOW(win), ("Vista Previa - " + utf8(view.procedure) +
                                           (view.incomplete ? " - Informe incompleto" : ""))
                                              .c_str());
    gtk_window_set_default_size(GTK_WINDOW(win), 900, 700);  // within a 1366 by 768 screen
    if (GtkWindow* parent = top()) {
      gtk_window_set_transient_for(GTK_WINDOW(win), parent);
      gtk_window_set_modal(GTK_WINDOW(win), TRUE);
    }
    g_signal_connect(win, "close-request", G_CALLBACK(on_preview_close), this);
    GtkEventController* keys = gtk_event_controller_key_new();
    g_signal_connect(keys, "key-pressed", G_CALLBACK(on_preview_key), this);
    gtk_widget_add_controller(win, keys);
    GtkWidget* outer = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_window_set_child(GTK_WINDOW(win), outer);
    GtkWidget* bar = margins(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6), 6);
    gtk_box_append(GTK_BOX(outer), bar);
    auto add = [&](const std::string& text, int what, const char* name) {
      GtkWidget* b = gtk_button_new_with_label(text.c_str());
      // Every button gets one entry, in the order it is added to the bar. The driver below relies
      // on that order, and the signal holds the entry's address, hence the separate allocation.
      p.refs.push_back(std::make_unique<std::pair<GtkBackend*, int>>(this, what));
      g_signal_connect(b, "clicked", G_CALLBACK(on_preview_button), p.refs.back().get());
      gtk_accessible_update_property(GTK_ACCESSIBLE(b), GTK_ACCESSIBLE_PROPERTY_LABEL, name, -1);
      gtk_box_append(GTK_BOX(bar), b);
      return b;
    };
    add("|<", kFirst, "Primera pagina");
    add("<", kPrevious, "Pagina anterior");
    p.page_label = gtk_label_new("");
    gtk_box_append(GTK_BOX(bar), p.page_label);
    add(">", kNext, "Pagina siguiente");
    add(">|", kLast, "Ultima pagina");
    const char* const zooms[] = {"50%", "75%", "100%", "150%", "200%", nullptr};
    p.zoom = gtk_drop_down_new_from_strings(zooms);
    // Selected before the signal is connected: otherwise on_zoom would run now and call show_page
    // while the drawing area does not exist yet.
    gtk_drop_down_set_selected(GTK_DROP_DOWN(p.zoom), 2);
    g_signal_connect(p.zoom, "notify::selected", G_CALLBACK(on_zoom), this);
    gtk_accessible_update_property(GTK_ACCESSIBLE(p.zoom), GTK_ACCESSIBLE_PROPERTY_LABEL, "Zoom", -1);
    gtk_box_append(GTK_BOX(bar), p.zoom);
    add("Imprimir", kPrint, "Imprimir");
    // The buttons the report added: its export.
    for (const auto& [number, text] : view.buttons) add(utf8(text), kExport, utf8(text).c_str());
    add("Cerrar", kClose, "Cerrar");
    if (!view.note.empty()) {
      // Beside the page count, on a line of its own: where "Imprimir" writes the pages.
      GtkWidget* note = gtk_label_new(utf8(view.note).c_str());
      gtk_label_set_xalign(GTK_LABEL(note), 0);
      gtk_widget_set_margin_start(note, 8);
      gtk_widget_set_margin_end(note, 8);
      gtk_box_append(GTK_BOX(outer), note);
    }
    p.area = gtk_drawing_area_new();
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(p.area), draw_preview, this, nullptr);
    gtk_widget_set_halign(p.area, GTK_ALIGN_CENTER);
    GtkWidget* scrolled = gtk_scrolled_window_new();
    gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scrolled), p.area);
    gtk_widget_set_vexpand(scrolled, TRUE);
    gtk_box_append(GTK_BOX(outer), scrolled);
    preview_window_ = win;
    toplevels_.push_back(win);
    // Needs the page label and the drawing area, so it comes after both have been made.
    show_page(0);
    gtk_window_present(GTK_WINDOW(win));
    screenshot(win, "preview");
    inspect(win, nullptr, "preview");
  }
  Preview& p = *preview_;
  // Forgets the action returned last time, which would end the wait below at once. `closed` is not
  // reset: once closed, the preview keeps answering with nothing until preview_closed().
  p.action.reset();
  if (driven_) {
    std::optional<ScriptLine> next = script().peek();
    // Merely peeks, so a line meant for something else stays in the script for the window beneath.
    // The close request goes through on_preview_close, which sets `closed`.
    if (!next || !is_preview_verb(next->verb)) {
      gtk_window_close(GTK_WINDOW(p.window));  // the user closed it and went on beneath
    } else {
      script().take();
      // The button the line stands for, found by its accessible role in the bar.
      int what = next->verb == Verb::PreviewPrint ? kPrint
                 : next->verb == Verb::PreviewClose ? kClose
                 : next->verb == Verb::PreviewExport ? kExport
                                                     : -1;
      // The bar's buttons come in the order of their refs.
      GtkWidget* button = nullptr;
      if (what >= 0) {
        GtkWidget* bar = gtk_widget_get_first_child(gtk_window_get_child(GTK_WINDOW(p.window)));
        size_t index = 0;
        // Only buttons are counted, as the page label and the zoom list also sit in the bar but
        // have no entry in `refs`. Print is the fifth button, so index 4 meets the entry holding
        // kPrint. With several export buttons the last one is taken.
        for (GtkWidget* c = gtk_widget_get_first_child(bar); c; c = gtk_widget_get_next_sibling(c)) {
          if (!GTK_IS_BUTTON(c)) continue;
          if (index < p.refs.size() && p.refs[index]->second == what) button = c;
          ++index;
        }
      }
      // Must be set before the press, because on_preview_button reads the format during the click.
      if (next->verb == Verb::PreviewExport) p.export_format = next->format;
      if (button) press_button(button);
      if (!p.action && !p.closed) p.action = next;  // preview png: no button of its own
    }
  }
  wait([&] { return p.action.has_value() || p.closed; });
  // Closing wins over an action that was also set.
  if (p.closed) return std::nullopt;
  return p.action;
}

void GtkBackend::clipboard(const std::string& text) {
  // Without a display there is no clipboard and the text is dropped. GTK takes UTF-8, hence the
  // conversion.
  if (GdkDisplay* display = gdk_display_get_default())
    gdk_clipboard_set_text(gdk_display_get_clipboard(display), utf8(text).c_str());
}

void GtkBackend::preview_closed() {
  // May be called when no preview was ever opened, or twice; it then does nothing.
  if (!preview_) return;
  g_signal_handlers_disconnect_by_data(preview_->window, this);
  // Taken off the list before it is destroyed, so that toplevels_ never holds a dead window.
  std::erase(toplevels_, preview_->window);
  gtk_window_destroy(GTK_WINDOW(preview_->window));
  // Follows the destruction of the window, because the buttons' signals point at the entries in
  // `refs` that are freed here.
  preview_.reset();
  preview_window_ = nullptr;
  pump();
}

}  // namespace dara::window::desktop
