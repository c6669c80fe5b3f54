#pragma once
// Report controls placed by their top left corner and sized by what they show, and the columns
// a report is written in: its bands and its delimited lines are lists of them.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/layout.h"
#include "platform/runtime/value.h"
#include "platform/runtime/variable.h"

namespace dara::report_frame {

// A place inside a band, in thousandths of an inch.
struct Place {
  int x = 0, y = 0;
};

// A column of a band or of a delimited line: a caption, or a value shown with its picture. The
// value is the column's own function, else its variable, else the value the report names
// `field` ("LOC:EXISTR"), else the field of this thread's buffer ("UNI:UND").
struct Column {
  std::string field;
  std::string picture;  // "@s15"; in a delimited line, none gives the value clipped
  Place at;
  std::string caption;            // a caption instead of a value, written as this file is
  Var* variable = nullptr;
  std::function<Value()> value;
};

// A caption of a band.
Column text(std::string caption, Place at);

// The values a report names for its columns, by name.
using Names = std::map<std::string, std::function<Value()>, std::less<>>;

std::function<Value()> value_of(const Column& column, const Names* names = nullptr);
// What it shows now.
Value current(const Column& column, const Names* names = nullptr);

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
// holds the digits its picture can show, however narrow the field it stands for.
report::Control count_of(std::string counted_band, Place at, int width, std::string picture = "@s10");
// The controls of a band, in the columns' order.
std::vector<report::Control> controls_of(const std::vector<Column>& columns, const Names* names = nullptr);
report::Band detail_band(std::string name, int height, const std::vector<Column>& columns,
                         const Names* names = nullptr);
// A delimited line: each value, formatted with its picture or clipped, as a field
// (`delimited_field`: a "|" or line end inside it written as a blank) and followed by "|"; the last
// without one unless `closed`.
std::string delimited_line(const std::vector<Column>& columns, const Names* names = nullptr, bool closed = true);
// Bold and underlined, as column titles and totals are.
report::Font bold_underlined(bool italic = false);

}  // namespace dara::report_frame
