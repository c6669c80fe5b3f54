#pragma once
// Rows a report gathers before it prints them (merged movement lines, summary rows), each found
// again by a key, kept in an unnamed temporary file instead of in memory: the run holds an index
// of a few bytes a row (a slot of eight bytes in a table at most four fifths full) and a block of
// bytes not yet written, whatever the number of rows.
//
// Some values of every row are counters (the amounts a merge adds to): numbers or null, which
// can be read and rewritten in place. The rows come back in the order they were added, every
// value as it was given (texts, integers, reals and nulls keep their kind).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace dara::data {

class RowSpool {
 public:
  // Rows whose values at `counters` (positions in the row, ascending) are counters. The file is
  // made in the system's temporary folder; std::runtime_error when it cannot be (or, later, when
  // it cannot be read or written).
  explicit RowSpool(std::vector<size_t> counters = {});
  ~RowSpool();
  RowSpool(const RowSpool&) = delete;
  RowSpool& operator=(const RowSpool&) = delete;

  size_t size() const { return rows_; }

  // Where a row is kept: valid for the spool's life.
  using Place = uint64_t;
  // The row added under `key`, or none.
  std::optional<Place> find(std::string_view key) const;
  // Adds `row` under `key`, which no row has yet; its values at the counters' positions must be
  // numbers or null (std::invalid_argument otherwise, or when the row is too short).
  Place add(std::string_view key, const std::vector<Value>& row);
  // Adds `row` without a key: only reading in order finds it.
  Place add(const std::vector<Value>& row);
  // The counters of the row at `place`, in the order of the positions given, and rewriting them.
  std::vector<Value> counters(Place place) const;
  void set_counters(Place place, const std::vector<Value>& values);

  // Reading the rows in the order added: rewind(), then next() until it is false. Nothing is
  // added meanwhile.
  void rewind();
  bool next(std::vector<Value>& row);

  // Empties the spool.
  void clear();

 private:
  class Index;
  class Blocks;
  Place append(std::string_view key, const std::vector<Value>& row);
  // Whether the row at `place` was added under `key`.
  bool has_key(Place place, std::string_view key) const;

  std::vector<size_t> counters_;
  size_t rows_ = 0;
  uint64_t end_ = 0;     // where the next row goes
  uint64_t cursor_ = 0;  // the next row read in order
  std::unique_ptr<Blocks> blocks_;
  std::unique_ptr<Index> index_;
  mutable std::string row_bytes_;  // the row being added or read
};

}  // namespace dara::data
