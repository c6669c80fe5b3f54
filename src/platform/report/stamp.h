#pragma once
// Page stamping: "Pagina N de T" added at the bottom right of a finished page file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

// What stamping changes in a page file's bytes: the records from `end_at` on are replaced by
// `tail`, the header's size, object count and largest record (at wmf::size_field_at) by
// `header`; `model_record` is appended to the page model.
struct StampPatch {
  size_t end_at = 0;
  std::string tail;
  std::string header;
  std::string model_record;
};
// The patch for the page file `bytes`; nullopt with `why` set when they are no page file.
std::optional<StampPatch> stamp_patch(std::string_view bytes, int page_number, int page_total, std::string* why);
// Applies `patch` to the page file `bytes` it was made for.
void apply_stamp(std::string& bytes, const StampPatch& patch);

// The stamp's text: "Pagina 3 de 12".
std::string stamp_text(int page_number, int page_total);

}  // namespace dara::report
