#pragma once
// The data a report hands to the export dialog: QDAT, one row per printed detail with up to 140
// text columns (kept sparse: only the columns a report fills take memory), QHL the column
// headings, Q the nine option rows, and the export title.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dara::waf55 {

inline constexpr int kExportColumns = 140;

class ExportRow {
 public:
  using Cell = std::pair<uint8_t, std::string>;

  // Column n (1..140), cut to 255 characters as a CSTRING(256) holds them (and at a NUL).
  void set(int column, std::string_view text);
  const std::string& get(int column) const;
  // The cells with content, by column, ascending.
  std::span<const Cell> cells() const { return {cells_.data(), used_}; }
  // Empties the row; its cells keep their storage for the next row's texts.
  void clear() { used_ = 0; }

 private:
  std::vector<Cell> cells_;  // the first used_ are the row's
  size_t used_ = 0;
};

// QDAT: the rows in the order they were added, in memory that does not grow with the report. A
// blank row is only counted; rows with content are kept encoded up to `memory_bound` bytes and
// then moved, in order, to a temporary file that goes with the rows. Iterating reads them back
// one at a time. The last row stays in memory, so that it can still be changed through back().
class ExportRows {
 public:
  static constexpr size_t kDefaultMemoryBound = size_t{1} << 20;

  class iterator;

  explicit ExportRows(size_t memory_bound = kDefaultMemoryBound);
  ExportRows(ExportRows&& other) noexcept;
  ExportRows& operator=(ExportRows&& other) noexcept;
  ExportRows(const ExportRows&) = delete;
  ExportRows& operator=(const ExportRows&) = delete;
  ~ExportRows();

  void push_back(ExportRow row);
  // Adds a blank row and returns it (to be filled, if at all, before the next row is added).
  ExportRow& emplace_back();
  ExportRow& back() { return last_; }
  const ExportRow& back() const { return last_; }
  uint64_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The highest column any row holds; 0 when every row is blank.
  int highest_column() const;

  // Reading the temporary file fails with std::runtime_error. Adding rows while iterating is not
  // allowed.
  iterator begin() const;
  iterator end() const;

  // The temporary file, once rows have gone there; empty before.
  const std::string& spill_file() const { return spill_path_; }

 private:
  struct Cursor;
  void commit_last();
  void spill();
  void release() noexcept;

  size_t memory_bound_;
  uint64_t count_ = 0;
  int highest_ = 0;           // of the committed rows
  std::string buffer_;        // encoded rows not yet in the file
  uint64_t buffer_records_ = 0;
  uint64_t file_records_ = 0;
  uint64_t pending_blanks_ = 0;  // blank rows after the last encoded row
  ExportRow last_;               // row count_ (when count_ > 0), not yet committed
  std::string spill_path_;
  std::ofstream spill_;
};

class ExportRows::iterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = ExportRow;
  using difference_type = std::ptrdiff_t;
  using pointer = const ExportRow*;
  using reference = const ExportRow&;

  iterator() = default;
  reference operator*() const;
  pointer operator->() const { return &**this; }
  iterator& operator++();
  void operator++(int) { ++*this; }
  bool operator==(const iterator& other) const { return done() == other.done(); }

 private:
  friend class ExportRows;
  explicit iterator(std::shared_ptr<Cursor> cursor) : cursor_(std::move(cursor)) {}
  bool done() const;
  std::shared_ptr<Cursor> cursor_;  // shared by copies, as an input iterator's state is
};

struct ExportColumn {
  int16_t id = 0;
  std::string nombre;   // STRING(100)
  int16_t longitud = 0;
  std::string pict;     // STRING(50)
};

struct ExportData {
  ExportRows qdat;
  std::vector<ExportColumn> qhl;
  std::vector<std::string> q;  // Q:FIELDPAR, CSTRING(200) each
  std::string title;           // STRING(100)

  // The nine option rows, in their fixed order.
  void set_options(std::string column_list, std::string column_count, std::string export_title);
};

}  // namespace dara::waf55
