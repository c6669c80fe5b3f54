#pragma once
// One printed page as drawing operations in thousandths of an inch, whatever renders it
// (the page file, the printer, a picture). Texts are Windows-1252 bytes.
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "report/layout.h"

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
  void add(DrawOp op);
  bool operator==(const Page&) const = default;
};

// The page model as compact JSON (texts in UTF-8) and back; from_json throws
// std::invalid_argument on anything that is not a page.
nlohmann::json page_to_json(const Page& page);
Page page_from_json(const nlohmann::json& j);

// Kept beside each page file so a page can be drawn again without holding it in memory.
void write_page_model(const Page& page, const std::filesystem::path& path);
Page read_page_model(const std::filesystem::path& path);

}  // namespace dara::report
