#pragma once
// The catalogue family's table for the classification query.
#include "classification/family.h"

namespace dara::catalogue {

const classification::Familia& familia();

}  // namespace dara::catalogue
