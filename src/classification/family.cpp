/*
 * Numbers each family as it is made, and tests a label against a list whose entries must already
 * be upper-cased.
 */
#include "classification/family.h"

#include <algorithm>
#include <atomic>

#include "platform/runtime/text.h"

namespace dara::classification {

Familia::Serial::Serial() {
  static std::atomic<uint64_t> next{1};
  // Relaxed order is enough: the number only has to be unique, and no other data is handed over
  // with it.
  value_ = next.fetch_add(1, std::memory_order_relaxed);
}

bool es_una_de(const std::vector<std::string>& labels, std::string_view label) {
  std::string upper = rt::upper(rt::clip(label));
  return std::find(labels.begin(), labels.end(), upper) != labels.end();
}

}  // namespace dara::classification
