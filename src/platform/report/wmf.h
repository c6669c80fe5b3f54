#pragma once
// Page files as Windows Metafiles: a placeable header (bounding box in thousandths of an inch),
// the standard header, and the few records a report page needs. Texts go out as the
// Windows-1252 bytes they are.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/page.h"

namespace dara::report::wmf {

inline constexpr uint32_t placeable_key = 0x9AC6CDD7;
inline constexpr int units_per_inch = 1000;

namespace record {
inline constexpr uint16_t eof = 0x0000;
inline constexpr uint16_t set_bk_mode = 0x0102;
inline constexpr uint16_t set_map_mode = 0x0103;
inline constexpr uint16_t select_object = 0x012D;
inline constexpr uint16_t set_text_align = 0x012E;
inline constexpr uint16_t delete_object = 0x01F0;
inline constexpr uint16_t set_text_color = 0x0209;
inline constexpr uint16_t set_window_org = 0x020B;
inline constexpr uint16_t set_window_ext = 0x020C;
inline constexpr uint16_t line_to = 0x0213;
inline constexpr uint16_t move_to = 0x0214;
inline constexpr uint16_t create_pen = 0x02FA;
inline constexpr uint16_t create_font = 0x02FB;
inline constexpr uint16_t create_brush = 0x02FC;
inline constexpr uint16_t rectangle = 0x041B;
inline constexpr uint16_t text_out = 0x0521;
}  // namespace record

inline constexpr uint16_t mm_anisotropic = 8;
inline constexpr uint16_t bk_transparent = 1;
inline constexpr uint16_t ta_left = 0, ta_right = 2, ta_center = 6, ta_top = 0, ta_bottom = 8;

// Appends records and keeps the object table as a player would: each created object takes the
// lowest free slot, deleting frees it.
class RecordWriter {
 public:
  RecordWriter() = default;
  explicit RecordWriter(size_t expected_bytes) { bytes_.reserve(expected_bytes); }
  // Continues a metafile whose slots `in_use` are taken.
  explicit RecordWriter(std::vector<bool> in_use) : slots_(std::move(in_use)) {}

  void set_map_mode(uint16_t mode);
  void set_window_org(int x, int y);
  void set_window_ext(int width, int height);
  void set_bk_mode(uint16_t mode);
  void set_text_color(Color c);
  void set_text_align(uint16_t mode);
  int create_font(const Font& font);
  int create_pen(int width, Color c);
  int create_brush(std::optional<Color> solid);  // none: a hollow brush
  void select_object(int slot);
  void delete_object(int slot);
  void move_to(int x, int y);
  void line_to(int x, int y);
  void rectangle(Rect r);
  void text_out(int x, int y, std::string_view bytes);

  const std::string& bytes() const { return bytes_; }
  int slot_table_size() const { return static_cast<int>(slots_.size()); }

 private:
  int take_slot();
  std::string bytes_;
  std::vector<bool> slots_;
};

// Draws page operations, selecting fonts, pens, colours and alignment only when they change.
class Painter {
 public:
  explicit Painter(RecordWriter& out) : out_(out) {}
  void draw(const Page& page, const DrawOp& op);

 private:
  void use_font(const Font& font);
  void use_pen(int width, Color color);
  void use_brush(std::optional<Color> fill);
  RecordWriter& out_;
  std::optional<Font> font_;
  int font_slot_ = -1;
  const Page* font_page_ = nullptr;  // the page and font index font_ came from
  int font_index_ = -1;
  std::optional<std::pair<int, Color>> pen_;
  int pen_slot_ = -1;
  std::optional<std::optional<Color>> brush_;
  int brush_slot_ = -1;
  std::optional<Color> text_color_;
  std::optional<uint16_t> text_align_;
};

// A placeable metafile taken apart.
struct Metafile {
  int16_t left = 0, top = 0, right = 0, bottom = 0;  // bounding box, in metafile units
  uint16_t inch = units_per_inch;
  uint16_t object_count = 0;   // as the header says
  uint32_t max_record = 0;     // as the header says, in words
  size_t end_record_at = 0;    // the end record's offset in the file
  std::string records;         // every record before the end record (unless parsed without)
  std::vector<bool> slots;     // object slots in use after the last record
};

inline constexpr size_t placeable_size = 22;  // the placeable header, before the standard one
// Offsets in the file of the standard header's fields that grow with the records.
inline constexpr size_t size_field_at = 28;        // file size after the placeable header, words
inline constexpr size_t object_count_field_at = 32;
inline constexpr size_t max_record_field_at = 34;  // the largest record, words

// The largest record among `records`, in words.
uint32_t largest_record(std::string_view records);
// The end record every metafile closes with.
std::string_view end_record();

// Reads a placeable metafile and checks it whole (key, checksum, header sizes, every record
// inside the file, the end record last); nullopt with `error` set when it is not one.
// With `keep_records` false the records are checked but not copied.
std::optional<Metafile> parse(std::string_view bytes, std::string* error = nullptr,
                              bool keep_records = true);
// The file for `m`: headers with the sizes, counts and checksum its records give, then the
// records and the end record.
std::string assemble(const Metafile& m);

std::string encode_page(const Page& page);
void write_page(const Page& page, const std::filesystem::path& path);

}  // namespace dara::report::wmf
