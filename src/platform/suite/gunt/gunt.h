#pragma once
// The suite's SQL and variables library: SQL literals and stored system variables.
#include <string>
#include <string_view>

#include "platform/suite/sibling.h"

namespace dara::gunt {

// The complete SQL text literal of `text`: in single quotes, every quote inside doubled.
std::string FNSQLFMT(std::string_view text);

// The value of stored system variable `id` (table VSV) as text, or `default_value` when none is
// stored. `flag`, `description` and `kind` ("Numerica", "Alfanumerica") describe the variable.
std::string LEERVSV(std::string_view id, int flag, std::string_view description, std::string_view kind,
                    std::string_view default_value);

void INIT(classes::ErrorManager* errors, classes::IniManager* ini);
void KILL();
const suite::SiblingState& state();

}  // namespace dara::gunt
