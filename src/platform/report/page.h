#pragma once
// One printed page as drawing operations in thousandths of an inch, whatever renders it
// (the page file, the printer, a picture). Texts are Windows-1252 bytes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/report/layout.h"

namespace dara::report {

// A text set in its box: left aligned at the box's left edge, right aligned at its right edge,
// centred on its middle; the box's top is the top of the text.
struct TextOp {
  Rect box;
  Align align = Align::left;
  int font = 0;  // index into Page::fonts
  std::string text;
  bool operator==(const TextOp&) const = default;
};

struct LineOp {
  Point from, to;
  int width = 10;
  Color color{};
  bool operator==(const LineOp&) const = default;
};

struct BoxOp {
  Rect box;
  int width = 10;
  Color color{};
  std::optional<Color> fill;
  bool operator==(const BoxOp&) const = default;
};

struct ImageOp {
  Rect box;
  std::string path;
  bool operator==(const ImageOp&) const = default;
};

using DrawOp = std::variant<TextOp, LineOp, BoxOp, ImageOp>;

struct Page {
  int number = 0;
  int width = 8500;
  int height = 11000;
  bool landscape = false;
  std::vector<Font> fonts;
  std::vector<DrawOp> ops;

  int font_index(const Font& font);  // adds the font when it is new
  void add_text(Rect box, Align align, const Font& font, std::string text);
  // The same with the font given by its index into `fonts`.
  void add_text(Rect box, Align align, int font, std::string text);
  void add(DrawOp op);
  bool operator==(const Page&) const = default;
};

// The page model file: a line-oriented text, one record a line, numbers in decimal, colours as
// six hex digits, texts as "<byte count>:<Windows-1252 bytes>" so that any byte may appear.
//   dara4-page 1
//   page <number> <width> <height> <landscape 0|1>
//   font <points> <weight> <italic> <underline> <rrggbb> <charset> <face>
//   text <x> <y> <w> <h> <l|c|r> <font> <text>        font: the n-th font record, from 0
//   line <x1> <y1> <x2> <y2> <width> <rrggbb>
//   box <x> <y> <w> <h> <width> <rrggbb> <rrggbb|->   the second colour is the fill
//   image <x> <y> <w> <h> <path>
//   stamp <x> <y> <w> <h> <l|c|r> <points> <weight> <italic> <underline> <rrggbb> <charset> <face> <text>
// A stamp is a text carrying its own font, so that one can be appended to a finished model
// without reading it; fonts the page already has are shared. decode throws
// std::invalid_argument on anything that is not a page.
std::string encode_page_model(const Page& page);
// The same, appended to `out`.
void encode_page_model_into(const Page& page, std::string& out);
Page decode_page_model(std::string_view bytes);
// The stamp record for a text appended to a model, newline included.
std::string page_model_stamp(Rect box, Align align, const Font& font, std::string_view text);
// Whether `bytes` look like a whole page model: its first line, and a last record ended.
bool looks_like_page_model(std::string_view bytes);

// The fixed fields of a text record but its top, as written the last time, for whoever writes texts
// at one place over and over (a band's control, on every print): made again only when they change.
struct TextPlace {
  int x = 0, w = 0, h = 0, font = -1;
  Align align = Align::left;
  unsigned char head_size = 0, tail_size = 0;
  char head[16] = {};  // " <x>"
  char tail[48] = {};  // " <w> <h> <l|c|r> <font>"
};

// A page's model written record by record as the page is drawn, into a text that may already hold
// other pages, without a Page in between: decode_page_model reads back the same page as a Page
// that received the same operations would give. A font's record comes before the first text that
// uses it.
class PageModelWriter {
 public:
  // Begins a page at the end of `out`.
  void begin(std::string& out, int number, int width, int height, bool landscape);
  void text(Rect box, Align align, const Font& font, std::string_view text);
  // The same record, its fixed fields taken from `place` when they are the ones it holds.
  void text(TextPlace& place, Rect box, Align align, const Font& font, std::string_view text);
  void add(const LineOp& op);
  void add(const BoxOp& op);
  void add(const ImageOp& op);
  // The fonts found since the last call are not taken to be where they were: a caller that may
  // change a font in place calls this between its changes (the writer keeps the last font's
  // address to spare comparing it again).
  void forget_font_places() { last_font_ = nullptr; }

 private:
  // The index of `font` in the page's fonts, its record written when it is new.
  int font_index(const Font& font);

  std::string* out_ = nullptr;
  std::vector<Font> fonts_;
  const Font* last_font_ = nullptr;  // where the last font used was, and its index
  int last_index_ = 0;
};

// Kept beside each page file so a page can be drawn again without holding it in memory.
void write_page_model(const Page& page, const std::filesystem::path& path);
Page read_page_model(const std::filesystem::path& path);

}  // namespace dara::report
