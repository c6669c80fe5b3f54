#include "platform/report/page.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "platform/report/files.h"

namespace dara::report {

int Page::font_index(const Font& font) {
  for (size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i] == font) return static_cast<int>(i);
  fonts.push_back(font);
  return static_cast<int>(fonts.size() - 1);
}

void Page::add_text(Rect box, Align align, const Font& font, std::string text) {
  add_text(box, align, font_index(font), std::move(text));
}

void Page::add_text(Rect box, Align align, int font, std::string text) {
  ops.emplace_back(std::in_place_type<TextOp>, box, align, font, std::move(text));
}

void Page::add(DrawOp op) { ops.push_back(std::move(op)); }

namespace {

constexpr std::string_view magic = "dara4-page 1\n";

// --- writing -------------------------------------------------------------------------------

// " <v>" for v < 100000, at `p`; where it ends. Written through a local pointer: the bytes
// stored may alias the line's own pointer, which would otherwise be reloaded after each one.
[[gnu::always_inline]] inline char* put_small(char* p, unsigned v) {
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  auto pair = [&](unsigned two) {
    p[0] = pairs[2 * two];
    p[1] = pairs[2 * two + 1];
    p += 2;
  };
  *p++ = ' ';
  if (v < 10) {
    *p++ = static_cast<char>('0' + v);
  } else if (v < 100) {
    pair(v);
  } else if (v < 1000) {
    *p++ = static_cast<char>('0' + v / 100);
    pair(v % 100);
  } else if (v < 10000) {
    pair(v / 100);
    pair(v % 100);
  } else {
    *p++ = static_cast<char>('0' + v / 10000);
    pair(v / 100 % 100);
    pair(v % 100);
  }
  return p;
}

// " <v>" at `p`, whatever v is (room for it assumed); where it ends.
[[gnu::always_inline]] inline char* put_number(char* p, long long v) {
  if (v >= 0 && v < 100000) return put_small(p, static_cast<unsigned>(v));
  *p++ = ' ';
  return std::to_chars(p, p + 24, v).ptr;
}

// One record's fields gathered on the stack and appended at once: a page has hundreds of texts,
// and growing the string a field at a time cost more than formatting the numbers.
class Line {
 public:
  // The record's kind, a literal: copied by its known length.
  template <size_t N>
  explicit Line(const char (&kind)[N]) {
    p_ = std::copy(kind, kind + N - 1, buffer_);
  }
  // Coordinates, sizes and indexes: in 32 bits, whose digits cost less to make than 64 bits'.
  // Most are under 100,000 (a page is some 11,000 thousandths of an inch high): their digits are
  // made two at a time without asking how many there are first.
  [[gnu::always_inline]] Line& number(int v) {
    p_ = put_number(p_, v);
    return *this;
  }
  Line& number(long long v) {
    p_ = put_number(p_, v);
    return *this;
  }
  Line& rect(Rect r) { return number(r.x).number(r.y).number(r.w).number(r.h); }
  Line& color(Color c) {
    static constexpr char digits[] = "0123456789abcdef";
    *p_++ = ' ';
    for (uint8_t part : {c.r, c.g, c.b}) {
      *p_++ = digits[part >> 4];
      *p_++ = digits[part & 0xF];
    }
    return *this;
  }
  Line& word(char c) {
    *p_++ = ' ';
    *p_++ = c;
    return *this;
  }
  Line& align(Align a) { return word(a == Align::right ? 'r' : a == Align::center ? 'c' : 'l'); }
  // A font's fields but its face, which is a text.
  Line& font(const Font& f) {
    return number(f.points).number(f.weight).number(f.italic).number(f.underline).color(f.color).number(f.charset);
  }
  // Ends the fixed fields: the record's texts follow, each "<count>:<bytes>".
  Line& text(std::string& s, std::string_view t) {
    number(static_cast<long long>(t.size()));
    *p_++ = ':';
    s.append(buffer_, static_cast<size_t>(p_ - buffer_));
    s.append(t);
    p_ = buffer_;
    return *this;
  }
  // A record's last field, a text, and its line end: gathered with the fixed fields and appended
  // at once when it fits, as most texts of a page do.
  void last_text(std::string& s, std::string_view t) {
    number(static_cast<long long>(t.size()));
    *p_++ = ':';
    if (t.size() < static_cast<size_t>(buffer_ + sizeof buffer_ - p_)) {
      p_ = std::copy(t.begin(), t.end(), p_);
      *p_++ = '\n';
      s.append(buffer_, static_cast<size_t>(p_ - buffer_));
    } else {
      s.append(buffer_, static_cast<size_t>(p_ - buffer_));
      s.append(t);
      s += '\n';
    }
    p_ = buffer_;
  }
  void end(std::string& s) {
    *p_++ = '\n';
    s.append(buffer_, static_cast<size_t>(p_ - buffer_));
  }

