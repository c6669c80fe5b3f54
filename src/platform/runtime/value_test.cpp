/*
 * Pins down the conversions of Value: number to text, text to number, and the round trip between
 * them.
 */
#include "platform/runtime/value.h"

#include <gtest/gtest.h>

namespace dara {
namespace {

TEST(Value, TextOfNumbers) {
  EXPECT_EQ(Value(int64_t{-42}).to_text(), "-42");
  EXPECT_EQ(Value(3.0).to_text(), "3");
  EXPECT_EQ(Value(-0.0).to_text(), "0");
  EXPECT_EQ(Value(0.1).to_text(), "0.1");
  EXPECT_EQ(Value(0.00001).to_text(), "0.00001");
  EXPECT_EQ(Value(1e20).to_text(), "100000000000000000000");
  EXPECT_EQ(Value().to_text(), "");
}

TEST(Value, NumbersSurviveTheirText) {
  // Exact equality holds because to_chars writes the shortest digits that read back as the same
  // double; 1e16 is whole but lies past the integer branch's limit.
  for (double d : {0.1, -2.675, 1e-7, 123456789.125, 1e16, 4.9e-5})
    EXPECT_EQ(Value(Value(d).to_text()).to_number(), d) << d;
}

TEST(Value, NumberOfTexts) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {{"", 0}, {" 7x", 7}, {"-1.5", -1.5}, {"+2", 2}, {".5", 0.5}, {".", 0},
               {"-", 0}, {"0x10", 0}, {"inf", 0}, {"1e3", 1}, {"\t12", 12}};
  for (const auto& c : cases) EXPECT_EQ(Value(c.text).to_number(), c.expected) << c.text;
  EXPECT_EQ(Value("-7.9").to_int(), -7);
  // 1e30 exceeds int64_t and is clamped, not cast.
  EXPECT_EQ(Value(1e30).to_int(), INT64_MAX);
  EXPECT_EQ(Value().to_int(), 0);
}

}  // namespace
}  // namespace dara
