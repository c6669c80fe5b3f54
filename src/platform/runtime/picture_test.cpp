#include "platform/runtime/picture.h"

#include <gtest/gtest.h>

#include "platform/runtime/datetime.h"

namespace dara::rt {
namespace {

TEST(Picture, FormatsTable) {
  const int64_t feb1 = day_number(2024, 2, 1);
  const int64_t time = ((9 * 60 + 5) * 60 + 7) * 100 + 42;
  struct Case {
    const char* picture;
    Value value;
    const char* expected;
  } cases[] = {
      {"s5", "abc", "abc  "},
      {"@s5", "abcdefg", "abcde"},
      {"s3", int64_t{42}, "42 "},
      {"d6.", feb1, "01.02.2024"},
      {"@D6.", feb1, "01.02.2024"},
      {"d6-", feb1, "01-02-2024"},
      {"d6", feb1, "01/02/2024"},
      {"d6.", int64_t{0}, "          "},
      {"d1", feb1, "02/01/24"},
      {"d10-", feb1, "2024-02-01"},
      {"d12", feb1, "20240201"},
      {"t4.", time, "09.05.07"},
      {"t4", time, "09:05:07"},
      {"t1", time, "09:05"},
      {"t4.", int64_t{0}, "        "},
      // The 12-hour clock: hours and minutes, the separator, AM or PM.
      {"T3-", time, "09-05AM"},
      {"@T3-", int64_t{((13 * 60 + 5) * 60 + 59) * 100}, "01-05PM"},
      {"t3", int64_t{(30 * 60) * 100}, "12:30AM"},
      {"T3-", int64_t{12 * 3600 * 100}, "12-00PM"},
      {"T3-", int64_t{((23 * 60 + 59) * 60) * 100}, "11-59PM"},
      {"T3-", int64_t{0}, "       "},
      {"n3", int64_t{7}, "  7"},
      {"n3", int64_t{0}, "  0"},
      {"n3", 2.5, "  3"},                     // half away from zero
      {"n3", -2.5, " -3"},                    // a negative shows its minus without "-" too
      {"n2", -2.5, "-3"},
      {"n1", -2.5, "#"},                      // the minus needs a column: too wide
      {"n12.2", -25.0, "      -25.00"},
      {"n_10.2", -1234.5, " -1,234.50"},
      {"n06", int64_t{-7}, "-00007"},
      {"n3", -0.4, "  0"},                    // rounds to zero: no minus
      {"n3", int64_t{1000}, "###"},
      {"n-15.2", -1234.5, "       -1234.50"},
      {"n-15.2", 1234.5, "        1234.50"},
      {"n-15.2", 2.675, "           2.68"},  // the decimal form rounds, not the binary one
      {"n-15.2", -0.001, "           0.00"},  // rounds to zero: no minus
      {"n-6.2", -123.45, "######"},           // the sign needs a column too
      {"n6.2", -123.45, "######"},            // never the magnitude alone
      {"n7.2", -123.45, "-123.45"},
      {"n-15.2", 1e300, "###############"},
      {"n03", int64_t{7}, "007"},
      {"n02", int64_t{12}, "12"},
      {"n02", int64_t{123}, "##"},
      {"n-04", int64_t{-7}, "-007"},
      {"n_10.2", 1234567.891, "##########"},
      {"n_12.2", 1234567.891, "1,234,567.89"},
      {"n,10.2", -1234.5, " -1,234.50"},
      {"n-,10", int64_t{-999}, "      -999"},
      {"n_10", int64_t{1000}, "     1,000"},
      {"n10.2-", -5.0, "     5.00-"},
      {"n10.2-", 5.0, "     5.00 "},
      {"n6.2b", 0.001, "      "},
      // Rounding carries into the whole part, which may then not fit; leading zeros go but one.
      {"n6.2", 9.995, " 10.00"},
      {"n3", 999.5, "###"},
      {"n-6.2", -99.999, "######"},
      {"n_12", 999999.5, "   1,000,000"},
      {"n04.1", 0.05, "00.1"},
      {"n5.3", 1e-7, "0.000"},
      {"n6.2", "12.3", " 12.30"},             // a text is read as its number
      {"pPagina <<<#p", int64_t{7}, "Pagina    7"},
      {"pPagina <<<#p", int64_t{1020}, "Pagina 1020"},
      {"p<<<#p", int64_t{0}, "   0"},
      {"p#-##p", int64_t{305}, "3-05"},
      {"p<<#p", int64_t{12345}, "###"},
      {"", 1.5, "1.5"},
      {"x7", "as is", "as is"},
      {"n", int64_t{5}, "5"},                 // no width: not a picture
  };
  // A picture read once gives the same texts into a text that held another value's, of any length.
  std::string reused(300, 'x');
  for (const auto& c : cases) {
    EXPECT_EQ(format_picture(c.picture, c.value), c.expected) << "picture " << c.picture;
    const Picture read_once(c.picture);
    read_once.format_into(c.value, reused);
    EXPECT_EQ(reused, c.expected) << "picture " << c.picture << " read once";
    read_once.format_into(c.value, reused);
    EXPECT_EQ(reused, c.expected) << "picture " << c.picture << " formatted again";
  }
}

TEST(Picture, WidthMatchesTheFormattedText) {
  for (const char* p : {"s30", "d6.", "d1", "d12", "t4.", "t1", "T3-", "n-15.2", "n03", "n_12.2", "pPagina <<<#p"})
    EXPECT_EQ(static_cast<size_t>(picture_width(p)), format_picture(p, int64_t{1}).size()) << p;
  EXPECT_EQ(picture_width("n-15.2"), 15);
  EXPECT_EQ(picture_width("@d6."), 10);
  EXPECT_EQ(picture_width("bogus"), 0);
}

TEST(Picture, DeformatReadsWhatItFormats) {
  const int64_t day = day_number(2024, 12, 31);
  EXPECT_EQ(deformat_picture("d6.", format_picture("d6.", day)), Value(day));
  EXPECT_EQ(deformat_picture("d6", "31/12/24"), Value(day));
  EXPECT_EQ(deformat_picture("d10-", "2024-12-31"), Value(day));
  EXPECT_EQ(deformat_picture("d6.", "31.02.2024"), Value(int64_t{0}));
  EXPECT_EQ(deformat_picture("d6.", ""), Value(int64_t{0}));
  EXPECT_EQ(deformat_picture("t4.", "13.05.09"), Value(int64_t{((13 * 60 + 5) * 60 + 9) * 100}));
  EXPECT_EQ(deformat_picture("T3-", "01-05PM"), Value(int64_t{(13 * 60 + 5) * 60 * 100}));
  EXPECT_EQ(deformat_picture("T3-", "12-10AM"), Value(int64_t{10 * 60 * 100}));
  EXPECT_EQ(deformat_picture("T3-", "13-10PM"), Value(int64_t{0}));
  EXPECT_EQ(deformat_picture("n_12.2", " 1,234.50"), Value(1234.5));
  EXPECT_EQ(deformat_picture("n-15.2", "-7.25"), Value(-7.25));
  EXPECT_EQ(deformat_picture("n3", " 42"), Value(int64_t{42}));
  EXPECT_EQ(deformat_picture("s20", "  texto  "), Value("  texto  "));
}

}  // namespace
}  // namespace dara::rt
