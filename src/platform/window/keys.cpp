/*
 * Translates between key names and integer codes that hold the key in the low byte and the
 * modifiers as separate bits. key_code strips modifier prefixes one at a time and hands what is
 * left to base_key; key_name takes a code apart again. Both search the same table, so a named key
 * added there works in both directions.
 */
#include "platform/window/keys.h"

#include <array>
#include <utility>

#include "platform/runtime/text.h"
#include "platform/window/codes.h"

namespace dara::window {
namespace {

struct NamedKey {
  std::string_view name;
  int code;
};

constexpr std::array<NamedKey, 16> kNamedKeys{{
    {"Enter", KeyEnter}, {"Esc", KeyEsc}, {"Tab", KeyTab}, {"Space", 0x20}, {"Backspace", 0x08},
    {"PgUp", 0x21}, {"PgDn", 0x22}, {"End", 0x23}, {"Home", 0x24}, {"Left", 0x25}, {"Up", 0x26},
    {"Right", 0x27}, {"Down", 0x28}, {"Insert", 0x2D}, {"Delete", 0x2E}, {"MouseLeft", MouseLeft},
}};

std::optional<int> base_key(std::string_view name) {
  for (const auto& k : kNamedKeys)
    if (rt::equal_nocase(name, k.name)) return k.code;
  if (name.size() == 1) {
    char c = name[0];
    // Lower-case letters must be folded, since their own values overlap the function keys: 'p' is
    // 0x70, the code of F1.
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return std::nullopt;
  }
  if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    // "F11" gives 0x70 + 11 - 1 = 0x7A. "F0" and "F13" fall through to nullopt; a lone "F" was
    // already taken as the letter.
    if (n >= 1 && n <= 12) return 0x70 + n - 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> key_code(std::string_view name) {
  int modifiers = 0;
  while (true) {
    size_t plus = name.find('+');
    if (plus == std::string_view::npos || plus + 1 == name.size()) break;  // "Ctrl++" is not a key
    std::string_view mod = name.substr(0, plus);
    int bit = rt::equal_nocase(mod, "Shift") ? KeyShift
              : rt::equal_nocase(mod, "Ctrl") ? KeyCtrl
              : rt::equal_nocase(mod, "Alt")  ? KeyAlt
                                              : 0;
    // Refuses a repeated modifier ("Alt+Alt+A") as well as an unknown one.
    if (bit == 0 || (modifiers & bit)) return std::nullopt;
    modifiers |= bit;
    name.remove_prefix(plus + 1);
  }
  // base_key reads name[0] without checking the length, so an empty name has to stop here.
  if (name.empty()) return std::nullopt;
  auto base = base_key(name);
  if (!base) return std::nullopt;
  return modifiers + *base;
}

std::string key_name(int code) {
  std::string out;
  if (code & KeyShift) out += "Shift+";
  if (code & KeyCtrl) out += "Ctrl+";
  if (code & KeyAlt) out += "Alt+";
  int base = code & 0xFF;
  for (const auto& k : kNamedKeys)
    if (k.code == base) return out + std::string(k.name);
  if (base >= 0x70 && base <= 0x7B) return out + "F" + std::to_string(base - 0x70 + 1);
  if ((base >= 'A' && base <= 'Z') || (base >= '0' && base <= '9')) return out + static_cast<char>(base);
  return out + "#" + std::to_string(base);
}

}  // namespace dara::window
