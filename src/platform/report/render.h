#pragma once
// Pages drawn from their page models with cairo: a PDF of many pages for the printer and for
// printing to a file, a PNG of one page for a person to look at. Texts are set in their fonts
// (Windows-1252 turned into UTF-8), aligned inside their boxes as the page files align them.
// Failures throw std::runtime_error saying which file and why; a file that could not be written
// whole is not left behind.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/report/page.h"

struct _cairo;

namespace dara::report {

// Draws the page in model units (thousandths of an inch) on a context the caller has scaled to
// its surface: the one drawing every picture, PDF and preview window shares.
void draw_page(_cairo* cr, const Page& page);

// A PDF written page by page, so that a long report never sits in memory whole. Each page keeps
// its own paper size (a landscape page is wider than tall).
class PdfDocument {
 public:
  explicit PdfDocument(std::filesystem::path path);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  void add(const Page& page);
  // Adds `count` pages, page i as `model(i)` gives it: the next pages are read on a thread of
  // their own while this one draws. What `model` throws is thrown here, the pages before it added.
  void add_all(size_t count, const std::function<Page(size_t)>& model);
  // Completes the file. A document destroyed without finish() leaves no file.
  void finish();
  int page_count() const { return pages_; }

 private:
  struct Surface;
  std::filesystem::path path_;
  std::filesystem::path partial_;  // written here, renamed over path_ by finish()
  std::unique_ptr<Surface> surface_;
  int pages_ = 0;
};

// The advance of `text` (Windows-1252) in `font`, in thousandths of an inch, as draw_page measures
// it: a text wider than its box is cut there, keeping the characters that fit whole (the last ones
// when it is right aligned), so that it never prints over its neighbour.
double text_advance(const Font& font, std::string_view text);

// One page as a PNG picture at `dots_per_inch`, on white.
void render_png(const Page& page, const std::filesystem::path& path, int dots_per_inch = 96);

// The page model kept beside a page file ("PAGE0001.wmf" -> "PAGE0001.page").
std::filesystem::path page_model_path(const std::filesystem::path& page_file);

}  // namespace dara::report
