/*
 * Draws pages through render_png and PdfDocument into a folder of its own for each test, then
 * judges the files written. Pictures are loaded back with cairo and checked by their pixels, PDFs
 * are read with the poppler tools, which must be installed. A second drawing of the same pages,
 * made here with cairo_show_text, serves as the reference: the PDF must equal it byte for byte but
 * for the creation date, the pictures pixel for pixel. The last tests cover failures: a page model
 * that throws, a folder that does not exist, a document never finished.
 */
#include "platform/report/render.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

#include "platform/runtime/text.h"

namespace dara::report {
namespace {

namespace fs = std::filesystem;

// Each test gets an empty folder, which lets a test check that nothing at all was left behind in
// it.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "dara4-render.XXXXXX").string();
    // mkdtemp fills in the six X's inside templ itself, so the template has to be a writable
    // string; folder_ takes its own copy of the name before templ goes.
    folder_ = mkdtemp(templ.data());
  }
  void TearDown() override { fs::remove_all(folder_); }

  // What a reader of the poppler tools prints for `file` (paths here have no quotes).
  static std::string output_of(const std::string& tool, const fs::path& file) {
    // pdftotext prints to standard output only when given "-" as its second file; the other tools
    // take the file alone. `tool` may carry options, as "pdfinfo -f 1 -l 2" does. Error output is
    // dropped, so a tool that is not installed shows up as empty text and a failed search.
    std::string command = tool + " '" + file.string() + "' - 2>/dev/null";
    if (tool != "pdftotext") command = tool + " '" + file.string() + "' 2>/dev/null";
    // The deleter is pclose, not fclose: it also waits for the tool to end.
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
  // -1 stays when the rows hold no ink, which is why tests check first_x before they measure.
  // first_y counts from the top of the picture, not from the first row searched.
  int first_x = -1, last_x = -1, first_y = -1;
};
// The whole width is searched, so boxes measured apart must not share rows. The rows are not
// checked against the picture's height; the caller keeps them inside it.
Ink ink_in_rows(cairo_surface_t* png, int top, int bottom) {
  Ink ink;
  const int width = cairo_image_surface_get_width(png);
  const int stride = cairo_image_surface_get_stride(png);
  const unsigned char* data = cairo_image_surface_get_data(png);
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < width; ++x) {
      // The stride is in bytes and may exceed width * 4, so it is added before the cast and x
      // after it.
      const auto* pixel = reinterpret_cast<const uint32_t*>(data + y * stride) + x;
      // Half-dark pixels at the letters' smoothed edges count as ink up to 128; lighter ones do
      // not, so faint edges do not widen the measure.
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
  // The three boxes take pixel rows 20 to 100, 120 to 200 and 200 to 280, so the ink found in each
  // band belongs to one text.
  const Rect left{500, 100, 3000, 400}, centre{500, 600, 3000, 400}, right{500, 1000, 3000, 400};
  page.add_text(left, Align::left, big, "MMMM");
  page.add_text(centre, Align::center, big, "MMMM");
  page.add_text(right, Align::right, big, "MMMM");
  const fs::path file = folder_ / "page.png";
  render_png(page, file, 200);

  cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  // 4000 thousandths of an inch at 200 dots per inch are 4000 * 200 / 1000 = 800 pixels.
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
  // The box starts at pixel 100, so the first ink may lie from 100 to 108; on the right, where the
  // box ends at 700, the last may lie from 692 to 700.
  EXPECT_LE(l.first_x, px(left.x) + 8);
  EXPECT_LE(r.last_x, px(right.x + right.w));
  EXPECT_GE(r.last_x, px(right.x + right.w) - 8);
  // The box's middle is unit 2000, pixel 400; the tolerance takes in unequal bearings on the two
  // sides of the text.
  EXPECT_NEAR((c.first_x + c.last_x) / 2.0, px(centre.x + centre.w / 2), 3);
  // Same text, same width, wherever it is set.
  EXPECT_NEAR(l.last_x - l.first_x, r.last_x - r.first_x, 1);
  // The box's top is the top of the text: the capitals start just below it, never above.
  for (const auto& [ink, box] : {std::pair{l, left}, std::pair{c, centre}, std::pair{r, right}}) {
    EXPECT_GE(ink.first_y, px(box.y));
    EXPECT_LE(ink.first_y, px(box.y) + 12);
  }
}

// A page drawn with cairo's own text calls, each text set, measured, cut and shown as a person
// would write it with cairo_show_text: what the renderer's pictures and PDFs must be, to the byte.
void draw_with_show_text(cairo_t* cr, const Page& page) {
  // With metric hinting off, advances are not rounded to whole device pixels, so the resolution
  // does not shift where a text is placed or cut.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  // Measures in whatever font the context holds, so face and size must be set before it is called.
  // The advance, unlike the ink's width, counts bearings and trailing spaces.
  auto advance = [cr](std::string_view cp1252) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, rt::cp1252_to_utf8(cp1252).c_str(), &e);
    return e.x_advance;
  };
  auto colour = [cr](Color c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); };
  auto stroke = [&](int width, Color c) {
    // A line is at least 5 units wide: a width of 0 is drawn as 5, which is 0.36 points on paper.
    cairo_set_line_width(cr, std::max(width, 5));
    colour(c);
    cairo_stroke(cr);
  };
  // An ImageOp matches none of the branches and is passed over, so pages compared with this
  // drawing must hold only texts, lines and boxes.
  for (const DrawOp& op : page.ops) {
    if (const auto* t = std::get_if<TextOp>(&op)) {
      // Skipped before the font is selected, so an empty text changes nothing on the context.
      if (t->text.empty()) continue;
      const Font& f = page.fonts.at(static_cast<size_t>(t->font));
      cairo_select_font_face(cr, rt::cp1252_to_utf8(f.typeface).c_str(),
                             f.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                             f.weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
      // Points to thousandths of an inch: 20 points become 20 * 1000 / 72, about 277.8 units.
      const double size = f.points * 1000.0 / 72.0;
      cairo_set_font_size(cr, size);
      cairo_font_extents_t fe;
      cairo_font_extents(cr, &fe);
      std::string_view shown = t->text;
      // A box of width 0 sets no limit: its text is never cut.
      if (t->box.w > 0 && advance(shown) > t->box.w) {
        const bool last = t->align == Align::right;
        // Cuts the Windows-1252 bytes, one to a character, before they are turned into UTF-8;
        // cutting afterwards could split an accented letter.
        auto part = [&](size_t n) { return last ? shown.substr(shown.size() - n) : shown.substr(0, n); };
        // Halving search for the longest part that fits: `fits` characters fit and `over` are too
        // wide, until the two are neighbours. With 10 characters of which 5 fit, it tries 5
        // (fits), 7 and 6 (too wide) and keeps 5. If not even one fits, nothing is shown.
        size_t fits = 0, over = shown.size();
        while (over - fits > 1) {
          const size_t mid = fits + (over - fits) / 2;
          (advance(part(mid)) <= t->box.w ? fits : over) = mid;
        }
        shown = part(fits);
      }
      // Measured again because the text may have been cut; aligning by the full width would put
      // the cut text in the wrong place.
      const double width = advance(shown);
      // Left alignment keeps this value. In a box at 500, 3000 wide, a text 1000 wide starts at
      // 500, at 2500 when right aligned and at 1500 when centred.
      double x = t->box.x;
      if (t->align == Align::right) x = t->box.x + t->box.w - width;
      else if (t->align == Align::center) x = t->box.x + (t->box.w - width) / 2.0;
      colour(f.color);
      // cairo places text by its baseline, so the font's ascent is added to bring the top of the
      // text to the top of the box.
      cairo_move_to(cr, x, t->box.y + fe.ascent);
      cairo_show_text(cr, rt::cp1252_to_utf8(shown).c_str());
      if (f.underline) {
        // The underline scales with the font: at 10 points (138.9 units) it starts 13.9 units
        // below the baseline and is 9.9 thick, never less than 1. Its width is that of the cut
        // text.
        cairo_rectangle(cr, x, t->box.y + fe.ascent + size * 0.1, width, std::max(size / 14.0, 1.0));
        cairo_fill(cr);
      }
    } else if (const auto* l = std::get_if<LineOp>(&op)) {
      cairo_move_to(cr, l->from.x, l->from.y);
      cairo_line_to(cr, l->to.x, l->to.y);
      stroke(l->width, l->color);
    } else if (const auto* b = std::get_if<BoxOp>(&op)) {
      cairo_rectangle(cr, b->box.x, b->box.y, b->box.w, b->box.h);
      if (b->fill) {
        colour(*b->fill);
        // Keeps the rectangle as the current path for the stroke that follows; a plain fill would
        // clear it and the border would be lost. The border goes on after the fill and so stays
        // whole.
        cairo_fill_preserve(cr);
      }
      stroke(b->width, b->color);
    }
  }
}

