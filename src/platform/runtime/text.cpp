#include "platform/runtime/text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace dara::rt {
namespace {

// Code points of bytes 0x80..0x9F. The five bytes the code page leaves undefined keep their own
// number (a C1 control) so that every byte survives the round trip.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char32_t code_point_of(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

// The byte of a code point, or -1 when the code page has no such character.
int byte_of(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

constexpr unsigned char to_upper_byte(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

unsigned char to_lower_byte(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

// Upper case of every byte, looked up: names are compared letter by letter on every row read.
constexpr std::array<unsigned char, 256> kUpper = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<size_t>(c)] = to_upper_byte(static_cast<unsigned char>(c));
  return table;
}();

// The database's case-insensitive order folds ASCII letters to lower case and compares bytes.
unsigned char fold_ascii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

std::string_view clip_view(std::string_view s) {
  size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

}  // namespace

std::string clip(std::string_view s) { return std::string(clip_view(s)); }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
  return out;
}

bool is_upper_of(std::string_view s, std::string_view upper_form) {
  s = clip_view(s);
  if (s.size() != upper_form.size()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (kUpper[static_cast<unsigned char>(s[i])] != static_cast<unsigned char>(upper_form[i])) return false;
  return true;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(to_lower_byte(static_cast<unsigned char>(c)));
  return out;
}

int compare_nocase(std::string_view a, std::string_view b) {
  a = clip_view(a);
  b = clip_view(b);
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = fold_ascii(static_cast<unsigned char>(a[i]));
    unsigned char y = fold_ascii(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool equal_nocase(std::string_view a, std::string_view b) { return compare_nocase(a, b) == 0; }

std::string cut(std::string_view s, size_t n) { return std::string(s.substr(0, std::min(n, s.size()))); }

namespace {
// A text ends at its first NUL: the bytes after it were never part of the value.
std::string_view to_nul(std::string_view s) { return s.substr(0, s.find('\0')); }
}  // namespace

std::string fit_cstring(std::string_view s, size_t capacity) {
  const size_t held = capacity == 0 ? 0 : capacity - 1;
  // Cut to what it holds first: a NUL past that changes nothing, so the rest is not searched.
  return std::string(to_nul(s.substr(0, std::min(held, s.size()))));
}

std::string fit_fixed(std::string_view s, size_t length) {
  s = to_nul(s);
  std::string out(s.substr(0, std::min(length, s.size())));
  out.resize(length, ' ');
  return out;
}

std::string cp1252_to_utf8(std::string_view s) {
  size_t ascii = 0;
  while (ascii < s.size() && static_cast<unsigned char>(s[ascii]) < 0x80) ++ascii;
  std::string out;
  out.reserve(s.size() + (s.size() - ascii) / 2);
  out.append(s.substr(0, ascii));
  for (char c : s.substr(ascii)) append_utf8(out, code_point_of(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8_to_cp1252(std::string_view s) {
  // Most texts are plain ASCII, the same bytes in both: copied whole once that is known.
  size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  if (i == s.size()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  out.append(s.substr(0, i));
  while (i < s.size()) {
    auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    size_t extra;
    char32_t cp;
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      out += '?';  // stray continuation byte or invalid lead
      ++i;
      continue;
    }
    size_t j = 1;
    for (; j <= extra && i + j < s.size(); ++j) {
      auto cont = static_cast<unsigned char>(s[i + j]);
      if ((cont & 0xC0) != 0x80) break;
      cp = (cp << 6) | (cont & 0x3F);
    }
    if (j <= extra) {  // truncated sequence: one '?' for what was read
      out += '?';
      i += j;
      continue;
    }
    bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    int byte = overlong ? -1 : byte_of(cp);
    out += byte < 0 ? '?' : static_cast<char>(byte);
    i += extra + 1;
  }
  return out;
}

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  for (size_t hit; (hit = s.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    out.append(s.substr(pos, hit - pos));
    out.append(to);
  }
  out.append(s.substr(pos));
  return out;
}

bool fits_cp1252(std::string_view utf8) { return cp1252_to_utf8(utf8_to_cp1252(utf8)) == utf8; }

}  // namespace dara::rt