 private:
  char buffer_[320];  // the longest run of fixed fields is a stamp's, well under this
  char* p_;
};

struct OpWriter {
  std::string& s;
  void operator()(const TextOp& t) const {
    Line("text").rect(t.box).align(t.align).number(t.font).last_text(s, t.text);
  }
  void operator()(const LineOp& l) const {
    Line("line").number(l.from.x).number(l.from.y).number(l.to.x).number(l.to.y).number(l.width)
        .color(l.color).end(s);
  }
  void operator()(const BoxOp& b) const {
    Line line("box");
    line.rect(b.box).number(b.width).color(b.color);
    if (b.fill) line.color(*b.fill);
    else line.word('-');
    line.end(s);
  }
  void operator()(const ImageOp& i) const { Line("image").rect(i.box).text(s, i.path).end(s); }
};

// --- reading -------------------------------------------------------------------------------

[[noreturn]] void refuse(const std::string& why) {
  throw std::invalid_argument("page model: " + why);
}

// One record's fields, each after a single blank.
class Fields {
 public:
  explicit Fields(std::string_view line) : rest_(line) {}

  long long number(long long low, long long high) {
    blank();
    long long v = 0;
    auto [end, ec] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), v);
    if (ec != std::errc{} || v < low || v > high) refuse("a number is missing or out of range");
    rest_.remove_prefix(static_cast<size_t>(end - rest_.data()));
    return v;
  }
  int coordinate() { return static_cast<int>(number(-1000000000, 1000000000)); }
  bool flag() { return number(0, 1) == 1; }

  Color color() {
    blank();
    if (rest_.size() < 6) refuse("a colour needs six hex digits");
    unsigned v = 0;
    auto [end, ec] = std::from_chars(rest_.data(), rest_.data() + 6, v, 16);
    if (ec != std::errc{} || end != rest_.data() + 6) refuse("a colour needs six hex digits");
    rest_.remove_prefix(6);
    return {uint8_t(v >> 16 & 0xFF), uint8_t(v >> 8 & 0xFF), uint8_t(v & 0xFF)};
  }
  std::optional<Color> color_or_none() {
    if (rest_.size() >= 2 && rest_.substr(0, 2) == " -") {
      rest_.remove_prefix(2);
      return std::nullopt;
    }
    return color();
  }

  Align align() {
    blank();
    if (rest_.empty()) refuse("an alignment is missing");
    const char a = rest_.front();
    rest_.remove_prefix(1);
    if (a == 'l') return Align::left;
    if (a == 'c') return Align::center;
    if (a == 'r') return Align::right;
    refuse(std::string("unknown alignment \"") + a + "\"");
  }

  // "<count>:<bytes>", the bytes taken as they are.
  std::string text() {
    const auto size = static_cast<size_t>(number(0, 1 << 30));
    if (rest_.empty() || rest_.front() != ':' || rest_.size() - 1 < size) refuse("a text is cut");
    std::string t(rest_.substr(1, size));
    rest_.remove_prefix(1 + size);
    return t;
  }

  Rect rect() {
    Rect r;
    r.x = coordinate();
    r.y = coordinate();
    r.w = coordinate();
    r.h = coordinate();
    return r;
  }

  Font font() {
    Font f;
    f.points = static_cast<int>(number(0, 10000));
    f.weight = static_cast<int>(number(0, 1000));
    f.italic = flag();
    f.underline = flag();
    f.color = color();
    f.charset = static_cast<int>(number(0, 255));
    f.typeface = text();
    return f;
  }

  // The record's line end; what follows it.
  std::string_view end() const {
    if (rest_.empty() || rest_.front() != '\n') refuse("a record has more fields than its kind, or is cut");
    return rest_.substr(1);
  }

 private:
  void blank() {
    if (rest_.empty() || rest_.front() != ' ') refuse("a record has fewer fields than its kind");
    rest_.remove_prefix(1);
  }
  std::string_view rest_;
};

}  // namespace