// Draws all pages on one context, in order, and returns the finished file's bytes.
std::string pdf_with_show_text(const std::vector<Page>& pages, const fs::path& file) {
  cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), 612, 792);
  cairo_t* cr = cairo_create(surface);
  for (const Page& page : pages) {
    // The size has to be set before anything is drawn on the page; it replaces the 612 by 792
    // given at creation. One unit is 0.072 points, so 8500 by 11000 units give 612 by 792.
    cairo_pdf_surface_set_size(surface, page.width * 0.072, page.height * 0.072);
    // Without save and restore the scale of each page would multiply that of the page before.
    cairo_save(cr);
    cairo_scale(cr, 0.072, 0.072);
    draw_with_show_text(cr, page);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  // The context holds a reference to the surface, so both must go before the file is complete and
  // can be read.
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The picture's pixels, 0x00RRGGBB, row by row.
std::vector<uint32_t> pixels_of(cairo_surface_t* picture) {
  // Pending drawing must reach memory before the pixels are read directly.
  cairo_surface_flush(picture);
  // The top byte is masked off below: it is alpha or unused depending on the picture's format, so
  // a loaded PNG and a picture drawn in memory can be compared. The sizes are not returned, only
  // the pixels.
  std::vector<uint32_t> out;
  const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out.push_back(*(reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture) + y * stride) + x) &
                    0xFFFFFF);
  return out;
}

