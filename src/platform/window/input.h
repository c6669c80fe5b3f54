#pragma once
// What the user types reaches the variable through the control's picture (the runtime's
// deformatting): a text picture keeps what fits its width, a date picture reads a date as the
// picture shows it (or as yyyy-mm-dd) into a day number, a time picture hh:mm[:ss], a number
// picture a number. A date or time that is no valid one, or letters in a number, are refused, as
// the entry would not take them.
#include <optional>
#include <string_view>

#include "platform/runtime/value.h"

namespace dara::window {

// The value typed, or nullopt when the picture refuses the text (the control rejects it).
std::optional<Value> read_typed(std::string_view picture, std::string_view typed);

}  // namespace dara::window
