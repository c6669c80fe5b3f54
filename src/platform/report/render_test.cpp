#include "platform/report/render.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace dara::report {
namespace {

namespace fs = std::filesystem;

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "dara4-render.XXXXXX").string();
    folder_ = mkdtemp(templ.data());
  }
  void TearDown() override { fs::remove_all(folder_); }

  // What a reader of the poppler tools prints for `file` (paths here have no quotes).
  static std::string output_of(const std::string& tool, const fs::path& file) {
    std::string command = tool + " '" + file.string() + "' - 2>/dev/null";
    if (tool != "pdftotext") command = tool + " '" + file.string() + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
    return out;
  }

  fs::path folder_;
};

// The columns of dark pixels in the rows [top, bottom) of a picture: first and last.
struct Ink {
  int first_x = -1, last_x = -1, first_y = -1;
};
Ink ink_in_rows(cairo_surface_t* png, int top, int bottom) {
  Ink ink;
  const int width = cairo_image_surface_get_width(png);
  const int stride = cairo_image_surface_get_stride(png);
  const unsigned char* data = cairo_image_surface_get_data(png);
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < width; ++x) {
      const auto* pixel = reinterpret_cast<const uint32_t*>(data + y * stride) + x;
      if ((*pixel & 0xFF) > 128) continue;  // the blue channel is light: no ink
      if (ink.first_x < 0 || x < ink.first_x) ink.first_x = x;
      if (x > ink.last_x) ink.last_x = x;
      if (ink.first_y < 0 || y < ink.first_y) ink.first_y = y;
    }
  return ink;
}

TEST_F(RenderTest, TextsSitInsideTheirBoxesAsAligned) {
  // 200 dots per inch: one pixel is 5 units.
  Page page;
  page.width = 4000;
  page.height = 1500;
  Font big;
  big.points = 20;
  const Rect left{500, 100, 3000, 400}, centre{500, 600, 3000, 400}, right{500, 1000, 3000, 400};
  page.add_text(left, Align::left, big, "MMMM");
  page.add_text(centre, Align::center, big, "MMMM");
  page.add_text(right, Align::right, big, "MMMM");
  const fs::path file = folder_ / "page.png";
  render_png(page, file, 200);

  cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 800);
  EXPECT_EQ(cairo_image_surface_get_height(png), 300);
  auto px = [](int units) { return units / 5; };
  const Ink l = ink_in_rows(png, px(left.y), px(left.y + left.h));
  const Ink c = ink_in_rows(png, px(centre.y), px(centre.y + centre.h));
  const Ink r = ink_in_rows(png, px(right.y), px(right.y + right.h));
  cairo_surface_destroy(png);

  ASSERT_GE(l.first_x, 0);
  ASSERT_GE(c.first_x, 0);
  ASSERT_GE(r.first_x, 0);
  // The letters' side bearings keep their ink a few dots inside the aligned edge.
  EXPECT_GE(l.first_x, px(left.x));
  EXPECT_LE(l.first_x, px(left.x) + 8);
  EXPECT_LE(r.last_x, px(right.x + right.w));
  EXPECT_GE(r.last_x, px(right.x + right.w) - 8);
  EXPECT_NEAR((c.first_x + c.last_x) / 2.0, px(centre.x + centre.w / 2), 3);
  // Same text, same width, wherever it is set.
  EXPECT_NEAR(l.last_x - l.first_x, r.last_x - r.first_x, 1);
  // The box's top is the top of the text: the capitals start just below it, never above.
  for (const auto& [ink, box] : {std::pair{l, left}, std::pair{c, centre}, std::pair{r, right}}) {
    EXPECT_GE(ink.first_y, px(box.y));
    EXPECT_LE(ink.first_y, px(box.y) + 12);
  }
}

