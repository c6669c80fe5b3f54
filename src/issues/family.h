#pragma once
// The issues family's table for the classification query, and the message of a statement the
// database rejected.
#include <string>
#include <string_view>

#include "classification/family.h"
#include "platform/data/file.h"

namespace dara::issues {

const classification::Familia& familia();

// "error text, label, driver message, blank, statement": the text a rejected statement of file
// `f` shows after the statement itself. `label` is written between blanks (" SAI ").
std::string texto_error(const data::File& f, std::string_view label, std::string_view statement);

}  // namespace dara::issues
