/*
 * Builds the descriptions of windows: controls made by small factory functions, and bindings that
 * tie a control to a program variable. A binding is a pair of functions, one reading the variable
 * as a Value and one storing a Value back with conversion to the variable's type. The factories go
 * through make and then fill in the fields their kind needs. A control's number is its position in
 * the list counted from 1, which is what WindowResource::find returns.
 */
#include "platform/window/resource.h"

#include "platform/runtime/text.h"
#include "platform/runtime/variable.h"

namespace dara::window {

// Both lambdas hold a reference, here and in the overloads below, so the variable must outlive
// every copy of the binding.
Binding bind(Var& variable) {
  return {[&variable] { return variable.get(); }, [&variable](const Value& v) { variable.set(v); }};
}

Binding bind(std::string& text) {
  return {[&text] { return Value(text); }, [&text](const Value& v) { text = v.to_text(); }};
}

Binding bind(int64_t& number) {
  return {[&number] { return Value(number); }, [&number](const Value& v) { number = v.to_int(); }};
}

Binding bind(double& number) {
  return {[&number] { return Value(number); }, [&number](const Value& v) { number = v.to_number(); }};
}

Binding bind(int& number) {
  return {[&number] { return Value(number); }, [&number](const Value& v) { number = static_cast<int>(v.to_int()); }};
}

// A stored number keeps its low eight bits: 300 becomes 44 and -1 becomes 255. Reading widens the
// byte to int, so the Value is built from a number.
Binding bind(uint8_t& byte) {
  return {[&byte] { return Value(int{byte}); },
          [&byte](const Value& v) { byte = static_cast<uint8_t>(static_cast<uint64_t>(v.to_int()) & 0xFF); }};
}

// The design font's dialog unit is 6/4 pixels across and 13/8 down (an average character of 6 by
// 13 pixels), rounded to the nearest pixel.
int dialog_x(int units) { return (units * 3 + (units >= 0 ? 1 : -1)) / 2; }
// Division truncates toward zero, so half the divisor is added with the sign of the operand and
// halves round away from zero: 4 units are 6.5 pixels and give (52 + 4) / 8 = 7, and -4 gives -7.
// dialog_x does the same with 3/2.
int dialog_y(int units) { return (units * 13 + (units >= 0 ? 4 : -4)) / 8; }

std::string_view kind_name(ControlKind kind) {
  switch (kind) {
    case ControlKind::Prompt: return "prompt";
    case ControlKind::Label: return "label";
    case ControlKind::Entry: return "entry";
    case ControlKind::Text: return "text";
    case ControlKind::Spin: return "spin";
    case ControlKind::Button: return "button";
    case ControlKind::Check: return "check box";
    case ControlKind::DropList: return "drop list";
    case ControlKind::Combo: return "combo";
    case ControlKind::List: return "list";
    case ControlKind::Option: return "option group";
    case ControlKind::Radio: return "radio button";
    case ControlKind::Sheet: return "sheet";
    case ControlKind::Tab: return "tab";
    case ControlKind::Group: return "group box";
    case ControlKind::Image: return "image";
    case ControlKind::Progress: return "progress bar";
    case ControlKind::Line: return "line";
    case ControlKind::Box: return "box";
  }
  // Reached only by a value outside the enumerators. The switch has no default, which lets a
  // compiler warn when a new kind lacks a name.
  return "control";
}

namespace {
// Takes the equate before the text, while prompt, label and group take the text first and swap the
// two here. Both are strings, so a mix-up compiles without complaint.
Control make(ControlKind kind, std::string equate, std::string text = {}, Binding binding = {}) {
  Control c;
  c.kind = kind;
  c.equate = std::move(equate);
  c.text = std::move(text);
  c.binding = std::move(binding);
  return c;
}
}  // namespace

Control prompt(std::string text, std::string equate) { return make(ControlKind::Prompt, std::move(equate), std::move(text)); }
Control label(std::string text, std::string equate) { return make(ControlKind::Label, std::move(equate), std::move(text)); }
// This overload puts the equate first; the type of the second argument, Binding or string, tells
// it from the one above.
Control label(std::string equate, Binding binding, std::string picture) {
  Control c = make(ControlKind::Label, std::move(equate), {}, std::move(binding));
  c.picture = std::move(picture);
  return c;
}
Control entry(std::string equate, std::string picture, Binding binding) {
  Control c = make(ControlKind::Entry, std::move(equate), {}, std::move(binding));
  c.picture = std::move(picture);
  return c;
}
Control text_box(std::string equate, Binding binding) { return make(ControlKind::Text, std::move(equate), {}, std::move(binding)); }
Control spin(std::string equate, std::string picture, Binding binding) {
  Control c = make(ControlKind::Spin, std::move(equate), {}, std::move(binding));
  c.picture = std::move(picture);
  return c;
}
Control button(std::string equate, std::string text) { return make(ControlKind::Button, std::move(equate), std::move(text)); }
Control check(std::string equate, std::string text, Binding binding) {
  return make(ControlKind::Check, std::move(equate), std::move(text), std::move(binding));
}
// The choices travel as one string, stored as given; nothing here splits or checks it.
Control drop_list(std::string equate, std::string items, Binding binding) {
  Control c = make(ControlKind::DropList, std::move(equate), {}, std::move(binding));
  c.items = std::move(items);
  return c;
}
Control combo(std::string equate, std::string picture, std::string items, Binding binding) {
  Control c = make(ControlKind::Combo, std::move(equate), {}, std::move(binding));
  c.picture = std::move(picture);
  c.items = std::move(items);
  return c;
}
Control list_box(std::string equate, Binding binding) { return make(ControlKind::List, std::move(equate), {}, std::move(binding)); }
Control option(std::string equate, std::string text, Binding binding) {
  return make(ControlKind::Option, std::move(equate), std::move(text), std::move(binding));
}
// A radio button gets a value but no binding; of the two, only the option group is tied to a
// variable.
Control radio(std::string equate, std::string text, Value value) {
  Control c = make(ControlKind::Radio, std::move(equate), std::move(text));
  c.value = std::move(value);
  return c;
}
Control sheet(std::string equate, Binding binding) { return make(ControlKind::Sheet, std::move(equate), {}, std::move(binding)); }
Control tab(std::string equate, std::string text) { return make(ControlKind::Tab, std::move(equate), std::move(text)); }
Control group(std::string text, std::string equate) { return make(ControlKind::Group, std::move(equate), std::move(text)); }
// The file name is carried in the control's text field.
Control image(std::string equate, std::string file) { return make(ControlKind::Image, std::move(equate), std::move(file)); }
Control progress_bar(std::string equate, Binding binding) {
  return make(ControlKind::Progress, std::move(equate), {}, std::move(binding));
}

int WindowResource::find(std::string_view equate) const {
  // Controls may have an empty equate, and without this check an empty search would match the
  // first of them.
  if (equate.empty()) return 0;
  // The first match wins when an equate occurs twice. In the list of progress_resource,
  // "?progress:cancel" matches index 3 and gives 4; 0 is left free to mean not found.
  for (size_t i = 0; i < controls.size(); ++i)
    if (rt::equal_nocase(controls[i].equate, equate)) return static_cast<int>(i + 1);
  return 0;
}

}  // namespace dara::window
