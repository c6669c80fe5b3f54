#pragma once
// Whole-file reads and writes with plain system calls: page files are written and stamped once
// a page, so the streams' buffering and locale machinery would cost more than the bytes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dara::report::files {

// The file's bytes; nullopt when it cannot be opened or read.
std::optional<std::string> read(const std::filesystem::path& path);

// Creates or truncates `path` and writes `bytes`; false when not all of them were written.
bool write(const std::filesystem::path& path, std::string_view bytes);

}  // namespace dara::report::files
