#include "platform/report/render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <png.h>
#include <stdio.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/runtime/text.h"

namespace dara::report {

namespace fs = std::filesystem;

namespace {

constexpr double kPointsPerUnit = 72.0 / 1000.0;  // model units are thousandths of an inch
constexpr int kThinnestLine = 5;                  // a pen of width 0 still shows

void check(cairo_status_t status, const fs::path& path, const char* what) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("cannot ") + what + " " + path.string() + ": " +
                             cairo_status_to_string(status));
}

void set_color(cairo_t* cr, Color c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

bool is_png(const std::string& path) {
  return path.size() > 4 && rt::lower(path.substr(path.size() - 4)) == ".png";
}

// The font set on `cr`, at its size in units; the size is returned.
double set_font(cairo_t* cr, const Font& font) {
  const std::string face = rt::cp1252_to_utf8(font.typeface);
  cairo_select_font_face(cr, face.c_str(), font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         font.weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  // The character height in units, as the page file's font asks for it.
  const double size = font.points * 1000.0 / 72.0;
  cairo_set_font_size(cr, size);
  return size;
}

double advance_of(cairo_t* cr, std::string_view cp1252) {
  const std::string text = rt::cp1252_to_utf8(cp1252);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

// A text wider than its box keeps the characters that fit whole, as a report engine cuts a
// control's text at its place: the first ones, or the last ones when it is right aligned, so that
// nothing prints over the neighbouring control. A box of no width does not cut.
std::string_view cut_to_box(cairo_t* cr, std::string_view text, const TextOp& t, double advance) {
  if (t.box.w <= 0 || advance <= t.box.w) return text;
  const bool keep_last = t.align == Align::right;
  auto part = [&](size_t n) { return keep_last ? text.substr(text.size() - n) : text.substr(0, n); };
  size_t fits = 0, over = text.size();  // part(fits) fits, part(over) does not
  while (over - fits > 1) {
    const size_t mid = fits + (over - fits) / 2;
    (advance_of(cr, part(mid)) <= t.box.w ? fits : over) = mid;
  }
  return part(fits);
}

void draw_text(cairo_t* cr, const Page& page, const TextOp& t) {
  if (t.text.empty()) return;
  const Font& font = page.fonts.at(static_cast<size_t>(t.font));
  const double size = set_font(cr, font);
  cairo_font_extents_t font_extents;
  cairo_font_extents(cr, &font_extents);
  cairo_text_extents_t extents;
  std::string text = rt::cp1252_to_utf8(t.text);
  cairo_text_extents(cr, text.c_str(), &extents);
  if (t.box.w > 0 && extents.x_advance > t.box.w) {
    text = rt::cp1252_to_utf8(cut_to_box(cr, t.text, t, extents.x_advance));
    cairo_text_extents(cr, text.c_str(), &extents);
  }

  double x = t.box.x;
  if (t.align == Align::right) x = t.box.x + t.box.w - extents.x_advance;
  else if (t.align == Align::center) x = t.box.x + (t.box.w - extents.x_advance) / 2.0;
  // The box's top is the top of the text, so the baseline sits one ascent below it.
  const double baseline = t.box.y + font_extents.ascent;
  set_color(cr, font.color);
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, text.c_str());
  if (font.underline) {
    cairo_rectangle(cr, x, baseline + size * 0.1, extents.x_advance, std::max(size / 14.0, 1.0));
    cairo_fill(cr);
  }
}

void stroke_with(cairo_t* cr, int width, Color color) {
  cairo_set_line_width(cr, std::max(width, kThinnestLine));
  set_color(cr, color);
  cairo_stroke(cr);
}

// A PNG picture stretched over its box; any other picture, or one that cannot be read, shows as
// its frame, as in the page file.
void draw_image(cairo_t* cr, const ImageOp& image) {
  const std::string path = rt::cp1252_to_utf8(image.path);
  if (is_png(path) && image.box.w > 0 && image.box.h > 0) {
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    bool drawn = false;
    if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
      const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
      if (w > 0 && h > 0) {
        cairo_save(cr);
        cairo_rectangle(cr, image.box.x, image.box.y, image.box.w, image.box.h);
        cairo_clip(cr);
        cairo_translate(cr, image.box.x, image.box.y);
        cairo_scale(cr, double(image.box.w) / w, double(image.box.h) / h);
        cairo_set_source_surface(cr, picture, 0, 0);
        // Edges padded, so that scaling does not fade the picture's border into the page.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_restore(cr);
        drawn = true;
      }
    }
    cairo_surface_destroy(picture);
    if (drawn) return;
  }
  cairo_rectangle(cr, image.box.x, image.box.y, image.box.w, image.box.h);
  stroke_with(cr, 5, Color{128, 128, 128});
}

// Texts drawn as glyphs placed here rather than through cairo_show_text: what a text needs of its
// font (the glyph and advance of each byte, the ascent) is found once per scaled font, not for every
// text. Glyph positions, advances and the current point are worked out exactly as cairo_show_text and
// cairo_text_extents work them out (each glyph at the last one's position plus its advance, from
// the current point), so every page draws as it did through them, to the last bit of every
// coordinate. On a PDF, the texts of one font and colour that follow each other go to cairo as one
// run of glyphs: a PDF writes them as it would the texts one by one, and a page costs cairo far less
// work per operation.
class Painter {
 public:
  Painter(cairo_t* cr, bool runs) : cr_(cr), runs_(runs) {
    with_text_ = cairo_surface_has_show_text_glyphs(cairo_get_target(cr)) != 0;
  }
  ~Painter() {
    for (auto& [font, metrics] : metrics_) cairo_scaled_font_destroy(font);
    for (auto& [key, face] : faces_) cairo_font_face_destroy(face);
  }
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  void draw(const Page& page);

 private:
  // A Windows-1252 byte as one scaled font sets it.
  struct Glyph {
    enum State : unsigned char { unknown, single, other };
    State state = unknown;  // other: not one glyph for one character (such texts go through cairo)
    unsigned char utf8_bytes = 0;
    std::array<char, 4> utf8{};  // the character in UTF-8, utf8_bytes of it
    unsigned long index = 0;
    double x_advance = 0, y_advance = 0;
  };
  struct Metrics {
    double ascent = 0;
    std::array<Glyph, 256> glyphs{};
  };
  using FaceKey = std::tuple<std::string, bool, bool>;  // typeface (UTF-8), italic, bold

  Metrics& use_font(const Font& font);
  const Glyph& glyph(Metrics& m, unsigned char byte);
  bool regular(Metrics& m, std::string_view text);
  double advance(const Metrics& m, double x, std::string_view text) const;
  std::string_view cut(const Metrics& m, double x, std::string_view text, const TextOp& t, double full) const;
  void text(const Page& page, const TextOp& t);
  void set_source(Color c);
  void flush();

  cairo_t* cr_;
  bool runs_;
  bool with_text_ = false;  // the surface keeps the text of its glyphs (a PDF)
  std::map<FaceKey, cairo_font_face_t*> faces_;
  std::unordered_map<cairo_scaled_font_t*, std::unique_ptr<Metrics>> metrics_;
  // What is set on the context, as far as this painter has set it.
  std::optional<Font> font_;
  Metrics* metrics_in_use_ = nullptr;
  std::optional<Color> color_;
  // Glyphs not yet given to cairo: all in the font and colour set.
  std::vector<cairo_glyph_t> glyphs_;
  std::vector<cairo_text_cluster_t> clusters_;
  std::string utf8_;
};

Painter::Metrics& Painter::use_font(const Font& font) {
  const bool same = font_ && font_->points == font.points && font_->italic == font.italic &&
                    (font_->weight >= 600) == (font.weight >= 600) && font_->typeface == font.typeface;
  if (same && metrics_in_use_) return *metrics_in_use_;
  flush();
  FaceKey key{rt::cp1252_to_utf8(font.typeface), font.italic, font.weight >= 600};
  auto face = faces_.find(key);
  if (face == faces_.end()) {
    cairo_font_face_t* made =
        cairo_toy_font_face_create(std::get<0>(key).c_str(), font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                   font.weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    face = faces_.emplace(std::move(key), made).first;
  }
  // As set_font sets it: the face, then the character height in units.
  cairo_set_font_face(cr_, face->second);
  cairo_set_font_size(cr_, font.points * 1000.0 / 72.0);
  cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr_);
  auto found = metrics_.find(scaled);
  if (found == metrics_.end()) {
    auto m = std::make_unique<Metrics>();
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(scaled, &extents);
    m->ascent = extents.ascent;
    found = metrics_.emplace(cairo_scaled_font_reference(scaled), std::move(m)).first;
  }
  font_ = font;
  metrics_in_use_ = found->second.get();
  return *metrics_in_use_;
}

const Painter::Glyph& Painter::glyph(Metrics& m, unsigned char byte) {
  Glyph& g = m.glyphs[byte];
  if (g.state != Glyph::unknown) return g;
  g.state = Glyph::other;
  const char c = static_cast<char>(byte);
  const std::string utf8 = rt::cp1252_to_utf8(std::string_view(&c, 1));
  if (byte == 0 || utf8.empty()) return g;  // cairo_show_text ends a text at its first NUL
  cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr_);
  cairo_glyph_t* found = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &found, &count,
                                       nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
      count == 1) {
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(scaled, found, 1, &extents);  // at 0: the glyph's own advance
    if (utf8.size() <= g.utf8.size()) {
      g.state = Glyph::single;
      g.utf8_bytes = static_cast<unsigned char>(utf8.size());
      std::copy(utf8.begin(), utf8.end(), g.utf8.begin());
      g.index = found[0].index;
      g.x_advance = extents.x_advance;
      g.y_advance = extents.y_advance;
    }
  }
  cairo_glyph_free(found);
  return g;
}

