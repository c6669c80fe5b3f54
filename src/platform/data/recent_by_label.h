#pragma once
// The last few things a thread found by a table's label: reports name their tables and buffers by
// label on every row. Labels are short, so each is compared by its first eight bytes as one number,
// then by the rest.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dara::data {

template <class T, size_t N = 8>
class RecentByLabel {
 public:
  T* find(std::string_view label) const {
    const uint64_t wanted = head(label);
    for (const Found& f : found_)
      if (f.thing && f.head == wanted && f.label.size() == label.size() &&
          (label.size() <= 8 || std::string_view(f.label).substr(8) == label.substr(8)))
        return f.thing;
    return nullptr;
  }
  // Kept in place of the one kept longest.
  void keep(std::string_view label, T* thing) {
    Found& f = found_[next_];
    f.head = head(label);
    f.label.assign(label);
    f.thing = thing;
    next_ = (next_ + 1) % N;
  }

 private:
  static uint64_t head(std::string_view text) {
    uint64_t packed = 0;
    for (size_t i = 0; i < text.size() && i < 8; ++i) packed |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    return packed;
  }
  struct Found {
    uint64_t head = 0;
    std::string label;
    T* thing = nullptr;
  };
  std::array<Found, N> found_{};
  size_t next_ = 0;
};

}  // namespace dara::data
