/*
 * Stores a report's rows as a compact byte stream and plays them back in the order they were
 * added. Adding a row first puts the previous one through commit_last, which encodes it into the
 * buffer; spill empties a full buffer into the temporary file. Reading runs a Cursor over the
 * file, the buffer and the uncommitted last row, in that order, and puts the counted blank rows
 * back in between. Both sides rely on the same record counts, so these must match what was
 * encoded.
 */
#include "platform/suite/waf55/export_data.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "platform/runtime/text.h"

namespace dara::waf55 {

void ExportRow::set(int column, std::string_view text) {
  if (column < 1 || column > kExportColumns) throw std::out_of_range("export column " + std::to_string(column));
  // Without a NUL find gives npos, so 300 characters keep 255; a NUL at index 3 keeps 3. An empty
  // result still makes a cell, so the row no longer counts as blank.
  text = text.substr(0, std::min<size_t>(text.find('\0'), 255));
  auto col = static_cast<uint8_t>(column);
  auto first = cells_.begin();
  // A column above the last one held skips the search, so filling or decoding a row in ascending
  // order just appends.
  auto it = used_ && cells_[used_ - 1].first >= col
                ? std::lower_bound(first, first + static_cast<std::ptrdiff_t>(used_), col,
                                   [](const Cell& c, uint8_t k) { return c.first < k; })
                : first + static_cast<std::ptrdiff_t>(used_);
  if (it != first + static_cast<std::ptrdiff_t>(used_) && it->first == col) {
    it->second.assign(text);
    return;
  }
  // A new cell takes the storage of the first unused one, moved to its place by column.
  auto at = it - first;
  // Growing the vector invalidates iterators, hence the index and the fresh first. With columns 2,
  // 5, 9 held and 4 to add, at is 1: the rotate brings the spare cell from index 3 to 1 and shifts
  // 5 and 9 up.
  if (used_ == cells_.size()) cells_.emplace_back();
  first = cells_.begin();
  std::rotate(first + at, first + static_cast<std::ptrdiff_t>(used_), first + static_cast<std::ptrdiff_t>(used_) + 1);
  first[at].first = col;
  first[at].second.assign(text);
  ++used_;
}

const std::string& ExportRow::get(int column) const {
  static const std::string empty;
  if (column < 1 || column > kExportColumns) return empty;
  auto col = static_cast<uint8_t>(column);
  std::span<const Cell> held = cells();
  auto it = std::lower_bound(held.begin(), held.end(), col, [](const Cell& c, uint8_t k) { return c.first < k; });
  return it != held.end() && it->first == col ? it->second : empty;
}

// ---- the rows ----
//
// A committed row is encoded as: the number of blank rows before it, its number of cells, and for
// each cell its column (one byte), its length and its bytes; numbers as unsigned LEB128. Blank rows
// after the last encoded row are only counted.

namespace {

// Writes n at `at` (room for ten bytes); returns the end.
char* put_number(char* at, uint64_t n) {
  // Seven bits go out per byte, lowest first, the high bit marking that more follow: 300 becomes
  // 0xAC 0x02. The body runs at least once, so 0 still takes one byte.
  do {
    auto byte = static_cast<char>(n & 0x7F);
    n >>= 7;
    if (n) byte = static_cast<char>(byte | 0x80);
    *at++ = byte;
  } while (n);
  return at;
}

void encode(std::string& out, uint64_t blanks_before, const ExportRow& row) {
  // Room for two numbers of at most ten bytes each. Two blank rows and then "AB" in column 3 come
  // out as 2, 1, 3, 2, A, B.
  char head[20];
  char* end = put_number(put_number(head, blanks_before), row.cells().size());
  out.append(head, static_cast<size_t>(end - head));
  for (const auto& [column, text] : row.cells()) {
    head[0] = static_cast<char>(column);
    end = put_number(head + 1, text.size());
    out.append(head, static_cast<size_t>(end - head));
    out += text;
  }
}

[[noreturn]] void unreadable(const std::string& path) {
  throw std::runtime_error("export rows: cannot read back " + path);
}

struct MemorySource {
  std::string_view data;
  size_t pos = 0;
  bool get(char* out, size_t n) {
    if (data.size() - pos < n) return false;
    std::memcpy(out, data.data() + pos, n);
    pos += n;
    return true;
  }
};

struct FileSource {
  std::ifstream& in;
  bool get(char* out, size_t n) {
    in.read(out, static_cast<std::streamsize>(n));
    return static_cast<size_t>(in.gcount()) == n;
  }
};

template <class Source>
bool get_number(Source& source, uint64_t& n) {
  n = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    char c;
    if (!source.get(&c, 1)) return false;
    n |= uint64_t{static_cast<unsigned char>(c) & 0x7Fu} << shift;
    if (!(static_cast<unsigned char>(c) & 0x80)) return true;
  }
  return false;
}

template <class Source>
bool decode(Source& source, uint64_t& blanks_before, ExportRow& row) {
  row.clear();
  uint64_t cells = 0;
  if (!get_number(source, blanks_before) || !get_number(source, cells) || cells > kExportColumns) return false;
  std::string text;
  for (uint64_t i = 0; i < cells; ++i) {
    char column;
    uint64_t length = 0;
    if (!source.get(&column, 1) || !get_number(source, length) || length > 255) return false;
    text.resize(length);
    if (length && !source.get(text.data(), length)) return false;
    // The byte goes through unsigned char because columns 128 to 140 would come out negative where
    // char is signed.
    row.set(static_cast<unsigned char>(column), text);
  }
  return true;
}

}  // namespace

