#pragma once
// What a read of the data layer gave: a row, no row (nothing for the key, no further row), or a
// failure (the database refused or lost the statement, the file is not open). The three are kept
// apart in the result itself, so that a failure can never pass for the end of the rows; the level
// of each is the platform's (Benign, Notify, Fatal) for code that compares levels.
#include <cstdint>

#include "platform/runtime/level.h"

namespace dara::data {

class [[nodiscard]] Read {
 public:
  enum Kind : uint8_t { Row, NoRow, Failed };

  constexpr Read(Kind kind) : kind_(kind) {}  // implicit, so that a read can `return Read::Row;`

  constexpr Kind kind() const { return kind_; }
  constexpr bool row() const { return kind_ == Row; }
  constexpr bool no_row() const { return kind_ == NoRow; }
  constexpr bool failed() const { return kind_ == Failed; }

  constexpr Level level() const {
    return kind_ == Row ? NivelBenigno : kind_ == NoRow ? NivelAviso : NivelFatal;
  }

  friend constexpr bool operator==(Read a, Read b) { return a.kind_ == b.kind_; }
  friend constexpr bool operator==(Read r, Level l) { return r.level() == l; }

 private:
  Kind kind_;
};

}  // namespace dara::data
