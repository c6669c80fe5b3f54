/*
 * Scores how well a pattern matches a text: 100 when it is found whole, otherwise at most 99 for
 * the characters found in order.
 */
#include "platform/classes/translator.h"

#include "platform/runtime/text.h"

namespace dara::classes {

int FuzzyMatcher::match(std::string_view text, std::string_view pattern) const {
  if (pattern.empty()) return 0;
  std::string t = ignore_case_ ? rt::upper(text) : std::string(text);
  std::string p = ignore_case_ ? rt::upper(pattern) : std::string(pattern);
  size_t at = t.find(p);
  if (at != std::string::npos) {
    if (!word_only_) return 100;
    bool start_ok = at == 0 || t[at - 1] == ' ';
    bool end_ok = at + p.size() == t.size() || t[at + p.size()] == ' ';
    if (start_ok && end_ok) return 100;
  }
  // Otherwise the share of the pattern's characters found in order.
  size_t found = 0, pos = 0;
  for (char c : p) {
    size_t f = t.find(c, pos);
    // A missing character leaves pos alone, so the next one is still searched from the last hit.
    if (f == std::string::npos) continue;
    ++found;
    pos = f + 1;
  }
  // The factor 99 keeps scattered matches below 100: "axd" in "abcd" finds 2 of 3, and 2 * 99 / 3
  // gives 66.
  return static_cast<int>(found * 99 / p.size());
}

}  // namespace dara::classes