struct ExportRows::Cursor {
  const ExportRows* rows = nullptr;
  uint64_t remaining = 0;  // rows still to be read, the current one included
  uint64_t file_left = 0;
  uint64_t memory_left = 0;
  bool tail_taken = false;
  std::ifstream file;
  MemorySource memory;
  uint64_t blanks_left = 0;           // blank rows before `waiting`
  const ExportRow* waiting = nullptr;  // the row after them
  const ExportRow* current = nullptr;
  ExportRow decoded;
  ExportRow blank;

  // Loading a record only sets blanks_left and waiting; the loop then hands these out one per
  // call, so a record after two blanks takes three calls. decoded is reused, so a reference to a
  // row holds only until the next step.
  void advance() {
    for (;;) {
      if (blanks_left) {
        --blanks_left;
        current = &blank;
        return;
      }
      if (waiting) {
        current = waiting;
        waiting = nullptr;
        return;
      }
      if (file_left) {
        if (!file.is_open()) {
          file.open(rows->spill_path_, std::ios::binary);
          if (!file) unreadable(rows->spill_path_);
        }
        FileSource source{file};
        if (!decode(source, blanks_left, decoded)) unreadable(rows->spill_path_);
        --file_left;
        waiting = &decoded;
      } else if (memory_left) {
        if (!decode(memory, blanks_left, decoded)) throw std::logic_error("export rows: damaged in memory");
        --memory_left;
        waiting = &decoded;
      } else if (!tail_taken) {
        // last_ was never encoded, so it is handed out in place, after the blanks counted since
        // the last record.
        tail_taken = true;
        blanks_left = rows->pending_blanks_;
        waiting = &rows->last_;
      } else {
        throw std::logic_error("export rows: fewer rows than counted");
      }
    }
  }
};

ExportRows::ExportRows(size_t memory_bound) : memory_bound_(memory_bound) {}

// Emptying the source's spill_path_ hands over the temporary file; otherwise the source's
// destructor would delete the file this object still reads.
ExportRows::ExportRows(ExportRows&& other) noexcept
    : memory_bound_(other.memory_bound_),
      count_(std::exchange(other.count_, 0)),
      highest_(std::exchange(other.highest_, 0)),
      buffer_(std::exchange(other.buffer_, {})),
      buffer_records_(std::exchange(other.buffer_records_, 0)),
      file_records_(std::exchange(other.file_records_, 0)),
      pending_blanks_(std::exchange(other.pending_blanks_, 0)),
      last_(std::exchange(other.last_, {})),
      spill_path_(std::exchange(other.spill_path_, {})),
      spill_(std::move(other.spill_)) {}

ExportRows& ExportRows::operator=(ExportRows&& other) noexcept {
  if (this != &other) {
    release();
    memory_bound_ = other.memory_bound_;
    count_ = std::exchange(other.count_, 0);
    highest_ = std::exchange(other.highest_, 0);
    buffer_ = std::exchange(other.buffer_, {});
    buffer_records_ = std::exchange(other.buffer_records_, 0);
    file_records_ = std::exchange(other.file_records_, 0);
    pending_blanks_ = std::exchange(other.pending_blanks_, 0);
    last_ = std::exchange(other.last_, {});
    spill_path_ = std::exchange(other.spill_path_, {});
    spill_ = std::move(other.spill_);
  }
  return *this;
}

