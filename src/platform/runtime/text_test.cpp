#include "platform/runtime/text.h"

#include <gtest/gtest.h>

namespace dara::rt {
namespace {

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all)), all);
}

TEST(Cp1252, HighControlRangeMapsToItsCharacters) {
  // 0x80..0x9F in order; the five undefined bytes are the C1 controls of the same number.
  const char32_t expected[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  for (int i = 0; i < 32; ++i) {
    std::string utf8 = cp1252_to_utf8(std::string(1, static_cast<char>(0x80 + i)));
    // Decode the one UTF-8 character by hand.
    auto u = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[k])); };
    char32_t cp = utf8.size() == 2 ? ((u(0) & 0x1F) << 6) | (u(1) & 0x3F)
                                   : ((u(0) & 0x0F) << 12) | ((u(1) & 0x3F) << 6) | (u(2) & 0x3F);
    EXPECT_EQ(cp, expected[i]) << "byte 0x" << std::hex << 0x80 + i;
  }
}

TEST(Cp1252, KnownTextsBothWays) {
  EXPECT_EQ(cp1252_to_utf8("Compa\xF1\xED" "a \x80"), "Compañía €");
  EXPECT_EQ(utf8_to_cp1252("AÑO “x” — ™"), "A\xD1O \x93x\x94 \x97 \x99");
}

TEST(Cp1252, CharactersOutsideTheCodePageAndBrokenUtf8BecomeQuestionMarks) {
  EXPECT_EQ(utf8_to_cp1252("a\u4E2Db"), "a?b");            // CJK
  EXPECT_EQ(utf8_to_cp1252("a\U0001F600b"), "a?b");        // four-byte emoji
  EXPECT_EQ(utf8_to_cp1252("a\xC2\x80" "b"), "a?b");       // U+0080 has no byte of its own
  EXPECT_EQ(utf8_to_cp1252("a\xC3"), "a?");                // cut sequence
  EXPECT_EQ(utf8_to_cp1252("a\xBF" "b"), "a?b");           // stray continuation
  EXPECT_EQ(utf8_to_cp1252("\xE0\x81\x81x"), "?x");        // overlong form
}

TEST(Text, UpperAndLowerFoldTheCodePageLetters) {
  EXPECT_EQ(upper("a\xE1\xF1\xFC\x9A\x9C\x9E\xFF z"), "A\xC1\xD1\xDC\x8A\x8C\x8E\x9F Z");
  EXPECT_EQ(lower("A\xC1\xD1\xDC\x8A\x8C\x8E\x9F Z"), "a\xE1\xF1\xFC\x9A\x9C\x9E\xFF z");
  // Multiplication and division signs, sharp s and micro are no letter pairs.
  EXPECT_EQ(upper("\xF7\xDF\xB5"), "\xF7\xDF\xB5");
  EXPECT_EQ(lower("\xD7"), "\xD7");
  // is_upper_of: the clipped text's upper case is the given form, letter for letter.
  struct Case {
    const char* text;
    const char* upper_form;
    bool same;
  } cases[] = {
      {"gLo:Desde  ", "GLO:DESDE", true}, {"a\xE1\xFF", "A\xC1\x9F", true}, {"", "", true},
      {"abc", "ABD", false},             {"abc", "ABC ", false},            {"ab", "ABC", false},
      {"\xF7", "\xF7", true},            {"a b ", "A B", true},             {" ab", "AB", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_upper_of(c.text, c.upper_form), c.same) << c.text << " / " << c.upper_form;
}

TEST(Text, NocaseComparisonFoldsAsciiOnlyAndIgnoresTrailingBlanks) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"abc", "ABC", 0},
      {"abc  ", "ABC", 0},
      {"", "   ", 0},
      {"ab", "abc", -1},
      {"ab c", "ab", 1},          // an inner blank counts
      {"A", "_", 1},              // letters fold to lower case: 'a' (0x61) after '_' (0x5F)
      {"Z", "[", 1},
      {"\xD1", "\xF1", -1},       // Ñ and ñ differ: only ASCII letters fold
      {"\xE1", "b", 1},           // bytes compare unsigned
      {"a\t", "a", 1},            // only blanks are trailing blanks
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compare_nocase(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(compare_nocase(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    EXPECT_EQ(equal_nocase(c.a, c.b), c.expected == 0);
  }
}

TEST(Text, FittingAndClipping) {
  EXPECT_EQ(fit_cstring("0123456789", 5), "0123");
  EXPECT_EQ(fit_cstring("ab", 5), "ab");
  EXPECT_EQ(fit_cstring("ab", 0), "");
  EXPECT_EQ(fit_fixed("Disco", 9), "Disco    ");
  EXPECT_EQ(fit_fixed("MetaFileXYZ", 9), "MetaFileX");
  // A text ends at its first NUL.
  EXPECT_EQ(fit_cstring(std::string_view("ab\0' OR 1=1", 11), 20), "ab");
  EXPECT_EQ(fit_cstring(std::string_view("abcd\0e", 6), 4), "abc");  // a NUL past the capacity
  EXPECT_EQ(fit_cstring(std::string_view("a\0bcd", 5), 4), "a");
  EXPECT_EQ(fit_fixed(std::string_view("ab\0cd", 5), 4), "ab  ");
  EXPECT_EQ(clip("  a b  "), "  a b");
  EXPECT_EQ(clip("   "), "");
  EXPECT_EQ(clip("a\t"), "a\t");
}

TEST(Text, ReplaceAll) {
  EXPECT_EQ(replace_all("a'b''c", "'", "''"), "a''b''''c");
  EXPECT_EQ(replace_all("aaa", "aa", "b"), "ba");
  EXPECT_EQ(replace_all("abc", "", "x"), "abc");
}

}  // namespace
}  // namespace dara::rt