void encode_page_model_into(const Page& page, std::string& s) {
  s.reserve(s.size() + 64 + page.fonts.size() * 48 + page.ops.size() * 48);
  s += magic;
  Line("page").number(page.number).number(page.width).number(page.height).number(page.landscape).end(s);
  for (const Font& f : page.fonts) Line("font").font(f).text(s, f.typeface).end(s);
  for (const DrawOp& op : page.ops) std::visit(OpWriter{s}, op);
}

void PageModelWriter::begin(std::string& out, int number, int width, int height, bool landscape) {
  out_ = &out;
  fonts_.clear();
  last_font_ = nullptr;
  out += magic;
  Line("page").number(number).number(width).number(height).number(landscape).end(out);
}

int PageModelWriter::font_index(const Font& font) {
  if (&font != last_font_) {
    size_t i = 0;
    while (i < fonts_.size() && !(fonts_[i] == font)) ++i;
    if (i == fonts_.size()) {
      fonts_.push_back(font);
      Line("font").font(font).text(*out_, font.typeface).end(*out_);
    }
    last_font_ = &font;
    last_index_ = static_cast<int>(i);
  }
  return last_index_;
}

void PageModelWriter::text(TextPlace& place, Rect box, Align align, const Font& font, std::string_view text) {
  const int index = font_index(font);
  if (place.font != index || place.x != box.x || place.w != box.w || place.h != box.h || place.align != align) {
    char* p = put_number(place.head, box.x);
    place.head_size = static_cast<unsigned char>(p - place.head);
    p = put_number(place.tail, box.w);
    p = put_number(p, box.h);
    *p++ = ' ';
    *p++ = align == Align::right ? 'r' : align == Align::center ? 'c' : 'l';
    p = put_number(p, index);
    place.tail_size = static_cast<unsigned char>(p - place.tail);
    place.x = box.x;
    place.w = box.w;
    place.h = box.h;
    place.align = align;
    place.font = index;
  }
  // The record is made in place at the end of the text, through one local pointer (see
  // put_small): the room is made first (at most the fixed fields' widest form and the text), then
  // cut to what was written. Made on the stack and appended, the record was read back right after
  // its bytes were stored one by one, which stalled the copy. The kept fields are copied whole: a
  // fixed size copies in a few moves.
  constexpr size_t kRoom = 4 + sizeof place.head + 21 + sizeof place.tail + 21 + 1 + 1;
  std::string& out = *out_;
  const size_t at = out.size();
  out.resize(at + kRoom + text.size());
  char* const start = out.data() + at;
  char* p = start;
  std::memcpy(p, "text", 4);
  p += 4;
  std::memcpy(p, place.head, sizeof place.head);
  p += place.head_size;
  p = put_number(p, box.y);
  std::memcpy(p, place.tail, sizeof place.tail);
  p += place.tail_size;
  p = put_number(p, static_cast<long long>(text.size()));
  *p++ = ':';
  if (!text.empty()) std::memcpy(p, text.data(), text.size());
  p += text.size();
  *p++ = '\n';
  out.resize(at + static_cast<size_t>(p - start));
}

