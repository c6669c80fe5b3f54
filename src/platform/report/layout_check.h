#pragma once
// What a layout's controls take on the page at the widest texts they can print, and where two of
// them would print over each other. A control's span is measured with the renderer's own widths
// (text_advance): a text control its box; a field, a page number and a total the picture's width
// times the widest character that picture can print (any character for a text picture, digits,
// signs and marks for a number, a date or a time), set in the box as the control aligns it. A text
// picture's span stops at its box, where the renderer cuts it; a number, a date, a time or a page
// number is never to be cut, so one that does not fit its box is a fault of its own.
#include <string>
#include <vector>

#include "platform/report/layout.h"

namespace dara::report {

struct Span {
  double left = 0, right = 0;
};

// The span of control `c` (text, field, page number or total) in `font`.
Span control_span(const Control& c, const Font& font);

// Fits the boxes of texts to what they print, band by band: a left-aligned label's box becomes as
// wide as its text, and a left-aligned field under a text picture ends where the next control on
// its line begins to print, so that the renderer cuts a longer value there. Figures, and texts
// aligned otherwise, keep their boxes: they are placed by hand.
void fit_text_boxes(Layout& layout);

// Every fault of the layout, one line each ("band 'RPT:DETAIL': control 3 (MVM:COSTO) [4700, 5689]
// overlaps control 4 ..."): two controls of one band whose lines meet and whose spans overlap,
// a label whose text is wider than its box, a figure wider than its box.
std::vector<std::string> layout_faults(const Layout& layout);

}  // namespace dara::report