bool Painter::regular(Metrics& m, std::string_view text) {
  for (char c : text)
    if (glyph(m, static_cast<unsigned char>(c)).state != Glyph::single) return false;
  return true;
}

// cairo_text_extents' x_advance with the current point at `x`: from the first glyph's position to
// the last one's plus its advance.
double Painter::advance(const Metrics& m, double x, std::string_view text) const {
  if (text.empty()) return 0;
  const double first = x;
  for (size_t i = 0; i + 1 < text.size(); ++i) x += m.glyphs[static_cast<unsigned char>(text[i])].x_advance;
  return (x + m.glyphs[static_cast<unsigned char>(text.back())].x_advance) - first;
}

// cut_to_box, measured as it measures.
std::string_view Painter::cut(const Metrics& m, double x, std::string_view text, const TextOp& t, double full) const {
  if (t.box.w <= 0 || full <= t.box.w) return text;
  const bool keep_last = t.align == Align::right;
  auto part = [&](size_t n) { return keep_last ? text.substr(text.size() - n) : text.substr(0, n); };
  size_t fits = 0, over = text.size();
  while (over - fits > 1) {
    const size_t mid = fits + (over - fits) / 2;
    (advance(m, x, part(mid)) <= t.box.w ? fits : over) = mid;
  }
  return part(fits);
}

