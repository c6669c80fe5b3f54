/*
 * Turns report pages into placeable Windows metafiles and reads such files back. encode_page hands
 * a page's operations to a Painter, which calls a RecordWriter that appends binary records to one
 * string; assemble then puts the headers and the end record around them. parse goes the other way,
 * checking the file record by record. Both directions follow the same object slot rule, so records
 * can be added to a parsed file without upsetting its slot numbers. Numbers are stored low byte
 * first, and record sizes count 16-bit words.
 */
#include "platform/report/wmf.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include "platform/report/files.h"

namespace dara::report::wmf {
namespace {

constexpr size_t header_size = 18;
constexpr uint16_t face_name_bytes = 32;

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
int16_t clamp16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

void put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& s, uint32_t v) {
  put16(s, static_cast<uint16_t>(v & 0xFFFF));
  put16(s, static_cast<uint16_t>(v >> 16));
}
uint16_t get16(std::string_view s, size_t at) {
  // The bytes go through uint8_t because char may be signed: 0xFF would widen to -1 and swamp the
  // other byte. The caller must know that at + 1 is inside s.
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}
uint32_t get32(std::string_view s, size_t at) { return get16(s, at) | uint32_t(get16(s, at + 2)) << 16; }

// A record: size in 16-bit words (size field and function included), function, parameters.
void begin(std::string& s, uint16_t function, size_t param_words) {
  // The caller must append exactly param_words words next, since readers find the following record
  // by this size. Two parameter words give 5, a 10-byte record.
  put32(s, static_cast<uint32_t>(3 + param_words));
  put16(s, function);
}

void simple(std::string& s, uint16_t function, std::initializer_list<int> params) {
  begin(s, function, params.size());
  for (int p : params) put16(s, static_cast<uint16_t>(clamp16(p)));
}

bool creates_object(uint16_t function) {
  switch (function) {
    case 0x00F7:  // palette
    case 0x01F9:  // pattern brush
    case 0x0142:  // bitmap pattern brush
    case 0x02FA:  // pen
    case 0x02FB:  // font
    case 0x02FC:  // brush
    case 0x06FF:  // region
      return true;
    default:
      return false;
  }
}

// XOR of the ten words before the checksum field, so the view needs at least 20 bytes and the
// field itself is not read.
uint16_t checksum(std::string_view placeable) {
  uint16_t sum = 0;
  for (size_t i = 0; i < 20; i += 2) sum ^= get16(placeable, i);
  return sum;
}

}  // namespace

void RecordWriter::set_map_mode(uint16_t mode) { simple(bytes_, record::set_map_mode, {mode}); }
// Points go out y first, as the records define them.
void RecordWriter::set_window_org(int x, int y) { simple(bytes_, record::set_window_org, {y, x}); }
void RecordWriter::set_window_ext(int width, int height) {
  simple(bytes_, record::set_window_ext, {height, width});
}
void RecordWriter::set_bk_mode(uint16_t mode) { simple(bytes_, record::set_bk_mode, {mode}); }
void RecordWriter::set_text_align(uint16_t mode) { simple(bytes_, record::set_text_align, {mode}); }

void RecordWriter::set_text_color(Color c) {
  begin(bytes_, record::set_text_color, 2);
  put32(bytes_, c.colorref());
}

// Slot numbers must match what a player assigns on replay: with 0 and 2 taken, the next object
// gets 1. The table never shrinks, so its size gives the peak number of slots, which encode_page
// uses as the object count.
int RecordWriter::take_slot() {
  auto free = std::find(slots_.begin(), slots_.end(), false);
  if (free != slots_.end()) {
    *free = true;
    return static_cast<int>(free - slots_.begin());
  }
  slots_.push_back(true);
  return static_cast<int>(slots_.size() - 1);
}

