#pragma once
// Text operations of the runtime. Texts are Windows-1252 byte strings held in std::string.
#include <string>
#include <string_view>

namespace dara::rt {

// Trailing blanks (spaces only) removed.
std::string clip(std::string_view s);
// Upper case in Windows-1252: a-z and the accented lower-case letters of the code page.
std::string upper(std::string_view s);
std::string lower(std::string_view s);
// Whether upper(clip(s)) == upper_form, without making either.
bool is_upper_of(std::string_view s, std::string_view upper_form);
// Equality without regard to letter case (ASCII letters only, as the SQL engines fold), trailing
// blanks ignored.
bool equal_nocase(std::string_view a, std::string_view b);
// Three-way comparison (-1, 0, 1) folding ASCII letters to lower case and comparing bytes, trailing
// blanks ignored: the order of the database's case-insensitive text columns.
int compare_nocase(std::string_view a, std::string_view b);

// The first n bytes of s (all of it when shorter).
std::string cut(std::string_view s, size_t n);
// Zero-terminated text of capacity n: holds at most n-1 bytes; longer values are cut, and a value
// ends at its first NUL.
std::string fit_cstring(std::string_view s, size_t capacity);
// Fixed text of length n: cut at its first NUL, then cut or padded with blanks to exactly n bytes.
std::string fit_fixed(std::string_view s, size_t length);

// Windows-1252 <-> UTF-8. Bytes with no character in the code page (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the C1 control of the same number, so the round trip is lossless; UTF-8 characters
// outside the code page become '?'.
std::string cp1252_to_utf8(std::string_view s);
std::string utf8_to_cp1252(std::string_view s);
// Whether a UTF-8 text has every character in the code page (and is valid UTF-8), so that
// utf8_to_cp1252 loses nothing of it.
bool fits_cp1252(std::string_view utf8);

// Every occurrence of `from` replaced by `to`.
std::string replace_all(std::string_view s, std::string_view from, std::string_view to);

}  // namespace dara::rt
