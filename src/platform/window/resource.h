#pragma once
// A window as the program declares it: title, help id and its controls in layout order, numbered
// from 1. A control names the variable it shows through a Binding, a pair of functions, so it can
// show a process-wide variable, a record field or a window local alike.
//
//   WindowResource r{"Informes de Bodegas", "Dorp2:WinRptBDG", {
//       prompt("Tipo de Informe :"),
//       drop_list("?GLO:TIP_INF", "Resumido|Detallado", bind(GLO_TIP_INF)).with_tip("Tipo de Informe"),
//       entry("?GLO:DESDE", "@s30", bind(GLO_DESDE)),
//       button("?Cancel", "Salir"),
//   }};
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace dara {
class Var;
}

namespace dara::window {

struct Binding {
  std::function<Value()> get;
  std::function<void(const Value&)> set;
  bool bound() const { return static_cast<bool>(get); }
};

Binding bind(Var& variable);
Binding bind(std::string& text);  // a window local text, kept as given
Binding bind(int64_t& number);
Binding bind(double& number);
Binding bind(int& number);
Binding bind(uint8_t& byte);      // wraps as a BYTE does

enum class ControlKind {
  Prompt,       // a caption beside another control
  Label,        // a fixed text (or a text line bound to a variable)
  Entry,        // typed into
  Text,         // a multi-line entry
  Spin,         // a number entry with arrows
  Button,
  Check,        // check box: the variable holds the checked or unchecked value
  DropList,     // pick one item of a list that drops down
  Combo,        // a drop list that can also be typed into
  List,         // a list box of rows; the variable holds the chosen row's value
  Option,       // a group of radio buttons; the variable holds the chosen radio's value
  Radio,        // belongs to the nearest Option before it
  Sheet,        // a set of tabs; the variable holds the number of the chosen tab
  Tab,          // belongs to the nearest Sheet before it
  Group,        // a box around other controls
  Image,
  Progress,     // a bar showing a percentage
  Line,
  Box,
};

std::string_view kind_name(ControlKind kind);

// Where a control stands in the window's design, in dialog units: a quarter of the window font's
// average character width across, an eighth of its height down (dialog_x and dialog_y give them
// in pixels). A control the design does not place has no width.
struct DesignPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool declared() const { return width > 0 && height > 0; }
  bool operator==(const DesignPlace&) const = default;
};

// Dialog units in pixels, for the window font the designs are drawn in.
int dialog_x(int units);
int dialog_y(int units);

struct ControlFlags {
  bool hidden = false;
  bool disabled = false;
  bool required = false;
  bool read_only = false;
  bool default_button = false;
  bool calendar = false;  // a date entry a person may also pick from a month calendar
};

struct Control {
  ControlKind kind = ControlKind::Label;
  std::string equate;   // "?GLO:DESDE", "?Button2"; empty for controls nobody addresses
  std::string text;     // caption, button text, image file
  std::string picture;  // "@s30", "@d6.", "@n-15.2"
  std::string tip;
  std::string icon;     // a button's picture beside its caption ("Aceptar.ICO"); the desktop draws its own
  std::string items;    // drop lists and lists: "A|B|C"; "Text|#value" gives an item its own value
  std::string headings; // a list's column headings, "Codigo|Descripcion" (an empty one: a column without)
  std::string with;     // the field it stands with on the screen: a button's field, the entry shown in its place
  Binding binding;
  ControlFlags flags;
  Value checked = 1;    // check box: the variable's value when checked
  Value unchecked = 0;  //            and when not
  Value value;          // radio: the option group's value when chosen (its text when null)
  DesignPlace at;       // where the design puts it (none: the backend lays it out)

  Control& with_tip(std::string t) { tip = std::move(t); return *this; }
  Control& with_icon(std::string i) { icon = std::move(i); return *this; }
  Control& with_picture(std::string p) { picture = std::move(p); return *this; }
  Control& with_text(std::string t) { text = std::move(t); return *this; }
  Control& with_equate(std::string e) { equate = std::move(e); return *this; }
  Control& with_headings(std::string h) { headings = std::move(h); return *this; }
  Control& stands_with(std::string field) { with = std::move(field); return *this; }
  Control& with_values(Value on, Value off) { checked = std::move(on); unchecked = std::move(off); return *this; }
  Control& hidden() { flags.hidden = true; return *this; }
  Control& disabled() { flags.disabled = true; return *this; }
  Control& required() { flags.required = true; return *this; }
  Control& read_only() { flags.read_only = true; return *this; }
  Control& default_button() { flags.default_button = true; return *this; }
  Control& calendar() { flags.calendar = true; return *this; }
  Control& placed(int x, int y, int width, int height) { at = {x, y, width, height}; return *this; }
};

Control prompt(std::string text, std::string equate = {});
Control label(std::string text, std::string equate = {});
Control label(std::string equate, Binding binding, std::string picture = {});  // a text line showing a variable
Control entry(std::string equate, std::string picture, Binding binding);
Control text_box(std::string equate, Binding binding);
Control spin(std::string equate, std::string picture, Binding binding);
Control button(std::string equate, std::string text);
Control check(std::string equate, std::string text, Binding binding);
Control drop_list(std::string equate, std::string items, Binding binding);
Control combo(std::string equate, std::string picture, std::string items, Binding binding);
Control list_box(std::string equate, Binding binding = {});
Control option(std::string equate, std::string text, Binding binding);
Control radio(std::string equate, std::string text, Value value = {});
Control sheet(std::string equate, Binding binding = {});
Control tab(std::string equate, std::string text);
Control group(std::string text, std::string equate = {});
Control image(std::string equate, std::string file);
Control progress_bar(std::string equate, Binding binding = {});

struct WindowResource {
  std::string title;
  std::string help_id;
  std::vector<Control> controls;  // control n is controls[n - 1]
  int timer = 0;                  // hundredths of a second; 0 = no timer
  int width = 0, height = 0;      // the design size in dialog units; 0 = none (the backend sizes it)

  // The number of the control with that equate (any letter case), or 0.
  int find(std::string_view equate) const;
};

}  // namespace dara::window
