// The page list names the engine's pages from their folder and count, and keeps given names as given.
#include "platform/report/page_files.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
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

// Pages appended whole and written as they are drawn, over several blocks of the spool (which
// are written while the next ones fill): each reads back as it was, while the last block is still
// pending and after everything is written; the spool's file has no name in its folder.
TEST(PageFilesTest, SpooledPagesReadBackAcrossTheBlocksWrittenMeanwhile) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("dara_spool_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::vector<Page> pages;
  {
    PageSpool spool(dir);
    for (int n = 1; n <= 60; ++n) {
      Page page;
      page.number = n;
      // Some 20 KB a page: a block of the spool every dozen pages or so.
      for (int line = 0; line < 40; ++line)
        page.add_text({0, line * 200, 7000, 180}, Align::left, Font{},
                      std::string(500, static_cast<char>('A' + (n + line) % 26)) + std::to_string(n));
      if (n % 2 == 1) {
        spool.append(page);
      } else {
        PageModelWriter writer;
        writer.begin(spool.begin_page(), page.number, page.width, page.height, page.landscape);
        for (const DrawOp& op : page.ops) {
          const auto& t = std::get<TextOp>(op);
          writer.text(t.box, t.align, page.fonts[static_cast<size_t>(t.font)], t.text);
        }
        spool.end_page();
      }
      pages.push_back(page);
    }
    ASSERT_EQ(spool.size(), pages.size());
    EXPECT_EQ(spool.model(59), pages[59]) << "the last page, still pending";
    for (size_t i = 0; i < pages.size(); ++i) ASSERT_EQ(spool.model(i), pages[i]) << "page " << i + 1;
    spool.written();
    EXPECT_EQ(spool.model(0), pages[0]);
    EXPECT_EQ(spool.model(31), pages[31]);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    EXPECT_THROW(spool.end_page(), std::logic_error) << "no page was begun";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dara::report
