#pragma once
// The lines a report text box lays its text out in: a hard line break (CR LF, CR or LF) starts a
// line; within a paragraph the words are wrapped at the box's width, measured with the layer's
// own character widths for the font, so that the lines are the same on every machine. A word
// wider than the box is cut where it no longer fits.
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/layout.h"

namespace dara::report {

// The width of `text` (Windows-1252) in thousandths of an inch in `font`.
int text_width(std::string_view text, const Font& font);

// The lines of `text` in a box `width` thousandths of an inch wide; each line at most
// `max_chars` characters. Trailing blanks of a line are dropped.
std::vector<std::string> text_box_lines(std::string_view text, int width, const Font& font, size_t max_chars);

}  // namespace dara::report
