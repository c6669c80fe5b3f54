#pragma once
// The suite's table declarations, read once by the schema registry.
#include <vector>

#include "platform/data/schema.h"

namespace dara::data {

std::vector<Table> suite_tables();

}  // namespace dara::data