std::vector<uint32_t> png_with_show_text(const Page& page, int dots_per_inch) {
  const double scale = dots_per_inch / 1000.0;
  // Rounded up so that a page ending within a pixel keeps it: 1005 units at 100 dots per inch are
  // 100.5, hence 101 pixels.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(page.width * scale)),
                                                        static_cast<int>(std::ceil(page.height * scale)));
  cairo_t* cr = cairo_create(surface);
  // A new surface starts out black in this format, so it is painted white first.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  draw_with_show_text(cr, page);
  cairo_destroy(cr);
  std::vector<uint32_t> out = pixels_of(surface);
  cairo_surface_destroy(surface);
  return out;
}

// The two PDFs may be written in different seconds; only the date is blanked, so any other
// difference still fails the comparison.
std::string without_creation_date(std::string pdf) {
  return std::regex_replace(pdf, std::regex("/CreationDate \\(D:[0-9]+Z\\)"), "/CreationDate ()");
}

// Texts in a row of one font (set as one run of glyphs), a change of font and of colour, every
// alignment, texts cut at their box from either end, an underline, accented letters, lines and
// boxes between texts; a second page of another size whose first text is measured where the first
// page left the current point.
std::vector<Page> varied_pages() {
  Font plain, bold, red, under, mono;
  bold.weight = Font::bold;
  bold.points = 12;
  red.color = Color{200, 0, 0};
  under.underline = true;
  mono.typeface = "Courier New";
  mono.italic = true;
  Page first;
  for (int row = 0; row < 6; ++row) {
    const int y = 1000 + row * 180;
    first.add_text({500, y, 1200, 160}, Align::left, plain, "22.01.2024");
    // The literal is split after \xFA and \xF1 because the letters c, a and e that follow are hex
    // digits and would be read as part of the escape.
    first.add_text({1800, y, 2600, 160}, Align::left, plain, "AGU-002   Aguardiente Sin Az\xFA" "car a\xF1" "ejo");
    first.add_text({4500, y, 900, 160}, Align::right, plain, "1,014.00");
    // Odd rows switch to red in the middle of the row and back again for the next text.
    first.add_text({5500, y, 900, 160}, Align::right, row % 2 ? red : plain, "-3,042.00");
    first.add_text({6500, y, 500, 160}, Align::center, plain, "BOT");
  }
  first.add_text({500, 300, 7000, 250}, Align::center, bold, "Movimiento de Inventarios por Articulos");
  // Width 0 brings in the least line width.
  first.add(LineOp{{500, 600}, {8000, 600}, 0, {}});
  first.add_text({500, 700, 700, 160}, Align::left, under, "Fecha");
  // The same text in two boxes of 600 units: aligned left it loses its end, aligned right its
  // beginning.
  first.add_text({1800, 700, 600, 160}, Align::left, plain, "Transacci\xF3n de salida por venta");
  first.add_text({2500, 700, 600, 160}, Align::right, plain, "Transacci\xF3n de salida por venta");
  first.add(BoxOp{{500, 2300, 3000, 400}, 10, {}, Color{220, 220, 220}});
  first.add_text({600, 2400, 2800, 160}, Align::right, mono, "Total de Registros :      30");
  Page second;
  second.width = 11000;
  second.height = 8500;
  second.landscape = true;
  second.add_text({500, 500, 3000, 200}, Align::right, plain, "Pagina 2 de 2");
  second.add_text({500, 800, 3000, 200}, Align::left, mono, "Ciales");
  return {first, second};
}