TEST_F(RenderTest, PdfKeepsEachPagesPaperTextsAndFonts) {
  Page portrait;
  Font bold;
  bold.weight = Font::bold;
  bold.points = 12;
  portrait.add_text({1000, 1000, 4000, 200}, Align::left, bold, "CATALOGO DE BODEGAS");
  portrait.add_text({1000, 1400, 4000, 200}, Align::right, Font{}, "A\xF1" "ejamiento en Barricas");
  portrait.add(LineOp{{1000, 1700}, {7000, 1700}, 10, {}});
  Page landscape;
  landscape.width = 11000;
  landscape.height = 8500;
  landscape.landscape = true;
  Font mono;
  mono.typeface = "Courier New";
  landscape.add_text({500, 500, 3000, 200}, Align::center, mono, "Pagina 2 de 2");
  landscape.add(BoxOp{{500, 800, 2000, 500}, 10, {}, Color{200, 200, 200}});

  const fs::path file = folder_ / "report.pdf";
  PdfDocument pdf(file);
  pdf.add(portrait);
  pdf.add(landscape);
  EXPECT_FALSE(fs::exists(file)) << "the file appears only when it is complete";
  pdf.finish();
  EXPECT_EQ(pdf.page_count(), 2);

  const std::string info = output_of("pdfinfo -f 1 -l 2", file);
  EXPECT_NE(info.find("Page    1 size:  612 x 792 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    2 size:  792 x 612 pts"), std::string::npos) << info;
  const std::string text = output_of("pdftotext", file);
  EXPECT_NE(text.find("CATALOGO DE BODEGAS"), std::string::npos) << text;
  EXPECT_NE(text.find("A\xC3\xB1" "ejamiento en Barricas"), std::string::npos) << text;
  EXPECT_NE(text.find("Pagina 2 de 2"), std::string::npos) << text;
  const std::string fonts = output_of("pdffonts", file);
  EXPECT_NE(fonts.find("Bold"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("Mono"), std::string::npos) << fonts;
}

TEST_F(RenderTest, TextsWiderThanTheirBoxesAreCutThereAndTheirNeighboursStayClear) {
  Font font;
  font.points = 20;
  Page page;
  page.width = 6000;
  page.height = 1500;
  // Each box holds five of its characters whole and a little of the sixth.
  const int five = static_cast<int>(text_advance(font, "ABCDE")) + 20;
  const Rect left{500, 100, five, 400}, right{500, 600, static_cast<int>(text_advance(font, "67890")) + 20, 400};
  page.add_text(left, Align::left, font, "ABCDEFGHIJ");
  page.add_text({left.x + left.w, left.y, 2000, 400}, Align::left, font, "next");
  page.add_text(right, Align::right, font, "1234567890");
  page.add_text({500, 1100, 600, 400}, Align::left, font, "ok");
  const fs::path png_file = folder_ / "page.png";
  render_png(page, png_file, 200);
  PdfDocument pdf(folder_ / "page.pdf");
  pdf.add(page);
  pdf.finish();

  const std::string text = output_of("pdftotext", folder_ / "page.pdf");
  EXPECT_NE(text.find("ABCDE"), std::string::npos) << text;
  EXPECT_EQ(text.find("ABCDEF"), std::string::npos) << "the left-aligned text keeps its first characters: " << text;
  EXPECT_NE(text.find("67890"), std::string::npos) << text;
  EXPECT_EQ(text.find("567890"), std::string::npos) << "the right-aligned text keeps its last ones: " << text;
  EXPECT_NE(text.find("ok"), std::string::npos) << "a text that fits is whole: " << text;

  cairo_surface_t* png = cairo_image_surface_create_from_png(png_file.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  auto px = [](int units) { return units / 5; };
  const Ink r = ink_in_rows(png, px(right.y), px(right.y + right.h));
  cairo_surface_destroy(png);
  EXPECT_GE(r.first_x, px(right.x)) << "no ink left of the right-aligned box";
  EXPECT_LE(r.last_x, px(right.x + right.w));
}

TEST_F(RenderTest, PngPictureIsStretchedOverItsBoxAndOtherPicturesShowTheirFrame) {
  const fs::path logo = folder_ / "logo.png";
  {
    cairo_surface_t* red = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 2);
    cairo_t* cr = cairo_create(red);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(red, logo.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(red);
  }
  Page page;
  page.width = 2000;
  page.height = 1000;
  page.add(ImageOp{{100, 100, 800, 400}, logo.string()});
  page.add(ImageOp{{1100, 100, 800, 400}, (folder_ / "logo.bmp").string()});
  const fs::path file = folder_ / "page.png";
  render_png(page, file, 100);

  cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  const int stride = cairo_image_surface_get_stride(png);
  auto pixel = [&](int x, int y) {
    return *(reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(png) + y * stride) + x) & 0xFFFFFF;
  };
  EXPECT_EQ(pixel(12, 12), 0xFF0000u);
  EXPECT_EQ(pixel(88, 48), 0xFF0000u);
  EXPECT_EQ(pixel(95, 55), 0xFFFFFFu) << "nothing outside the box";
  EXPECT_EQ(pixel(150, 30), 0xFFFFFFu) << "inside the frame of a picture that cannot be drawn";
  EXPECT_NE(pixel(110, 30), 0xFFFFFFu) << "its frame";
  cairo_surface_destroy(png);
}

TEST_F(RenderTest, UnwritableFileIsAClearErrorAndLeavesNothing) {
  const fs::path missing = folder_ / "no-such-folder" / "report.pdf";
  try {
    PdfDocument pdf(missing);
    FAIL() << "a PDF in a missing folder was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
  }
  EXPECT_THROW(render_png(Page{}, folder_ / "no-such-folder" / "001.png"), std::runtime_error);
  {
    PdfDocument abandoned(folder_ / "abandoned.pdf");
    abandoned.add(Page{});
  }
  EXPECT_TRUE(fs::is_empty(folder_)) << "a document never finished leaves no file";
}

}  // namespace
}  // namespace dara::report
