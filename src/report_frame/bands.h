#pragma once
// Report controls placed by their top left corner and sized by what they show, and detail bands
// made of fields.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/layout.h"
#include "platform/runtime/value.h"

namespace dara::report_frame {

// A place inside a band, in thousandths of an inch.
struct Place {
  int x = 0, y = 0;
};

// A field of a detail band.
struct Column {
  std::string field;  // "UNI:UND"
  std::string picture;
  Place at;
};

// The width of a field of `chars` characters of the layout's font.
int width_of(size_t chars);
// The box of one line of that font at `at`, `width` wide.
report::Rect line_at(Place at, int width);
// A caption of a report band, wide enough for its text; `utf8` is written as this file is, the
// page holds Windows-1252.
report::Control caption(std::string_view utf8, Place at);
report::Control shown(std::function<Value()> value, std::string picture, Place at);
// A count of the prints of `counted_band` (every detail when empty), shown whole even when it has
// more digits than its field is wide: cut to the field it would show a smaller number. Its box
// holds the ten digits its picture can show, however narrow the field it stands for.
report::Control count_of(std::string counted_band, Place at, int width);
// A detail band of fields of this thread's buffers.
report::Band detail_band(std::string name, int height, const std::vector<Column>& columns);
// Bold and underlined, as column titles and totals are.
report::Font bold_underlined(bool italic = false);

}  // namespace dara::report_frame
