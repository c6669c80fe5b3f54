/*
 * Checks page stamping end to end on pages that the report engine itself produces. The fixture
 * prints a small three-page report into a scratch directory, and the tests use it either as page
 * files with models beside them or straight from the engine's spool. They stamp those pages, then
 * read back the bytes, the SVG rendering and the page model to see that the stamp was added and
 * the rest kept. The last test feeds in damaged files and expects an error with page and model
 * left as they were.
 */
#include "platform/report/stamp.h"

#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/report/engine.h"
#include "platform/report/render.h"
#include "platform/report/wmf.h"
#include "platform/report/wmf_test_support.h"

namespace dara::report {
namespace {

using testing::read_file;
using testing::svg_of;

class StampTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // directory.
    dir_ = std::filesystem::temp_directory_path() /
           ("dara_stamp_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Three page files, with their models beside them, of pages as the engine makes them: fonts, a
  // logo frame and a rule on each.
  PageFiles three_pages() {
    const PageFiles spooled = engine_pages();
    std::vector<std::string> names;
    for (size_t i = 0; i < spooled.size(); ++i) {
      const std::filesystem::path file = dir_ / ("page" + std::to_string(i + 1) + ".wmf");
      testing::write_file(file, spooled.image(i));
      write_page_model(spooled.model(i), page_model_path(file));
      names.push_back(file.string());
    }
    return PageFiles(names);
  }

  // The engine's own pages, in its spool.
  PageFiles engine_pages() {
    Layout layout;
    // The area is 900 high, and the 300 footer leaves room for three 200 detail lines a page. The
    // seven lines printed below therefore fill pages of 3, 3 and 1.
    layout.area = {500, 1000, 7500, 3 * 200 + 300};
    layout.add(page_header(800, {label("CATALOGO DE BODEGAS", {0, 0, 3000, 180}),
                                 image("logo.bmp", {5000, 0, 800, 700})})
                   .at({500, 100}));
    // The field reads code_ through the fixture when the line is printed, so code_ must be set
    // before each print call.
    layout.add(detail("line", 200, {field([this] { return Value(code_); }, "s20", {0, 0, 2000, 180}),
                                    line({0, 190, 7500, 0})}));
    layout.add(page_footer(300, {label("TOTALES DE REGISTROS >>>", {0, 0, 2500, 180})}));
    Engine engine;
    engine.open(std::move(layout), dir_);
    for (int i = 1; i <= 7; ++i) {
      code_ = "Bodega n\xBA" + std::to_string(i);
      engine.print("line");
    }
    engine.end_report();
    return engine.page_files();
  }

  std::filesystem::path dir_;
  std::string code_;
};

TEST_F(StampTest, StampedPagesStayReadableAndShowTheirNumbers) {
  PageFiles pages = three_pages();
  ASSERT_EQ(pages.size(), 3u);
  for (size_t n = 1; n <= pages.size(); ++n) {
    const std::string before = read_file(pages[n - 1]);
    StampResult result = stamp_page(pages[n - 1], static_cast<int>(n), 3);
    ASSERT_TRUE(result) << result.error;

    const std::string after = read_file(pages[n - 1]);
    testing::expect_well_formed(after);
    // The first 22 bytes hold the bounding box and its checksum, which added records do not
    // affect.
    EXPECT_EQ(after.compare(0, 22, before, 0, 22), 0) << "the placeable header is unchanged";
    // Bytes 22 to 39 are the standard header, whose sizes may change, and the last 6 are the old
    // end record. That leaves size - 46 bytes from offset 40 that must match.
    EXPECT_EQ(after.compare(40, before.size() - 46, before, 40, before.size() - 46), 0)
        << "the page's own records are kept as they were";

    const std::string svg = svg_of(pages[n - 1]);
    EXPECT_NE(svg.find(stamp_text(static_cast<int>(n), 3)), std::string::npos) << svg;
    EXPECT_NE(svg.find("CATALOGO DE BODEGAS"), std::string::npos);
    EXPECT_NE(svg.find("Bodega n\xBA" + std::to_string(3 * n - 2)), std::string::npos);

    // The page model beside the file carries the stamp too, at the page's bottom right.
    std::filesystem::path model = pages[n - 1];
    Page page = read_page_model(model.replace_extension(".page"));
    const auto& stamp = std::get<TextOp>(page.ops.back());
    EXPECT_EQ(stamp.text, "Pagina " + std::to_string(n) + " de 3");
    EXPECT_EQ(stamp.align, Align::right);
    EXPECT_GT(stamp.box.y, 10000);
    EXPECT_LE(stamp.box.x + stamp.box.w, 8500);
    EXPECT_EQ(page.fonts.at(static_cast<size_t>(stamp.font)), Font{});
    // The stamp uses a default Font, which must appear once in the page's font table, not as a
    // second equal entry.
    EXPECT_EQ(std::count(page.fonts.begin(), page.fonts.end(), Font{}), 1) << "fonts stay shared";
  }
}

// A second stamp goes after the first and does not replace it, in the page file and in the model
// alike.
TEST_F(StampTest, PageCanBeStampedAgain) {
  std::string page = three_pages().front();
  ASSERT_TRUE(stamp_page(page, 1, 3));
  ASSERT_TRUE(stamp_page(page, 1, 4));
  testing::expect_well_formed(read_file(page));
  const std::string svg = svg_of(page);
  EXPECT_NE(svg.find("Pagina 1 de 3"), std::string::npos);
  EXPECT_NE(svg.find("Pagina 1 de 4"), std::string::npos);
  std::filesystem::path model = page;
  const Page read = read_page_model(model.replace_extension(".page"));
  // Guards the size() - 2 index below, which would wrap around with fewer than two operations.
  ASSERT_GE(read.ops.size(), 2u);
  EXPECT_EQ(std::get<TextOp>(read.ops[read.ops.size() - 2]).text, "Pagina 1 de 3");
  EXPECT_EQ(std::get<TextOp>(read.ops.back()).text, "Pagina 1 de 4");
}

// The engine's pages are stamped by their names in the spool, and read back as the page files
// and models stamped on disk read: to the byte, a second stamp included.
TEST_F(StampTest, SpooledPagesAreStampedAsPageFilesOnDisk) {
  const PageFiles on_disk = three_pages();
  const PageFiles spooled = engine_pages();
  ASSERT_TRUE(spooled.spooled());
  ASSERT_EQ(spooled.size(), on_disk.size());
  for (size_t i = 0; i < spooled.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    ASSERT_TRUE(stamp_page(on_disk[i], n, 3));
    ASSERT_TRUE(stamp_page(spooled[i], n, 3)) << spooled[i];
  }
  ASSERT_TRUE(stamp_page(on_disk[0], 1, 4));
  ASSERT_TRUE(stamp_page(spooled[0], 1, 4));
  for (size_t i = 0; i < spooled.size(); ++i) {
    EXPECT_EQ(spooled.image(i), read_file(on_disk[i])) << "page " << i + 1;
    EXPECT_EQ(spooled.model(i), read_page_model(page_model_path(on_disk[i]))) << "page " << i + 1;
  }
  EXPECT_FALSE(std::filesystem::exists(spooled[0])) << "a spooled page is no file until an output writes it";

  const std::filesystem::path written = dir_ / "out" / "bdg001.wmf";
  std::filesystem::create_directories(written.parent_path());
  // The target exists already, so the comparison below also shows that its old content is replaced
  // in full.
  testing::write_file(written, "an earlier, longer page file than this one will be, left from another run");
  std::string why;
  ASSERT_TRUE(spooled.write_image(2, written, &why)) << why;
  EXPECT_EQ(read_file(written), read_file(on_disk[2]));
  EXPECT_FALSE(spooled.write_image(0, dir_ / "missing" / "bdg001.wmf", &why));
  EXPECT_FALSE(why.empty());

  StampResult beyond = stamp_page(PageFiles::path_of(dir_, 4), 4, 4);
  EXPECT_FALSE(beyond) << "the spool has three pages";
  // Models are indexed from 0, so 3 is the first index past the three pages.
  EXPECT_THROW(static_cast<void>(spooled.model(3)), std::out_of_range);
}

TEST_F(StampTest, WhatIsNotOurPageFileIsReportedAndLeftUntouched) {
  std::string page = three_pages().front();
  const std::string good = read_file(page);
  std::filesystem::path model = page;
  model.replace_extension(".page");
  const std::string good_model = read_file(model);

  struct Case {
    const char* what;
    std::string page_bytes;
    std::string model_bytes;
  };
  // Byte 20 is the low byte of the header's checksum, and XOR with a nonzero value is sure to
  // change it.
  std::string bad_checksum = good;
  bad_checksum[20] = static_cast<char>(bad_checksum[20] ^ 0x55);
  // In the last two cases the page bytes are good and only the model is bad. The page must still
  // stay untouched, so a bad model has to be noticed before the page is changed for good.
  const Case cases[] = {
      {"a text file", "TOTALES DE REGISTROS >>>\r\n", good_model},
      {"an empty file", "", good_model},
      {"a cut page file", good.substr(0, good.size() / 2), good_model},
      {"a damaged header", bad_checksum, good_model},
      {"a page whose model is damaged", good, "{\"page\": 1"},
      {"a page whose model is cut", good, good_model.substr(0, good_model.size() - 3)},
  };
  for (const Case& c : cases) {
    // Both files are written afresh for each case, so no case depends on what the one before left.
    testing::write_file(page, c.page_bytes);
    testing::write_file(model, c.model_bytes);
    StampResult result = stamp_page(page, 1, 1);
    EXPECT_FALSE(result) << c.what;
    EXPECT_FALSE(result.error.empty()) << c.what;
    EXPECT_EQ(read_file(page), c.page_bytes) << c.what;
    EXPECT_EQ(read_file(model), c.model_bytes) << c.what;
  }
  EXPECT_FALSE(stamp_page(dir_ / "PAGE0099.wmf", 1, 1)) << "a missing file";
}

}  // namespace
}  // namespace dara::report
