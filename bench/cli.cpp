/*
 * Turns option text into values, shortens logs, prepares work folders and maps exceptions to exit
 * statuses. A UsageError from whole_number inside guarded's body gives 2; its handler must precede
 * the one for std::exception, its base.
 */
#include "cli.h"

#include <fmt/format.h>

#include <cstdlib>
#include <iostream>

namespace dara::bench {

namespace fs = std::filesystem;

std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    // For "a,,b" the second comma is found at start itself, so nothing is added and the result is
    // "a", "b".
    if (comma > start) out.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

int64_t whole_number(const std::string& option, const std::string& text, int64_t least) {
  size_t used = 0;
  int64_t n = 0;
  try {
    n = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // The number must use up the text: "12x" stops at 2 of 3 characters. Empty or overflowing text
  // makes stoll throw, leaving used at 0.
  if (used == 0 || used != text.size() || n < least)
    throw UsageError(fmt::format("{} takes whole numbers of at least {}, not '{}'", option, least, text));
  return n;
}

std::string tail(const std::string& log) {
  std::string t = log.size() > 600 ? "..." + log.substr(log.size() - 600) : log;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return t;
}

fs::path work_folder(const std::optional<fs::path>& given, const std::string& prefix, bool& temporary) {
  fs::path folder;
  if (given) {
    folder = *given;
    fs::create_directories(folder);
  } else {
    std::string pattern = (fs::temp_directory_path() / (prefix + ".XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern then holds the created folder's path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a work folder in " + pattern);
    folder = pattern;
    // Set only on this branch; with a given folder the caller's value stays, so it must be
    // initialised beforehand.
    temporary = true;
  }
  return fs::absolute(folder);
}

int guarded(const char* usage, const std::function<int()>& body) {
  try {
    return body();
  } catch (const UsageError& e) {
    std::cerr << "dara4-bench: " << e.what() << '\n' << usage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "dara4-bench: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace dara::bench