int RecordWriter::create_font(const Font& font) {
  // Nine words hold five 16-bit values and eight single bytes; with the 16-word face name the
  // record is 28 words long. An 8-point font gets a height of -111.
  begin(bytes_, record::create_font, 9 + face_name_bytes / 2);
  // A negative height asks for the character height: points are 1/72 inch.
  put16(bytes_, static_cast<uint16_t>(clamp16(-static_cast<int>(std::lround(font.points * units_per_inch / 72.0)))));
  put16(bytes_, 0);  // width: the face's own
  put16(bytes_, 0);  // escapement
  put16(bytes_, 0);  // orientation
  put16(bytes_, static_cast<uint16_t>(font.weight));
  bytes_.push_back(font.italic ? 1 : 0);
  bytes_.push_back(font.underline ? 1 : 0);
  bytes_.push_back(0);                                    // strike-out
  bytes_.push_back(static_cast<char>(font.charset));
  bytes_.push_back(0);                                    // output precision: default
  bytes_.push_back(0);                                    // clip precision: default
  bytes_.push_back(0);                                    // quality: default
  bytes_.push_back(0);                                    // pitch and family: default
  // Cut to 31 bytes so that the zero fill below leaves at least one terminating zero.
  std::string face = font.typeface.substr(0, face_name_bytes - 1);
  face.resize(face_name_bytes, '\0');
  bytes_ += face;
  return take_slot();
}

int RecordWriter::create_pen(int width, Color c) {
  begin(bytes_, record::create_pen, 5);
  put16(bytes_, 0);  // solid
  put16(bytes_, static_cast<uint16_t>(clamp16(width)));
  put16(bytes_, 0);
  put32(bytes_, c.colorref());
  return take_slot();
}

int RecordWriter::create_brush(std::optional<Color> solid) {
  begin(bytes_, record::create_brush, 4);
  put16(bytes_, solid ? 0 : 1);  // solid or hollow
  put32(bytes_, solid ? solid->colorref() : 0);
  put16(bytes_, 0);
  return take_slot();
}

void RecordWriter::select_object(int slot) { simple(bytes_, record::select_object, {slot}); }

// The record is written for whatever slot is passed; only the table update is bounds-checked.
// Another object of the same kind should be selected first, as Painter does, because a selected
// object must not be deleted.
void RecordWriter::delete_object(int slot) {
  simple(bytes_, record::delete_object, {slot});
  if (slot >= 0 && static_cast<size_t>(slot) < slots_.size()) slots_[slot] = false;
}

void RecordWriter::move_to(int x, int y) { simple(bytes_, record::move_to, {y, x}); }
void RecordWriter::line_to(int x, int y) { simple(bytes_, record::line_to, {y, x}); }
void RecordWriter::rectangle(Rect r) {
  simple(bytes_, record::rectangle, {r.y + r.h, r.x + r.w, r.y, r.x});
}

void RecordWriter::text_out(int x, int y, std::string_view text) {
  std::string_view cut = text.substr(0, 32767);
  // Records are whole words, so odd text gets a zero byte that the count leaves out: "abc" has
  // count 3, takes 4 bytes and makes an 8-word record.
  size_t padded = (cut.size() + 1) / 2 * 2;
  begin(bytes_, record::text_out, 1 + padded / 2 + 2);
  put16(bytes_, static_cast<uint16_t>(cut.size()));
  bytes_.append(cut);
  if (padded > cut.size()) bytes_.push_back('\0');
  put16(bytes_, static_cast<uint16_t>(clamp16(y)));
  put16(bytes_, static_cast<uint16_t>(clamp16(x)));
}

// The new font is selected before the old one is deleted, so the old one is no longer in use when
// it goes. Its slot is still taken while the new font is created, so in a run of font changes the
// slots alternate, such as 0, 1, 0.
void Painter::use_font(const Font& font) {
  if (font_ && *font_ == font) return;
  int slot = out_.create_font(font);
  out_.select_object(slot);
  if (font_slot_ >= 0) out_.delete_object(font_slot_);
  font_ = font;
  font_slot_ = slot;
}

void Painter::use_pen(int width, Color color) {
  if (pen_ && pen_->first == width && pen_->second == color) return;
  int slot = out_.create_pen(width, color);
  out_.select_object(slot);
  if (pen_slot_ >= 0) out_.delete_object(pen_slot_);
  pen_ = std::pair{width, color};
  pen_slot_ = slot;
}