void Painter::set_source(Color c) {
  if (color_ && *color_ == c) return;
  flush();
  set_color(cr_, c);
  color_ = c;
}

void Painter::flush() {
  if (glyphs_.empty()) return;
  const int count = static_cast<int>(glyphs_.size());
  if (with_text_)
    cairo_show_text_glyphs(cr_, utf8_.data(), static_cast<int>(utf8_.size()), glyphs_.data(), count,
                           clusters_.data(), static_cast<int>(clusters_.size()), cairo_text_cluster_flags_t{});
  else
    cairo_show_glyphs(cr_, glyphs_.data(), count);
  glyphs_.clear();
  clusters_.clear();
  utf8_.clear();
}

void Painter::text(const Page& page, const TextOp& t) {
  if (t.text.empty()) return;
  const Font& font = page.fonts.at(static_cast<size_t>(t.font));
  Metrics& m = use_font(font);
  if (!regular(m, t.text)) {
    // A byte that is not one glyph: cairo_show_text itself (set_font again is the same font).
    flush();
    draw_text(cr_, page, t);
    color_ = font.color;
    return;
  }
  double cx = 0, cy = 0;
  cairo_get_current_point(cr_, &cx, &cy);  // where cairo_text_extents measures from
  const double full = advance(m, cx, t.text);
  const std::string_view shown = cut(m, cx, t.text, t, full);
  const double width = shown.size() == t.text.size() ? full : advance(m, cx, shown);

  double x = t.box.x;
  if (t.align == Align::right) x = t.box.x + t.box.w - width;
  else if (t.align == Align::center) x = t.box.x + (t.box.w - width) / 2.0;
  const double baseline = t.box.y + m.ascent;
  set_source(font.color);
  cairo_move_to(cr_, x, baseline);
  if (!shown.empty()) {
    // cairo_show_text: the glyphs from the current point, then the point after the last one.
    double gx = 0, gy = 0;
    cairo_get_current_point(cr_, &gx, &gy);
    double last_x = gx, last_y = gy, last_dx = 0, last_dy = 0;
    for (char c : shown) {
      const Glyph& g = m.glyphs[static_cast<unsigned char>(c)];
      glyphs_.push_back({g.index, gx, gy});
      clusters_.push_back({g.utf8_bytes, 1});
      utf8_.append(g.utf8.data(), g.utf8_bytes);
      last_x = gx, last_y = gy, last_dx = g.x_advance, last_dy = g.y_advance;
      gx += g.x_advance;
      gy += g.y_advance;
    }
    cairo_move_to(cr_, last_x + last_dx, last_y + last_dy);
  }
  if (!runs_ || font.underline) flush();
  if (font.underline) {
    const double size = font.points * 1000.0 / 72.0;
    cairo_rectangle(cr_, x, baseline + size * 0.1, width, std::max(size / 14.0, 1.0));
    cairo_fill(cr_);
  }
}