TEST_F(RenderTest, PdfAndPicturesAreWhatCairosOwnTextCallsDraw) {
  const std::vector<Page> pages = varied_pages();
  PdfDocument pdf(folder_ / "ours.pdf");
  for (const Page& page : pages) pdf.add(page);
  // The file takes its final name only here, so it cannot be read earlier.
  pdf.finish();
  std::ifstream in(folder_ / "ours.pdf", std::ios::binary);
  std::ostringstream ours;
  ours << in.rdbuf();
  // Compared inside EXPECT_TRUE so that a failure does not print two whole PDFs.
  EXPECT_TRUE(without_creation_date(ours.str()) == without_creation_date(pdf_with_show_text(pages, folder_ / "theirs.pdf")))
      << "the PDF differs from cairo_show_text's";

  // Pictures one after the other on one thread, the first page again last: nothing of a page
  // drawn before shows in the next. The page in colour keeps its colours; the grey one its greys.
  Page grey = pages[0];
  // Differs from the first page only in its font colours, so any red left over from an earlier
  // picture would show.
  for (Font& f : grey.fonts) f.color = Color{};
  const std::vector<std::pair<const Page*, int>> pictures{{&pages[0], 96}, {&pages[1], 72}, {&grey, 96}, {&pages[0], 96}};
  for (size_t i = 0; i < pictures.size(); ++i) {
    const fs::path file = folder_ / ("page" + std::to_string(i) + ".png");
    render_png(*pictures[i].first, file, pictures[i].second);
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << file;
    EXPECT_TRUE(pixels_of(png) == png_with_show_text(*pictures[i].first, pictures[i].second)) << "picture " << i;
    cairo_surface_destroy(png);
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

  // The page range makes pdfinfo list a size for each page; the landscape page must have the two
  // numbers exchanged.
  const std::string info = output_of("pdfinfo -f 1 -l 2", file);
  EXPECT_NE(info.find("Page    1 size:  612 x 792 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    2 size:  792 x 612 pts"), std::string::npos) << info;
  const std::string text = output_of("pdftotext", file);
  EXPECT_NE(text.find("CATALOGO DE BODEGAS"), std::string::npos) << text;
  // Byte F1 in Windows-1252 is C3 B1 in UTF-8, so this also checks that the PDF maps its glyphs
  // back to the right letters.
  EXPECT_NE(text.find("A\xC3\xB1" "ejamiento en Barricas"), std::string::npos) << text;
  EXPECT_NE(text.find("Pagina 2 de 2"), std::string::npos) << text;
  const std::string fonts = output_of("pdffonts", file);
  EXPECT_NE(fonts.find("Bold"), std::string::npos) << fonts;
  // The page asks for Courier New but the name sought is Mono: the check counts on the system's
  // font matching to supply a font with that word in its name.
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
  // Starts exactly where the cut text's box ends, so an uncut text would run into it.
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
  // A 5 before the 67890 would mean that a sixth character was let through.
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
    // A picture of 4 by 2 pixels, far smaller than its box, so that filling the box takes
    // stretching.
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
  // No such file is written, so this picture cannot be loaded and only its frame is expected.
  page.add(ImageOp{{1100, 100, 800, 400}, (folder_ / "logo.bmp").string()});
  const fs::path file = folder_ / "page.png";
  render_png(page, file, 100);

  cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  const int stride = cairo_image_surface_get_stride(png);
  auto pixel = [&](int x, int y) {
    return *(reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(png) + y * stride) + x) & 0xFFFFFF;
  };
  // At 100 dots per inch the first box covers pixels 10 to 90 across and 10 to 50 down; these two
  // points lie just inside opposite corners.
  EXPECT_EQ(pixel(12, 12), 0xFF0000u);
  EXPECT_EQ(pixel(88, 48), 0xFF0000u);
  EXPECT_EQ(pixel(95, 55), 0xFFFFFFu) << "nothing outside the box";
  EXPECT_EQ(pixel(150, 30), 0xFFFFFFu) << "inside the frame of a picture that cannot be drawn";
  // The second box starts at 1100 units, pixel 110, so this point is on its left edge, while 150,
  // 30 is its middle.
  EXPECT_NE(pixel(110, 30), 0xFFFFFFu) << "its frame";
  cairo_surface_destroy(png);
}

