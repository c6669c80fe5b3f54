#pragma once
// The translator: a dictionary of texts shown by windows and reports. Windows, previews and
// report layouts run their texts through it; a text without an entry shows as it is.
#include <map>
#include <string>
#include <string_view>

namespace dara::classes {

class Translator {
 public:
  void init() { initialised_ = true; }
  void kill() { initialised_ = false; }
  bool initialised() const { return initialised_; }
  void add_translation(std::string_view from, std::string_view to) { dictionary_[std::string(from)] = std::string(to); }
  std::string translate(std::string_view text) const {
    auto it = dictionary_.find(std::string(text));
    return it == dictionary_.end() ? std::string(text) : it->second;
  }

 private:
  bool initialised_ = false;
  std::map<std::string, std::string> dictionary_;
};

// Fuzzy matching of texts (for locators); option 1 = without regard to case, option 2 = whole words.
class FuzzyMatcher {
 public:
  enum Option { IgnoreCase = 1, WordOnly = 2 };
  void init() { initialised_ = true; }
  void kill() { initialised_ = false; }
  bool initialised() const { return initialised_; }
  void set_option(int option, int value) {
    if (option == IgnoreCase) ignore_case_ = value != 0;
    if (option == WordOnly) word_only_ = value != 0;
  }
  bool ignore_case() const { return ignore_case_; }
  bool word_only() const { return word_only_; }
  // A score from 0 (no match) to 100 (the pattern found as it is).
  int match(std::string_view text, std::string_view pattern) const;

 private:
  bool initialised_ = false;
  bool ignore_case_ = false;
  bool word_only_ = false;
};

}  // namespace dara::classes