void PageModelWriter::text(Rect box, Align align, const Font& font, std::string_view text) {
  TextPlace place;  // made for this record alone
  this->text(place, box, align, font, text);
}

void PageModelWriter::add(const LineOp& op) { OpWriter{*out_}(op); }
void PageModelWriter::add(const BoxOp& op) { OpWriter{*out_}(op); }
void PageModelWriter::add(const ImageOp& op) { OpWriter{*out_}(op); }

std::string encode_page_model(const Page& page) {
  std::string s;
  encode_page_model_into(page, s);
  return s;
}

std::string page_model_stamp(Rect box, Align align, const Font& font, std::string_view text) {
  std::string s;
  Line("stamp").rect(box).align(align).font(font).text(s, font.typeface).text(s, text).end(s);
  return s;
}

bool looks_like_page_model(std::string_view bytes) {
  return bytes.size() > magic.size() && bytes.substr(0, magic.size()) == magic &&
         bytes.back() == '\n';
}

Page decode_page_model(std::string_view bytes) {
  if (bytes.substr(0, magic.size()) != magic) refuse("not a page model");
  bytes.remove_prefix(magic.size());
  Page page;
  std::vector<int> font_of;  // font record number -> the page's font
  bool have_page = false;
  while (!bytes.empty()) {
    const size_t space = bytes.find(' ');
    if (space == std::string_view::npos || space > 8) refuse("a record is cut");
    const std::string_view kind = bytes.substr(0, space);
    // Texts may hold line ends: a record ends where its last field does.
    Fields f(bytes.substr(space));
    if (kind == "page") {
      if (have_page) refuse("two page records");
      page.number = static_cast<int>(f.number(0, 1 << 30));
      page.width = f.coordinate();
      page.height = f.coordinate();
      page.landscape = f.flag();
      have_page = true;
    } else if (!have_page) {
      refuse("the page record must come first");
    } else if (kind == "font") {
      font_of.push_back(page.font_index(f.font()));
    } else if (kind == "text") {
      TextOp t;
      t.box = f.rect();
      t.align = f.align();
      const long long n = f.number(0, 1 << 30);
      if (static_cast<size_t>(n) >= font_of.size()) refuse("a text names a font the page does not have");
      t.font = font_of[static_cast<size_t>(n)];
      t.text = f.text();
      page.add(std::move(t));
    } else if (kind == "line") {
      LineOp l;
      l.from.x = f.coordinate();
      l.from.y = f.coordinate();
      l.to.x = f.coordinate();
      l.to.y = f.coordinate();
      l.width = f.coordinate();
      l.color = f.color();
      page.add(l);
    } else if (kind == "box") {
      BoxOp b;
      b.box = f.rect();
      b.width = f.coordinate();
      b.color = f.color();
      b.fill = f.color_or_none();
      page.add(b);
    } else if (kind == "image") {
      ImageOp i;
      i.box = f.rect();
      i.path = f.text();
      page.add(std::move(i));
    } else if (kind == "stamp") {
      const Rect box = f.rect();
      const Align align = f.align();
      const Font font = f.font();
      page.add_text(box, align, font, f.text());
    } else {
      refuse("unknown record \"" + std::string(kind) + "\"");
    }
    bytes = f.end();
  }
  if (!have_page) refuse("no page record");
  return page;
}

void write_page_model(const Page& page, const std::filesystem::path& path) {
  if (!files::write(path, encode_page_model(page)))
    throw std::runtime_error("cannot write the page model " + path.string());
}

Page read_page_model(const std::filesystem::path& path) {
  std::optional<std::string> bytes = files::read(path);
  if (!bytes) throw std::runtime_error("cannot read the page model " + path.string());
  try {
    return decode_page_model(*bytes);
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(std::string(e.what()) + " (" + path.string() + ")");
  }
}

}  // namespace dara::report