TEST_F(RenderTest, PagesReadAheadKeepTheirOrderAndAPageThatCannotBeReadIsThrown) {
  auto numbered = [](size_t i) {
    Page page;
    page.add_text({1000, 1000, 4000, 200}, Align::left, Font{}, "Pagina " + std::to_string(i + 1));
    return page;
  };
  const fs::path file = folder_ / "pages.pdf";
  {
    PdfDocument pdf(file);
    pdf.add_all(30, numbered);
    pdf.finish();
    EXPECT_EQ(pdf.page_count(), 30);
  }
  const std::string text = output_of("pdftotext", file);
  size_t at = 0;
  for (size_t i = 0; i < 30; ++i) {
    // Each search starts where the last page was found, so a page out of order is missed. The line
    // break keeps "Pagina 1" from matching "Pagina 10".
    at = text.find("Pagina " + std::to_string(i + 1) + "\n", at);
    ASSERT_NE(at, std::string::npos) << "page " << i + 1 << " in its place: " << text;
  }

  {
    PdfDocument pdf(folder_ / "broken.pdf");
    try {
      pdf.add_all(30, [&](size_t i) {
        // Index 5 is the sixth page, so five pages are complete before it.
        if (i == 5) throw std::runtime_error("page 6 cannot be read");
        return numbered(i);
      });
      FAIL() << "a page that could not be read was passed over";
    } catch (const std::runtime_error& e) {
      // The error must reach the caller of add_all with its message unchanged, although the model
      // runs on another thread.
      EXPECT_STREQ(e.what(), "page 6 cannot be read");
    }
    EXPECT_EQ(pdf.page_count(), 5) << "the pages before it are drawn";
  }
  // Checked after the block, since it is the destructor of the unfinished document that leaves no
  // file.
  EXPECT_FALSE(fs::exists(folder_ / "broken.pdf"));
}

TEST_F(RenderTest, UnwritableFileIsAClearErrorAndLeavesNothing) {
  const fs::path missing = folder_ / "no-such-folder" / "report.pdf";
  try {
    // The constructor itself must throw, before any page is drawn.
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
  // An empty folder rules out partly written files under other names too, not just the final ones.
  EXPECT_TRUE(fs::is_empty(folder_)) << "a document never finished leaves no file";
}

}  // namespace
}  // namespace dara::report