ExportRows::~ExportRows() { release(); }

void ExportRows::release() noexcept {
  if (spill_.is_open()) spill_.close();
  if (!spill_path_.empty()) {
    std::error_code ec;
    std::filesystem::remove(spill_path_, ec);
    spill_path_.clear();
  }
}

void ExportRows::commit_last() {
  // Before the first row last_ is only a placeholder and must not be counted as blank.
  if (!count_) return;
  if (last_.cells().empty()) {
    ++pending_blanks_;
    return;
  }
  // The record carries the blanks before it, so they are reset only after encoding, and the
  // highest column is read before last_ is cleared.
  encode(buffer_, pending_blanks_, last_);
  highest_ = std::max<int>(highest_, last_.cells().back().first);
  pending_blanks_ = 0;
  ++buffer_records_;
  last_.clear();
  if (buffer_.size() >= memory_bound_) spill();
}

void ExportRows::spill() {
  if (spill_path_.empty()) {
    std::string name = (std::filesystem::temp_directory_path() / "dara4-qdat.XXXXXX").string();
    int fd = mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("export rows: cannot create a file in the temporary folder: " +
                                         std::string(std::strerror(errno)));
    ::close(fd);
    // Stored before the stream opens, so that release removes the file mkstemp created even if
    // opening or writing it fails.
    spill_path_ = name;
    spill_.open(spill_path_, std::ios::binary | std::ios::trunc);
  }
  spill_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  // Flushed at once, so that a reader always finds every record counted in the file.
  spill_.flush();
  if (!spill_) throw std::runtime_error("export rows: cannot write " + spill_path_ + ": " + std::strerror(errno));
  // Reached only after a good flush: when the write fails, the buffer and its record count stay as
  // they were.
  file_records_ += buffer_records_;
  buffer_records_ = 0;
  buffer_.clear();
}

void ExportRows::push_back(ExportRow row) {
  commit_last();
  last_ = std::move(row);
  ++count_;
}

ExportRow& ExportRows::emplace_back() {
  commit_last();
  last_.clear();
  ++count_;
  return last_;
}

int ExportRows::highest_column() const {
  // highest_ covers committed rows only; cells are sorted, so the last one gives the top column of
  // the row still open.
  int last = count_ && !last_.cells().empty() ? last_.cells().back().first : 0;
  return std::max(highest_, last);
}

ExportRows::iterator ExportRows::begin() const {
  if (!count_) return end();
  auto cursor = std::make_shared<Cursor>();
  cursor->rows = this;
  cursor->remaining = count_;
  cursor->file_left = file_records_;
  cursor->memory_left = buffer_records_;
  // A view, not a copy: adding a row or moving the container could leave the cursor reading stale
  // memory.
  cursor->memory.data = buffer_;
  cursor->advance();
  return iterator(std::move(cursor));
}

ExportRows::iterator ExportRows::end() const { return iterator(); }

const ExportRow& ExportRows::iterator::operator*() const { return *cursor_->current; }

ExportRows::iterator& ExportRows::iterator::operator++() {
  // The step off the last row only brings remaining to 0, which makes the iterator equal to end();
  // advance would throw there. An iterator already at the end must not be stepped.
  if (--cursor_->remaining) cursor_->advance();
  return *this;
}

bool ExportRows::iterator::done() const { return !cursor_ || cursor_->remaining == 0; }

void ExportData::set_options(std::string column_list, std::string column_count, std::string export_title) {
  // Options are found by position: clearing keeps a second call at nine rows, and the empty rows 4
  // and 6 hold the later ones in place.
  q.clear();
  q.push_back(rt::fit_cstring(column_list, 200));
  q.push_back(";");
  q.push_back("Spanish");
  q.push_back("");
  q.push_back("1");
  q.push_back("");
  q.push_back(rt::fit_cstring(column_count, 200));
  q.push_back("HTML|EXCEL|WORD|ASCII|XML|");
  title = rt::fit_fixed(export_title, 100);
  q.push_back("REPORT");
}

}  // namespace dara::waf55
