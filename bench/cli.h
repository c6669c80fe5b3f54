#pragma once
// What the bench's modes share: reading their options, their work folder, the end of a run's log.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dara::bench {

// A fault in the command line: the usage follows the message.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The items of a comma-separated list, empty ones left out.
std::vector<std::string> split(const std::string& list);

// `text` as a whole number of at least `least`; UsageError naming `option` otherwise.
int64_t whole_number(const std::string& option, const std::string& text, int64_t least);

// The last lines of a run's log, for a message.
std::string tail(const std::string& log);

// `given` (made when missing), or a new folder in the system's temporary one named after `prefix`,
// `temporary` then set; the absolute path either way.
std::filesystem::path work_folder(const std::optional<std::filesystem::path>& given, const std::string& prefix,
                                  bool& temporary);

// Runs a mode's `body`: its status, or 2 with the message and `usage` on a UsageError, 1 with the
// message on any other failure.
int guarded(const char* usage, const std::function<int()>& body);

}  // namespace dara::bench
