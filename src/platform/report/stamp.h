#pragma once
// Page stamping: "Pagina N de T" added at the bottom right of a finished page file.
#include <filesystem>
#include <string>

namespace dara::report {

struct StampResult {
  bool ok = false;
  std::string error;  // why the page was left as it was
  explicit operator bool() const { return ok; }
};

// Adds the stamp to the page file at `path` (before its end record, headers fixed) and to the
// page model kept beside it, when there is one. A file that is not a placeable metafile, or a
// model that is not a page, is reported and nothing is changed.
StampResult stamp_page(const std::filesystem::path& path, int page_number, int page_total);

// The stamp's text: "Pagina 3 de 12".
std::string stamp_text(int page_number, int page_total);

}  // namespace dara::report
