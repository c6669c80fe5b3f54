#include "platform/report/layout_check.h"

#include <gtest/gtest.h>

#include "platform/report/render.h"

namespace dara::report {
namespace {

Layout one_band(std::vector<Control> controls) {
  Layout l;
  l.add(detail("line", 200, std::move(controls)));
  return l;
}

std::string joined(const std::vector<std::string>& faults) {
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  return all;
}

TEST(LayoutCheck, FiguresSpanTheirWidestTextAndTextsStopAtTheirBoxes) {
  const Font arial;
  const double digit = text_advance(arial, "0");
  ASSERT_GT(digit, 40);
  // A number of twelve: twelve of its widest characters, from the box's right edge when aligned so.
  Span n = control_span(field({}, "@n-_12.2", {1000, 0, 1000, 177}).aligned(Align::right), arial);
  EXPECT_DOUBLE_EQ(n.right, 2000);
  EXPECT_NEAR(n.right - n.left, 12 * digit, 1);
  // A date of ten characters from the left edge.
  Span d = control_span(field({}, "@d6.", {0, 0, 2000, 177}), arial);
  EXPECT_DOUBLE_EQ(d.left, 0);
  EXPECT_NEAR(d.right, 8 * digit + 2 * text_advance(arial, "."), 1);
  // A text of forty stops at its box; a text of two takes two of the font's widest characters.
  EXPECT_DOUBLE_EQ(control_span(field({}, "@s40", {100, 0, 3000, 177}), arial).right, 3100);
  Span two = control_span(field({}, "@s2", {100, 0, 3000, 177}), arial);
  EXPECT_GT(two.right - two.left, 2 * text_advance(arial, "W") - 1);
  EXPECT_LT(two.right, 400);
  // A label takes its box.
  EXPECT_DOUBLE_EQ(control_span(label("Fecha", {300, 0, 500, 177}), arial).right, 800);
}

TEST(LayoutCheck, TellsControlsThatPrintOverEachOtherOnOneLine) {
  // A right-aligned quantity whose widest figure runs into the number after it: "6.00"+"0003".
  auto faults = layout_faults(one_band({field({}, "@n-_10.2", {0, 0, 1500, 177}).aligned(Align::right),
                                        field({}, "@n04", {1450, 0, 400, 177})}));
  ASSERT_EQ(faults.size(), 1u) << joined(faults);
  EXPECT_NE(faults[0].find("control 1"), std::string::npos) << faults[0];
  EXPECT_NE(faults[0].find("overlaps control 2"), std::string::npos) << faults[0];
  // Side by side, or one above the other, they do not.
  EXPECT_EQ(joined(layout_faults(one_band({field({}, "@n-_10.2", {0, 0, 1500, 177}).aligned(Align::right),
                                           field({}, "@n04", {1550, 0, 400, 177})}))),
            "");
  EXPECT_EQ(joined(layout_faults(one_band({field({}, "@s40", {0, 0, 3000, 177}), field({}, "@s10", {100, 180, 900, 177}),
                                           line({0, 0, 4000, 0}), box({0, 0, 4000, 200})}))),
            "");
}

TEST(LayoutCheck, TellsLabelsAndFiguresTheirBoxesWouldCut) {
  auto faults = layout_faults(one_band({label("TRANSFERENCIA ELECTRONICA", {0, 0, 500, 177}),
                                        field({}, "@n-_16.2", {1000, 0, 400, 177}),
                                        count("", "@s10", {2000, 0, 300, 177}),
                                        page_number("@pPagina <<<#p", {3000, 0, 300, 177})}));
  ASSERT_EQ(faults.size(), 4u) << joined(faults);
  EXPECT_NE(faults[0].find("narrower than its text"), std::string::npos) << faults[0];
  for (size_t i = 1; i < 4; ++i) EXPECT_NE(faults[i].find("does not hold its widest figure"), std::string::npos) << faults[i];
}

}  // namespace
}  // namespace dara::report