void Painter::use_brush(std::optional<Color> fill) {
  // The outer optional is empty until a first brush is selected; an empty inner one means the
  // hollow brush, so the two are not confused.
  if (brush_ && *brush_ == fill) return;
  int slot = out_.create_brush(fill);
  out_.select_object(slot);
  if (brush_slot_ >= 0) out_.delete_object(brush_slot_);
  brush_ = fill;
  brush_slot_ = slot;
}

void Painter::draw(const Page& page, const DrawOp& op) {
  if (const auto* t = std::get_if<TextOp>(&op)) {
    if (t->text.empty()) return;
    const Font& font = page.fonts.at(static_cast<size_t>(t->font));
    // Most texts of a page share its font: the index saves comparing faces each time.
    if (font_page_ != &page || font_index_ != t->font) {
      use_font(font);
      // The page is known by its address alone, so its fonts must not change while this painter is
      // drawing it.
      font_page_ = &page;
      font_index_ = t->font;
    }
    if (text_color_ != font.color) {
      out_.set_text_color(font.color);
      text_color_ = font.color;
    }
    // The alignment says which point of the box x names: a box at 500, 3000 wide, is anchored at
    // 500 for left, 3500 for right and 2000 for centre.
    uint16_t align = ta_top;
    int x = t->box.x;
    if (t->align == Align::right) {
      align |= ta_right;
      x = t->box.x + t->box.w;
    } else if (t->align == Align::center) {
      align |= ta_center;
      x = t->box.x + t->box.w / 2;
    }
    if (text_align_ != align) {
      out_.set_text_align(align);
      text_align_ = align;
    }
    out_.text_out(x, t->box.y, t->text);
  } else if (const auto* l = std::get_if<LineOp>(&op)) {
    use_pen(l->width, l->color);
    out_.move_to(l->from.x, l->from.y);
    out_.line_to(l->to.x, l->to.y);
  } else if (const auto* b = std::get_if<BoxOp>(&op)) {
    use_pen(b->width, b->color);
    use_brush(b->fill);
    out_.rectangle(b->box);
  } else if (const auto* i = std::get_if<ImageOp>(&op)) {
    // The picture itself is left to the renderers that draw bitmaps; the page file keeps its frame.
    use_pen(5, Color{128, 128, 128});
    use_brush(std::nullopt);
    out_.rectangle(i->box);
  }
}

std::optional<Metafile> parse(std::string_view bytes, std::string* error, bool keep_records) {
  auto fail = [&](const std::string& why) -> std::optional<Metafile> {
    if (error) *error = why;
    return std::nullopt;
  };
  // The minimum is 46 bytes, both headers and an end record; the fixed-offset reads below rely on
  // it.
  if (bytes.size() < placeable_size + header_size + 6) return fail("too short for a metafile");
  if (get32(bytes, 0) != placeable_key) return fail("no placeable metafile key");
  if (get16(bytes, 20) != checksum(bytes)) return fail("the placeable header's checksum is wrong");
  Metafile m;
  m.left = static_cast<int16_t>(get16(bytes, 6));
  m.top = static_cast<int16_t>(get16(bytes, 8));
  m.right = static_cast<int16_t>(get16(bytes, 10));
  m.bottom = static_cast<int16_t>(get16(bytes, 12));
  m.inch = get16(bytes, 14);
  if (m.inch == 0 || m.right <= m.left || m.bottom <= m.top) return fail("empty bounding box");

  std::string_view body = bytes.substr(placeable_size);
  uint16_t type = get16(body, 0);
  if ((type != 1 && type != 2) || get16(body, 2) != header_size / 2 ||
      (get16(body, 4) != 0x0300 && get16(body, 4) != 0x0100))
    return fail("not a metafile header");
  // Widened to 64 bits so that doubling cannot wrap. Equality also refuses trailing bytes.
  if (uint64_t(get32(body, 6)) * 2 != body.size())
    return fail("the header's size does not match the file");
  m.object_count = get16(body, 10);
  m.max_record = get32(body, 12);

  size_t at = header_size;
  while (true) {
    if (at + 6 > body.size()) return fail("a record runs past the end of the file");
    uint64_t words = get32(body, at);
    uint16_t function = get16(body, at + 4);
    // A size below 3 cannot cover the record's own size and function fields, and 0 would keep the
    // loop in place forever.
    if (words < 3 || at + words * 2 > body.size()) return fail("a record has an impossible size");
    if (function == record::eof) {
      if (at + words * 2 != body.size()) return fail("records follow the end record");
      break;
    }
    // Replays the slot rule of RecordWriter::take_slot, so a writer built from these slots numbers
    // its objects as a player would.
    if (creates_object(function)) {
      auto free = std::find(m.slots.begin(), m.slots.end(), false);
      if (free != m.slots.end()) *free = true;
      else m.slots.push_back(true);
    } else if (function == record::delete_object && words >= 4) {
      size_t slot = get16(body, at + 6);
      if (slot < m.slots.size()) m.slots[slot] = false;
    }
    at += words * 2;
  }
  m.end_record_at = placeable_size + at;
  if (keep_records) m.records.assign(body.substr(header_size, at - header_size));
  return m;
}

