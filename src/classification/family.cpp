#include "classification/family.h"

#include <algorithm>

#include "platform/runtime/text.h"

namespace dara::classification {

bool es_una_de(const std::vector<std::string>& labels, std::string_view label) {
  std::string upper = rt::upper(rt::clip(label));
  return std::find(labels.begin(), labels.end(), upper) != labels.end();
}

}  // namespace dara::classification
