#pragma once
// The movement family's table for the classification query.
#include "classification/family.h"

namespace dara::movements {

const classification::Familia& familia();

}  // namespace dara::movements
