#include "report/page.h"

#include <fstream>
#include <stdexcept>

#include "runtime/text.h"

namespace dara::report {

using nlohmann::json;

int Page::font_index(const Font& font) {
  for (size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i] == font) return static_cast<int>(i);
  fonts.push_back(font);
  return static_cast<int>(fonts.size() - 1);
}

void Page::add_text(Rect box, Align align, const Font& font, std::string text) {
  add(TextOp{box, align, font_index(font), std::move(text)});
}

void Page::add(DrawOp op) { ops.push_back(std::move(op)); }

namespace {

const char* align_name(Align a) {
  switch (a) {
    case Align::left: return "left";
    case Align::center: return "center";
    case Align::right: return "right";
  }
  return "left";
}

Align align_from(const std::string& s) {
  if (s == "left") return Align::left;
  if (s == "center") return Align::center;
  if (s == "right") return Align::right;
  throw std::invalid_argument("page model: unknown alignment \"" + s + "\"");
}

// Colours as 0xRRGGBB numbers.
int color_number(Color c) { return c.r << 16 | c.g << 8 | c.b; }
Color color_from(const json& j) {
  int n = j.get<int>();
  return {uint8_t(n >> 16 & 0xFF), uint8_t(n >> 8 & 0xFF), uint8_t(n & 0xFF)};
}

json rect_json(Rect r) { return json::array({r.x, r.y, r.w, r.h}); }
Rect rect_from(const json& j) {
  if (!j.is_array() || j.size() != 4) throw std::invalid_argument("page model: a box needs 4 numbers");
  return {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
}

struct OpToJson {
  json operator()(const TextOp& t) const {
    return {{"op", "text"}, {"box", rect_json(t.box)}, {"align", align_name(t.align)},
            {"font", t.font}, {"text", rt::cp1252_to_utf8(t.text)}};
  }
  json operator()(const LineOp& l) const {
    return {{"op", "line"}, {"from", {l.from.x, l.from.y}}, {"to", {l.to.x, l.to.y}},
            {"width", l.width}, {"color", color_number(l.color)}};
  }
  json operator()(const BoxOp& b) const {
    json j = {{"op", "box"}, {"box", rect_json(b.box)}, {"width", b.width},
              {"color", color_number(b.color)}};
    if (b.fill) j["fill"] = color_number(*b.fill);
    return j;
  }
  json operator()(const ImageOp& i) const {
    return {{"op", "image"}, {"box", rect_json(i.box)}, {"path", rt::cp1252_to_utf8(i.path)}};
  }
};

DrawOp op_from(const json& j, size_t font_count) {
  const std::string kind = j.at("op").get<std::string>();
  if (kind == "text") {
    TextOp t{rect_from(j.at("box")), align_from(j.at("align").get<std::string>()),
             j.at("font").get<int>(), rt::utf8_to_cp1252(j.at("text").get<std::string>())};
    if (t.font < 0 || static_cast<size_t>(t.font) >= font_count)
      throw std::invalid_argument("page model: a text names a font the page does not have");
    return t;
  }
  if (kind == "line") {
    const json& f = j.at("from");
    const json& t = j.at("to");
    return LineOp{{f.at(0).get<int>(), f.at(1).get<int>()},
                  {t.at(0).get<int>(), t.at(1).get<int>()},
                  j.at("width").get<int>(),
                  color_from(j.at("color"))};
  }
  if (kind == "box") {
    BoxOp b{rect_from(j.at("box")), j.at("width").get<int>(), color_from(j.at("color")), {}};
    if (j.contains("fill")) b.fill = color_from(j["fill"]);
    return b;
  }
  if (kind == "image")
    return ImageOp{rect_from(j.at("box")), rt::utf8_to_cp1252(j.at("path").get<std::string>())};
  throw std::invalid_argument("page model: unknown operation \"" + kind + "\"");
}

}  // namespace

json page_to_json(const Page& page) {
  json fonts = json::array();
  for (const Font& f : page.fonts)
    fonts.push_back({{"face", rt::cp1252_to_utf8(f.typeface)},
                     {"points", f.points},
                     {"weight", f.weight},
                     {"italic", f.italic},
                     {"underline", f.underline},
                     {"color", color_number(f.color)},
                     {"charset", f.charset}});
  json ops = json::array();
  for (const DrawOp& op : page.ops) ops.push_back(std::visit(OpToJson{}, op));
  return {{"page", page.number}, {"width", page.width},   {"height", page.height},
          {"landscape", page.landscape}, {"fonts", fonts}, {"ops", ops}};
}

Page page_from_json(const json& j) {
  try {
    Page page;
    page.number = j.at("page").get<int>();
    page.width = j.at("width").get<int>();
    page.height = j.at("height").get<int>();
    page.landscape = j.at("landscape").get<bool>();
    for (const json& f : j.at("fonts"))
      page.fonts.push_back(Font{rt::utf8_to_cp1252(f.at("face").get<std::string>()),
                                f.at("points").get<int>(), f.at("weight").get<int>(),
                                f.at("italic").get<bool>(), f.at("underline").get<bool>(),
                                color_from(f.at("color")), f.at("charset").get<int>()});
    for (const json& op : j.at("ops")) page.ops.push_back(op_from(op, page.fonts.size()));
    return page;
  } catch (const json::exception& e) {
    throw std::invalid_argument(std::string("page model: ") + e.what());
  }
}

void write_page_model(const Page& page, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << page_to_json(page).dump();
  out.close();
  if (!out) throw std::runtime_error("cannot write the page model " + path.string());
}

Page read_page_model(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the page model " + path.string());
  json j = json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) throw std::invalid_argument("page model: " + path.string() + " is not JSON");
  return page_from_json(j);
}

}  // namespace dara::report