void Painter::draw(const Page& page) {
  // What the caller set before this page is not known here.
  font_.reset();
  metrics_in_use_ = nullptr;
  color_.reset();
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);  // widths as the font gives them
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
  for (const DrawOp& op : page.ops) {
    if (const auto* t = std::get_if<TextOp>(&op)) {
      text(page, *t);
      continue;
    }
    flush();
    color_.reset();
    if (const auto* l = std::get_if<LineOp>(&op)) {
      cairo_move_to(cr_, l->from.x, l->from.y);
      cairo_line_to(cr_, l->to.x, l->to.y);
      stroke_with(cr_, l->width, l->color);
    } else if (const auto* b = std::get_if<BoxOp>(&op)) {
      cairo_rectangle(cr_, b->box.x, b->box.y, b->box.w, b->box.h);
      if (b->fill) {
        set_color(cr_, *b->fill);
        cairo_fill_preserve(cr_);
      }
      stroke_with(cr_, b->width, b->color);
    } else if (const auto* i = std::get_if<ImageOp>(&op)) {
      draw_image(cr_, *i);
      font_.reset();
      metrics_in_use_ = nullptr;
    }
  }
  flush();
}

}  // namespace

void draw_page(cairo_t* cr, const Page& page) {
  Painter painter(cr, false);
  painter.draw(page);
}

