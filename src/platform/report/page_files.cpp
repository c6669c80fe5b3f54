#include "platform/report/page_files.h"

#include <stdexcept>

#include <fmt/format.h>

namespace dara::report {

std::string page_stem(int number) { return fmt::format("PAGE{:04}", number); }

std::string PageFiles::path_of(const std::filesystem::path& folder, int number) {
  return (folder / (page_stem(number) + ".wmf")).string();
}

std::string PageFiles::operator[](size_t index) const {
  if (index >= count_) throw std::out_of_range("no page file " + std::to_string(index + 1));
  if (given_) return names_[index];
  return path_of(folder_, static_cast<int>(index) + 1);
}

void PageFiles::add() {
  if (given_) throw std::logic_error("a list of given page names cannot grow");
  ++count_;
}

void PageFiles::clear() {
  names_.clear();
  count_ = 0;
}

}  // namespace dara::report
