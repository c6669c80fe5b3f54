#pragma once
// The issues family's table for the classification query, and the message of a statement the
// database rejected.
#include <string>
#include <string_view>

#include "classification/family.h"
#include "platform/data/file.h"

namespace dara::issues {

const classification::Familia& familia();

}  // namespace dara::issues
