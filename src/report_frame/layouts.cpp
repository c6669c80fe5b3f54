/*
 * Keeps the registered makers and runs them in registration order when the layouts are asked for.
 */
#include "report_frame/layouts.h"

namespace dara::report_frame {

namespace {

// Function-local static: built on first use, whatever order files initialize in.
std::vector<std::function<NamedLayout()>>& makers() {
  static std::vector<std::function<NamedLayout()>> all;
  return all;
}

}  // namespace

void add_layout_maker(std::function<NamedLayout()> make) { makers().push_back(std::move(make)); }

std::vector<NamedLayout> report_layouts() {
  std::vector<NamedLayout> layouts;
  for (const auto& make : makers()) layouts.push_back(make());
  return layouts;
}

}  // namespace dara::report_frame
