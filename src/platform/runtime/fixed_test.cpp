/*
 * Checks how CString and FixedString cut and pad what is assigned to them, and that comparing them
 * with any kind of text ignores trailing blanks but neither case nor byte order.
 */
#include "platform/runtime/fixed.h"

#include <gtest/gtest.h>

namespace dara::rt {
namespace {

TEST(CString, HoldsOneLessThanItsCapacity) {
  CString<5> s = "abcdefg";
  EXPECT_EQ(s.str(), "abcd");
  s = "ab";
  EXPECT_EQ(s.str(), "ab");
  // Joins first and cuts afterwards: "abxyz" has five bytes and room for four.
  s += "xyz";
  EXPECT_EQ(s.str(), "abxy");
  // A capacity of 1 leaves room for the terminator alone.
  CString<1> none = "x";
  EXPECT_TRUE(none.empty());
  std::string copy(s);
  EXPECT_EQ(copy, "abxy");
}

TEST(FixedString, IsAlwaysItsLength) {
  FixedString<9> destino;
  EXPECT_EQ(destino.str(), "         ");
  destino = "Disco";
  EXPECT_EQ(destino.str(), "Disco    ");
  EXPECT_EQ(destino.clipped(), "Disco");
  destino = "MetaFileLargo";
  EXPECT_EQ(destino.str(), "MetaFileL");
  destino.clear();
  EXPECT_EQ(destino.view().size(), 9u);
}

TEST(FixedText, ComparisonPadsTheShorterWithBlanks) {
  FixedString<9> destino = "Disco";
  CString<31> desde = "ab ";
  EXPECT_TRUE(destino == "Disco");
  EXPECT_FALSE(destino == "disco");  // case counts
  EXPECT_FALSE(destino == "Disc");
  EXPECT_TRUE(desde == "ab");
  // The right side converts to string_view, so the kinds and capacities on both sides may differ.
  EXPECT_TRUE(desde == CString<31>("ab"));
  EXPECT_TRUE(desde < "ab!");                 // the padding blank (0x20) sorts before '!'
  EXPECT_TRUE(desde == std::string("ab  "));
  EXPECT_TRUE(destino == CString<6>("Disco"));
  EXPECT_TRUE(CString<31>("ab") > "ab\x1F");  // a padding blank (0x20) beats a control byte
  EXPECT_TRUE(CString<31>("\xE1") > "z");     // bytes compare unsigned
  EXPECT_TRUE(FixedString<3>("A") < FixedString<3>("B"));
}

}  // namespace
}  // namespace dara::rt
