#pragma once
// The finished page files of a report, in page order, without a string kept per page: the
// engine's pages are its folder and their count, each name made when asked for
// (folder/PAGE0001.wmf, ...), so a listing of many thousand pages holds no list of names.
// A list of given names is also possible, for pages that were not written by the engine.
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace dara::report {

// The stem the engine gives page `number` (1-based): "PAGE0001".
std::string page_stem(int number);

class PageFiles {
 public:
  PageFiles() = default;
  // Pages 1..count as the engine names them in `folder`.
  PageFiles(std::filesystem::path folder, size_t count) : folder_(std::move(folder)), count_(count) {}
  // The given full paths, in this order.
  explicit PageFiles(std::vector<std::string> names) : names_(std::move(names)), count_(names_.size()), given_(true) {}

  // The full path of page `folder`/PAGEnnnn.wmf for the engine's pages.
  static std::string path_of(const std::filesystem::path& folder, int number);

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string operator[](size_t index) const;
  std::string front() const { return (*this)[0]; }
  std::string back() const { return (*this)[count_ - 1]; }
  // One more page of the engine's folder; not for a list of given names.
  void add();
  void clear();

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string;

    const_iterator() = default;
    const_iterator(const PageFiles* list, size_t index) : list_(list), index_(index) {}
    std::string operator*() const { return (*list_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const PageFiles* list_ = nullptr;
    size_t index_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }

 private:
  std::filesystem::path folder_;
  std::vector<std::string> names_;  // only for a list of given names
  size_t count_ = 0;
  bool given_ = false;
};

}  // namespace dara::report
