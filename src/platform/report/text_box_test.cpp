// The text box's lines: hard breaks, word wrap at the width, long words cut, the character cap.
#include "platform/report/text_box.h"

#include <gtest/gtest.h>

namespace dara::report {
namespace {

using Lines = std::vector<std::string>;

TEST(TextBox, HardBreaksStartLinesAndWordsWrapAtTheWidth) {
  Font f;
  f.points = 8;
  const int w = text_width("Mezclar el alcohol", f);
  struct Case {
    const char* text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"Mezclar", {"Mezclar"}},
      {"Uno\r\nDos\nTres\rCuatro", {"Uno", "Dos", "Tres", "Cuatro"}},
      {"Uno\r\n\r\nDos", {"Uno", "", "Dos"}},
      {"Mezclar el alcohol con la miel", {"Mezclar el alcohol", "con la miel"}},
      {"Mezclar el alcohol   ", {"Mezclar el alcohol"}},
  };
  for (const Case& c : cases) EXPECT_EQ(text_box_lines(c.text, w, f, 120), c.lines) << c.text;
}

TEST(TextBox, WordWiderThanTheBoxIsCutAndLinesKeepTheCap) {
  Font f;
  Lines cut = text_box_lines("Destilar", text_width("Dest", f), f, 120);
  EXPECT_EQ(cut, (Lines{"Dest", "ilar"}));
  Lines capped = text_box_lines(std::string(250, 'i'), 1000000, f, 120);
  ASSERT_EQ(capped.size(), 3u);
  EXPECT_EQ(capped[0].size(), 120u);
  EXPECT_EQ(capped[2].size(), 10u);
  // Wider glyphs take more room: fewer capitals than small letters fit a box.
  int box = text_width(std::string(20, 'a'), f);
  EXPECT_LT(text_box_lines(std::string(40, 'W'), box, f, 120)[0].size(), 20u);
}

}  // namespace
}  // namespace dara::report