namespace {

fs::path partial_name(const fs::path& path) {
  fs::path partial = path;
  partial += ".part";
  return partial;
}

// Whether every pixel of a CAIRO_FORMAT_RGB24 picture (one native 32-bit word a pixel, 0x00RRGGBB)
// is a grey, red, green and blue alike.
bool all_grey(const unsigned char* data, int width, int height, int stride) {
  for (int y = 0; y < height; ++y) {
    const auto* pixels = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
    uint32_t odd = 0;
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[x];
      odd |= (p ^ (p >> 8)) & 0xFFFF;  // red against green, green against blue
    }
    if (odd) return false;
  }
  return true;
}

// The picture as an 8-bit PNG, rows unfiltered and compressed at zlib's fastest level: a page is
// mostly white, so the file stays small and is written about four times faster than with the
// default filters and level. A page of greys only (black text on white, grey frames) is written as
// greys, one byte a pixel instead of three: the same pixels, a third of the bytes to compress.
// False when the file could not be written whole.
bool write_png(cairo_surface_t* surface, const fs::path& path) {
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (!data) return false;
  const bool grey = all_grey(data, width, height, stride);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<unsigned char> row(static_cast<size_t>(width) * (grey ? 1 : 3));
  bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      const auto* pixels = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
      if (grey) {
        for (int x = 0; x < width; ++x) row[static_cast<size_t>(x)] = static_cast<unsigned char>(pixels[x]);
      } else {
        for (int x = 0; x < width; ++x) {
          row[static_cast<size_t>(x) * 3] = static_cast<unsigned char>(pixels[x] >> 16);
          row[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>(pixels[x] >> 8);
          row[static_cast<size_t>(x) * 3 + 2] = static_cast<unsigned char>(pixels[x]);
        }
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  const bool closed = std::fclose(file) == 0;
  return ok && closed;
}

// A thread's picture of the last page size it drew, kept for the next page: a new picture of a
// few megabytes a page costs more in the system's page faults than drawing it. Its context is put
// back as cairo_create left it before every page (state saved and restored, no path), so a page
// draws as on a new picture.
struct Canvas {
  int width = 0, height = 0;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::unique_ptr<Painter> painter;
  ~Canvas() { release(); }
  void release() {
    painter.reset();
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
    cr = nullptr;
    surface = nullptr;
  }
  void fit(int w, int h) {
    if (surface && w == width && h == height && cairo_status(cr) == CAIRO_STATUS_SUCCESS) return;
    release();
    width = w;
    height = h;
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cr = cairo_create(surface);
    painter = std::make_unique<Painter>(cr, false);
  }
};

// cairo draws the texts of every picture under one lock of its own, its glyph cache's: pictures
// drawn on several threads at once wait on it glyph run by glyph run, and the waiting costs more
// than the drawing. They are drawn one at a time, and written (most of the work) side by side.
std::mutex& drawing_lock() {
  static std::mutex lock;
  return lock;
}

void rename_over(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) {
    fs::remove(from, ec);
    throw std::runtime_error("cannot write " + to.string() + ": " + ec.message());
  }
}

}  // namespace

struct PdfDocument::Surface {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::unique_ptr<Painter> painter;  // its fonts kept from page to page
  ~Surface() {
    painter.reset();
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
  }
};

PdfDocument::PdfDocument(fs::path path) : path_(std::move(path)), partial_(partial_name(path_)) {
  surface_ = std::make_unique<Surface>();
  // The size is set again for every page.
  surface_->surface = cairo_pdf_surface_create(partial_.c_str(), 612, 792);
  check(cairo_surface_status(surface_->surface), path_, "write");
  surface_->cr = cairo_create(surface_->surface);
  surface_->painter = std::make_unique<Painter>(surface_->cr, true);
}

PdfDocument::~PdfDocument() {
  if (!surface_) return;
  surface_.reset();
  std::error_code ec;
  fs::remove(partial_, ec);
}

