#pragma once
// familia(): the issues family's table for the shared classification query (break.cpp), which
// the stock analysis' window, its query form (window.cpp) and its break procedure all read.
#include <string>
#include <string_view>

#include "classification/family.h"
#include "platform/data/file.h"

namespace dara::issues {

const classification::Familia& familia();

}  // namespace dara::issues
