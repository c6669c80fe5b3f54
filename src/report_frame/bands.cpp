#include "report_frame/bands.h"

#include <algorithm>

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

report::Control count_of(std::string counted_band, Place at, int width) {
  return report::count(std::move(counted_band), "@s10", line_at(at, std::max(width, width_of(10))));
}

report::Band detail_band(std::string name, int height, const std::vector<Column>& columns) {
  std::vector<report::Control> controls;
  for (const Column& c : columns) controls.push_back(shown(field_value(c.field), c.picture, c.at));
  return report::detail(std::move(name), height, std::move(controls));
}

}  // namespace dara::report_frame
