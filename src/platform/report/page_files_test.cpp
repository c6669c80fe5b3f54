// The page list names the engine's pages from their folder and count, and keeps given names as given.
#include "platform/report/page_files.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace dara::report {
namespace {

TEST(PageFilesTest, EnginePagesAreNamedInOrderWhenAsked) {
  const std::filesystem::path dir = "/tmp/pages";
  PageFiles pages(dir, 0);
  EXPECT_TRUE(pages.empty());
  for (int i = 0; i < 10001; ++i) pages.add();
  ASSERT_EQ(pages.size(), 10001u);
  EXPECT_EQ(pages.front(), (dir / "PAGE0001.wmf").string());
  EXPECT_EQ(pages[9998], (dir / "PAGE9999.wmf").string());
  EXPECT_EQ(pages.back(), (dir / "PAGE10001.wmf").string()) << "numbers past four digits widen";
  EXPECT_THROW(static_cast<void>(pages[10001]), std::out_of_range);

  size_t n = 0;
  for (const std::string& name : pages) {
    ASSERT_EQ(name, pages[n]);
    ++n;
  }
  EXPECT_EQ(n, pages.size());

  PageFiles copy = pages;
  pages.clear();
  EXPECT_TRUE(pages.empty());
  EXPECT_EQ(pages.begin(), pages.end());
  EXPECT_EQ(copy.size(), 10001u) << "a copy keeps its own count";
  EXPECT_EQ(copy[1], (dir / "PAGE0002.wmf").string());
}

TEST(PageFilesTest, GivenNamesStayAsGiven) {
  PageFiles pages(std::vector<std::string>{"/a/PAGE0009.wmf", "/b/other.wmf"});
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(pages.begin(), pages.end()),
            (std::vector<std::string>{"/a/PAGE0009.wmf", "/b/other.wmf"}));
  pages.clear();
  EXPECT_TRUE(pages.empty());
  EXPECT_THROW(static_cast<void>(pages[0]), std::out_of_range);
}

}  // namespace
}  // namespace dara::report
