#pragma once
// Texts of a declared size, as module and context variables hold them (Windows-1252 bytes).
//   CString<31>   zero-terminated text of capacity 31: holds at most 30 bytes, longer values are cut
//   FixedString<9> fixed text of length 9: always 9 bytes, cut or padded with blanks
// Both compare as the runtime compares texts: byte by byte, the shorter one padded with blanks, so
// FixedString<9>("Disco") == "Disco" and CString<5>("ab ") == "ab".
#include <algorithm>
#include <compare>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/runtime/text.h"

namespace dara::rt {

// Three-way comparison of two texts as if the shorter were padded with blanks (bytes unsigned).
inline std::strong_ordering compare_padded(std::string_view a, std::string_view b) {
  size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
    auto y = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
    if (x != y) return x <=> y;
  }
  return std::strong_ordering::equal;
}

template <size_t Capacity>
class CString {
  static_assert(Capacity > 0, "a zero-terminated text needs room for its terminator");

 public:
  static constexpr size_t capacity = Capacity;

  CString() = default;
  CString(std::string_view s) : value_(fit_cstring(s, Capacity)) {}
  CString(const char* s) : CString(std::string_view(s)) {}
  CString(const std::string& s) : CString(std::string_view(s)) {}

  CString& operator=(std::string_view s) {
    value_ = fit_cstring(s, Capacity);
    return *this;
  }
  CString& operator=(const char* s) { return *this = std::string_view(s); }
  CString& operator=(const std::string& s) { return *this = std::string_view(s); }
  CString& operator+=(std::string_view s) { return *this = value_ + std::string(s); }

  const std::string& str() const { return value_; }
  std::string_view view() const { return value_; }
  const char* c_str() const { return value_.c_str(); }
  size_t size() const { return value_.size(); }
  bool empty() const { return value_.empty(); }
  std::string clipped() const { return clip(value_); }
  void clear() { value_.clear(); }

  operator std::string_view() const { return value_; }
  explicit operator std::string() const { return value_; }

  // Any text: literals, std::string, std::string_view, the other fixed kinds.
  template <class Text>
    requires std::convertible_to<const Text&, std::string_view>
  friend bool operator==(const CString& a, const Text& b) {
    return compare_padded(a.value_, std::string_view(b)) == 0;
  }
  template <class Text>
    requires std::convertible_to<const Text&, std::string_view>
  friend std::strong_ordering operator<=>(const CString& a, const Text& b) {
    return compare_padded(a.value_, std::string_view(b));
  }

 private:
  std::string value_;
};

template <size_t Length>
class FixedString {
 public:
  static constexpr size_t length = Length;

  FixedString() : value_(Length, ' ') {}
  FixedString(std::string_view s) : value_(fit_fixed(s, Length)) {}
  FixedString(const char* s) : FixedString(std::string_view(s)) {}
  FixedString(const std::string& s) : FixedString(std::string_view(s)) {}

  FixedString& operator=(std::string_view s) {
    value_ = fit_fixed(s, Length);
    return *this;
  }
  FixedString& operator=(const char* s) { return *this = std::string_view(s); }
  FixedString& operator=(const std::string& s) { return *this = std::string_view(s); }

  // Always Length bytes, blanks included.
  const std::string& str() const { return value_; }
  std::string_view view() const { return value_; }
  size_t size() const { return Length; }
  std::string clipped() const { return clip(value_); }
  void clear() { value_.assign(Length, ' '); }

  operator std::string_view() const { return value_; }
  explicit operator std::string() const { return value_; }

  // Any text: literals, std::string, std::string_view, the other fixed kinds.
  template <class Text>
    requires std::convertible_to<const Text&, std::string_view>
  friend bool operator==(const FixedString& a, const Text& b) {
    return compare_padded(a.value_, std::string_view(b)) == 0;
  }
  template <class Text>
    requires std::convertible_to<const Text&, std::string_view>
  friend std::strong_ordering operator<=>(const FixedString& a, const Text& b) {
    return compare_padded(a.value_, std::string_view(b));
  }

 private:
  std::string value_;
};

}  // namespace dara::rt
