#include "platform/report/text_box.h"

namespace dara::report {

namespace {

// A character's advance in thousandths of the font's em: narrow marks, wide letters, capitals,
// digits and the rest, as a proportional sans-serif face draws them.
int advance(unsigned char c) {
  switch (c) {
    case ' ': return 280;
    case 'i': case 'l': case 'j': case 'I': case '.': case ',': case ':': case ';': case '!': case '|':
    case '\'': return 230;
    case 'f': case 't': case 'r': case '(': case ')': case '-': return 330;
    case 'm': case 'w': return 830;
    case 'M': case 'W': return 880;
    default: break;
  }
  if (c >= 'A' && c <= 'Z') return 660;
  if (c >= '0' && c <= '9') return 556;
  return 520;
}

int width_of(std::string_view text, const Font& font) {
  long em = 0;
  for (unsigned char c : text) em += advance(c);
  // An em is the font's size: points / 72 of an inch.
  long bold = font.weight >= Font::bold ? 106 : 100;
  return static_cast<int>(em * font.points * 1000 / 72 / 1000 * bold / 100);
}

std::string trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// Wraps one paragraph (no line breaks) into `out`.
void wrap(std::string_view paragraph, int width, const Font& font, size_t max_chars, std::vector<std::string>& out) {
  std::string line;
  size_t pos = 0;
  auto fits = [&](const std::string& candidate) {
    return candidate.size() <= max_chars && width_of(trimmed(candidate), font) <= width;
  };
  while (pos < paragraph.size()) {
    // The next word with the blanks after it.
    size_t end = paragraph.find(' ', pos);
    end = end == std::string_view::npos ? paragraph.size() : paragraph.find_first_not_of(' ', end);
    if (end == std::string_view::npos) end = paragraph.size();
    std::string word(paragraph.substr(pos, end - pos));
    pos = end;
    if (fits(line + word)) {
      line += word;
      continue;
    }
    if (!trimmed(line).empty()) {
      out.push_back(trimmed(line));
      line.clear();
    }
    // A word wider than the box: cut where it no longer fits.
    while (!fits(word)) {
      size_t n = 1;
      while (n < word.size() && fits(word.substr(0, n + 1))) ++n;
      out.push_back(trimmed(word.substr(0, n)));
      word.erase(0, n);
    }
    line = word;
  }
  out.push_back(trimmed(line));
}

}  // namespace

int text_width(std::string_view text, const Font& font) { return width_of(text, font); }

std::vector<std::string> text_box_lines(std::string_view text, int width, const Font& font, size_t max_chars) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    wrap(text.substr(pos, end - pos), width, font, max_chars, out);
    if (end == text.size()) break;
    pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    if (pos == text.size()) break;
  }
  return out;
}

}  // namespace dara::report