// Walks the sizes without parse's checks, so the records should be well formed. A zero size stops
// the walk, as it would never advance; a size past the end is still counted.
uint32_t largest_record(std::string_view records) {
  uint32_t largest = 0;
  for (size_t at = 0; at + 6 <= records.size();) {
    uint32_t words = get32(records, at);
    if (words == 0) break;
    largest = std::max(largest, words);
    at += size_t(words) * 2;
  }
  return largest;
}

std::string_view end_record() {
  static constexpr char bytes[] = {3, 0, 0, 0, 0, 0};
  return {bytes, sizeof bytes};
}

// Size, largest record and checksum are worked out afresh and m.max_record is ignored, but
// object_count is taken from m, so the caller must set it.
std::string assemble(const Metafile& m) {
  const uint32_t max_record = std::max<uint32_t>(3, largest_record(m.records));  // 3: the end record
  std::string out;
  out.reserve(placeable_size + header_size + m.records.size() + 6);
  put32(out, placeable_key);
  put16(out, 0);  // handle
  put16(out, static_cast<uint16_t>(m.left));
  put16(out, static_cast<uint16_t>(m.top));
  put16(out, static_cast<uint16_t>(m.right));
  put16(out, static_cast<uint16_t>(m.bottom));
  put16(out, m.inch);
  put32(out, 0);  // reserved
  put16(out, checksum(out));

  put16(out, 1);  // kept in memory, not on disk
  put16(out, header_size / 2);
  put16(out, 0x0300);
  // Words from the standard header through the end record, without the placeable header: with no
  // records, (18 + 6) / 2 = 12.
  put32(out, static_cast<uint32_t>((header_size + m.records.size() + 6) / 2));
  put16(out, m.object_count);
  put32(out, max_record);
  put16(out, 0);  // no parameters
  out += m.records;
  out += end_record();
  return out;
}

std::string encode_page(const Page& page) {
  RecordWriter out(page.ops.size() * 40);
  // The mapping mode comes first because window extents are ignored in the fixed-scale modes.
  out.set_map_mode(mm_anisotropic);
  out.set_window_org(0, 0);
  out.set_window_ext(page.width, page.height);
  out.set_bk_mode(bk_transparent);
  Painter painter(out);
  for (const DrawOp& op : page.ops) painter.draw(page, op);

  Metafile m;
  m.right = clamp16(page.width);
  m.bottom = clamp16(page.height);
  m.object_count = static_cast<uint16_t>(out.slot_table_size());
  m.records = out.bytes();
  return assemble(m);
}

void write_page(const Page& page, const std::filesystem::path& path) {
  if (!files::write(path, encode_page(page)))
    throw std::runtime_error("cannot write the page file " + path.string());
}

}  // namespace dara::report::wmf
