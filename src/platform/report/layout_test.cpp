/*
 * Checks a layout's control numbering, run-time fonts and images, colour conversion and
 * validation. Three of the tests start from one small valid layout, built afresh each time, so
 * changes made to it in one test do not reach another. The validation test adds a single fault to
 * that layout and looks for a matching part of the error text. Adding a band or group therefore
 * has to accept the fault, which is reported only when validate() runs.
 */
#include "platform/report/layout.h"

#include <gtest/gtest.h>

namespace dara::report {
namespace {

Layout two_band_layout() {
  Layout layout;
  layout.add_group("zone", [] { return Value("N"); });
  layout.add(page_header(500, {label("TITULO", {0, 0, 1000, 180}),
                               image("", {5000, 0, 800, 700}).named("?Logo")}));
  layout.add(group_header("zone", 200, {field([] { return Value("N"); }, "s2", {0, 0, 300, 180})}));
  layout.add(detail("line", 200, {field([] { return Value(1); }, "n3", {0, 0, 300, 180}), line({0, 190, 8000, 0})}));
  // The total refers to its band and its group by name, so renaming "line" or "zone" above makes
  // the layout invalid.
  layout.add(page_footer(300, {count("line", "n4", {0, 0, 500, 180}).reset_on_group("zone")}));
  return layout;
}

TEST(LayoutTest, ControlsAreNumberedAcrossBandsInLayoutOrder) {
  Layout layout = two_band_layout();
  ASSERT_EQ(layout.control_count(), 6);
  EXPECT_EQ(layout.control(1).text, "TITULO");
  EXPECT_EQ(layout.control(2).kind, ControlKind::image);
  EXPECT_EQ(layout.control(3).kind, ControlKind::field);
  EXPECT_EQ(layout.control(5).kind, ControlKind::line);
  EXPECT_EQ(layout.control(6).kind, ControlKind::total);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(layout.control(n).number, n);
  // Numbers start at 1, so 0 and count + 1 are the nearest invalid ones on either side.
  EXPECT_THROW(layout.control(0), std::out_of_range);
  EXPECT_THROW(layout.control(7), std::out_of_range);
  EXPECT_NO_THROW(layout.validate());
}

TEST(LayoutTest, RunTimeFontsAndImagesReachEveryControl) {
  Layout layout = two_band_layout();
  Font chosen{"Courier New", 10, Font::bold, true, false, Color{0, 0, 255}, 1};
  layout.set_font_all(chosen);
  for (int n = 1; n <= layout.control_count(); ++n) {
    // Stops the test when the font is unset, since the next line dereferences it.
    ASSERT_TRUE(layout.control(n).font) << n;
    EXPECT_EQ(*layout.control(n).font, chosen) << n;
  }
  layout.set_image("?Logo", "/srv/logo.bmp");
  EXPECT_EQ(layout.control(2).image_path, "/srv/logo.bmp");
  EXPECT_THROW(layout.set_image("?Nada", "x"), std::invalid_argument);
  EXPECT_THROW(layout.group_footer("zone"), std::invalid_argument);  // the group has no footer
}

TEST(LayoutTest, ColourReferencesConvertBothWays) {
  Color c = Color::from_colorref(0x00336699);  // blue 0x33, green 0x66, red 0x99
  // Three different bytes are used so that swapping red and blue would show.
  EXPECT_EQ(c, (Color{0x99, 0x66, 0x33}));
  EXPECT_EQ(c.colorref(), 0x00336699u);
}

TEST(LayoutTest, ValidateNamesWhatIsWrong) {
  struct Case {
    const char* what;
    std::function<void(Layout&)> spoil;
    const char* message_part;
  };
  const Case cases[] = {
      {"band of an undeclared group",
       [](Layout& l) { l.add(group_footer("city", 100, {})); }, "no declared group"},
      {"two details of one name", [](Layout& l) { l.add(detail("line", 100, {})); }, "two bands"},
      {"a detail without a name", [](Layout& l) { l.add(detail("", 100, {})); }, "needs a name"},
      {"a total of an unknown band",
       [](Layout& l) { l.add(detail("totals", 100, {count("lines", "n4", {})})); }, "unknown band"},
      {"a total reset by an unknown group",
       [](Layout& l) { l.add(detail("totals", 100, {count("line", "n4", {}).reset_on_group("x")})); },
       "unknown group"},
      {"a field without a value", [](Layout& l) { l.add(detail("totals", 100, {field({}, "s2", {})})); },
       "shows no value"},
      {"a group without a break value", [](Layout& l) { l.add_group("city", {}); }, "no break value"},
  };
  for (const Case& c : cases) {
    // A new layout for each case keeps an earlier fault from being the one reported.
    Layout layout = two_band_layout();
    // Runs outside the try: an exception thrown while adding the fault must not pass for one from
    // validate().
    c.spoil(layout);
    try {
      layout.validate();
      ADD_FAILURE() << c.what << " passed";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace dara::report