void PdfDocument::add(const Page& page) {
  if (!surface_) throw std::logic_error("PdfDocument: a page added after finish()");
  cairo_pdf_surface_set_size(surface_->surface, page.width * kPointsPerUnit, page.height * kPointsPerUnit);
  cairo_t* cr = surface_->cr;
  cairo_save(cr);
  cairo_scale(cr, kPointsPerUnit, kPointsPerUnit);
  surface_->painter->draw(page);
  cairo_restore(cr);
  cairo_show_page(cr);
  check(cairo_status(cr), path_, "draw a page of");
  ++pages_;
}

void PdfDocument::add_all(size_t count, const std::function<Page(size_t)>& model) {
  // A few pages ahead: reading a page costs a fraction of drawing it.
  constexpr size_t kAhead = 8;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Page> ready;
  std::exception_ptr failure;
  bool stop = false, done = false;
  std::thread reader([&] {
    for (size_t i = 0; i < count; ++i) {
      std::optional<Page> page;
      std::exception_ptr error;
      try {
        page = model(i);
      } catch (...) {
        error = std::current_exception();
      }
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return stop || ready.size() < kAhead; });
      if (stop) break;
      if (error) {
        failure = error;
        break;
      }
      ready.push_back(std::move(*page));
      changed.notify_all();
    }
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    changed.notify_all();
  });
  auto finish_reader = [&] {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
      changed.notify_all();
    }
    reader.join();
  };
  try {
    for (;;) {
      Page page;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return !ready.empty() || done; });
        if (ready.empty()) break;
        page = std::move(ready.front());
        ready.pop_front();
        changed.notify_all();
      }
      add(page);
    }
  } catch (...) {
    finish_reader();
    throw;
  }
  finish_reader();
  if (failure) std::rethrow_exception(failure);
}

void PdfDocument::finish() {
  if (!surface_) return;
  cairo_surface_finish(surface_->surface);
  cairo_status_t status = cairo_surface_status(surface_->surface);
  surface_.reset();
  if (status != CAIRO_STATUS_SUCCESS) {
    std::error_code ec;
    fs::remove(partial_, ec);
    check(status, path_, "write");
  }
  rename_over(partial_, path_);
}

void render_png(const Page& page, const fs::path& path, int dots_per_inch) {
  const double scale = dots_per_inch / 1000.0;
  const int width = std::max(1, static_cast<int>(std::ceil(page.width * scale)));
  const int height = std::max(1, static_cast<int>(std::ceil(page.height * scale)));
  thread_local Canvas canvas;
  canvas.fit(width, height);
  cairo_t* cr = canvas.cr;
  cairo_status_t status;
  {
    std::lock_guard<std::mutex> drawing(drawing_lock());
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    canvas.painter->draw(page);
    cairo_restore(cr);
    cairo_new_path(cr);
    status = cairo_status(cr);
    cairo_surface_flush(canvas.surface);
  }
  const fs::path partial = partial_name(path);
  if (status == CAIRO_STATUS_SUCCESS && !write_png(canvas.surface, partial)) status = CAIRO_STATUS_WRITE_ERROR;
  if (status != CAIRO_STATUS_SUCCESS) {
    std::error_code ec;
    fs::remove(partial, ec);
    check(status, path, "write");
  }
  rename_over(partial, path);
}

double text_advance(const Font& font, std::string_view text) {
  // One scratch context per thread: measuring draws nothing.
  struct Scratch {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    Scratch() {
      cairo_font_options_t* options = cairo_font_options_create();
      cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);  // as draw_page measures
      cairo_set_font_options(cr, options);
      cairo_font_options_destroy(options);
    }
    ~Scratch() {
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
    }
  };
  thread_local Scratch scratch;
  set_font(scratch.cr, font);
  return advance_of(scratch.cr, text);
}

fs::path page_model_path(const fs::path& page_file) {
  fs::path model = page_file;
  model.replace_extension(".page");
  return model;
}

}  // namespace dara::report
