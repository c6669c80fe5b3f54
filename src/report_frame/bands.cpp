#include "report_frame/bands.h"

#include <algorithm>

#include "platform/data/record.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/text.h"
#include "report_frame/fields.h"

namespace dara::report_frame {

namespace {

constexpr int kLineHeight = 177;

}  // namespace

report::Rect line_at(Place at, int width) { return {at.x, at.y, width, kLineHeight}; }

// Wide enough for `chars` characters of Arial 8.
int width_of(size_t chars) { return static_cast<int>(chars) * 75 + 60; }

report::Font bold_underlined(bool italic) {
  report::Font f;
  f.weight = report::Font::bold;
  f.underline = true;
  f.italic = italic;
  return f;
}

report::Control caption(std::string_view utf8, Place at) {
  std::string text = rt::utf8_to_cp1252(utf8);
  int width = width_of(text.size());
  return report::label(std::move(text), line_at(at, width));
}

report::Control shown(std::function<Value()> value, std::string picture, Place at) {
  int width = width_of(static_cast<size_t>(rt::picture_width(picture)));
  return report::field(std::move(value), std::move(picture), line_at(at, width));
}

report::Control count_of(std::string counted_band, Place at, int width, std::string picture) {
  int digits = width_of(static_cast<size_t>(rt::picture_width(picture)));
  return report::count(std::move(counted_band), std::move(picture), line_at(at, std::max(width, digits)));
}

Column text(std::string caption, Place at) { return {.at = at, .caption = std::move(caption)}; }

std::function<Value()> value_of(const Column& c, const Names* names) {
  if (c.value) return c.value;
  if (c.variable) return variable_value(*c.variable);
  if (names) {
    auto found = names->find(c.field);
    if (found != names->end()) return found->second;
  }
  return field_value(c.field);
}

// What a column shows now; a field is read in its buffer, without a control's source.
Value current(const Column& c, const Names* names) {
  if (c.value) return c.value();
  if (c.variable) return c.variable->get();
  if (names) {
    auto found = names->find(c.field);
    if (found != names->end()) return found->second();
  }
  size_t colon = c.field.find(':');
  return data::buffer(std::string_view(c.field).substr(0, colon)).get(std::string_view(c.field).substr(colon + 1));
}

std::vector<report::Control> controls_of(const std::vector<Column>& columns, const Names* names) {
  std::vector<report::Control> controls;
  controls.reserve(columns.size());
  for (const Column& c : columns)
    controls.push_back(c.caption.empty() ? shown(value_of(c, names), c.picture, c.at) : caption(c.caption, c.at));
  return controls;
}

report::Band detail_band(std::string name, int height, const std::vector<Column>& columns, const Names* names) {
  return report::detail(std::move(name), height, controls_of(columns, names));
}

std::string delimited_line(const std::vector<Column>& columns, const Names* names, bool closed) {
  std::string line;
  for (size_t i = 0; i < columns.size(); ++i) {
    const Column& c = columns[i];
    Value value = current(c, names);
    line += delimited_field(c.picture.empty() ? rt::clip(value.to_text()) : rt::format_picture(c.picture, value));
    if (closed || i + 1 < columns.size()) line += "|";
  }
  return line;
}

}  // namespace dara::report_frame
