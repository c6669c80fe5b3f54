#pragma once
// Key names as scripts write them ("Alt+F11", "Ctrl+Shift+A", "Enter") and their key codes.
#include <optional>
#include <string>
#include <string_view>

namespace dara::window {

// The code of a key name (modifiers Shift, Ctrl, Alt joined by "+", any letter case), or nullopt.
std::optional<int> key_code(std::string_view name);
// The name of a key code, as key_code reads it ("Alt+F11").
std::string key_name(int code);

}  // namespace dara::window
