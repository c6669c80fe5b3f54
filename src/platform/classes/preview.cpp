#include "classes/preview.h"

#include <fmt/format.h>

#include <filesystem>

#include "report/render.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace dara::classes {

void PrintPreview::open() {}

bool PrintPreview::take_event(const window::ScriptLine& line) {
  switch (line.verb) {
    case window::Verb::PreviewClose:
      close_requested_ = true;
      return true;
    case window::Verb::PreviewPrint:
      print_requested_ = true;
      close_requested_ = true;
      return true;
    case window::Verb::PreviewPng:
      save_pictures(line.folder);
      return true;
    default:
      return false;
  }
}

bool PrintPreview::save_pictures(const std::string& folder) {
  namespace fs = std::filesystem;
  int saved = 0;
  std::string error;
  try {
    fs::create_directories(folder);
    for (size_t i = 0; i < pages_.size(); ++i) {
      report::render_png(pages_.model(i), fs::path(folder) / fmt::format("{:03}.png", saved + 1));
      ++saved;
    }
  } catch (const std::exception& e) {
    error = std::string("cannot save the pages as pictures in ") + folder + ": " + e.what();
    failures_.push_back(rt::utf8_to_cp1252(error));
  }
  trace::emit("preview.png", {{"procedure", trace::text(procedure_)}, {"folder", folder}, {"pages", saved},
                              {"error", error}});
  return error.empty();
}

bool PrintPreview::display(int zoom) {
  print_requested_ = false;
  close_requested_ = false;
  buttons_.clear();
  open();
  nlohmann::json buttons = nlohmann::json::array();
  for (const auto& b : buttons_) buttons.push_back({{"number", b.number}, {"text", trace::text(b.text)}});
  trace::emit("preview.open", {{"procedure", trace::text(procedure_)},
                               {"pages", static_cast<int>(pages_.size())},
                               {"zoom", zoom},
                               {"maximized", maximize_},
                               {"buttons", buttons}});
  auto& script = window::script();
  while (!close_requested_) {
    auto next = script.peek();
    bool preview_line = next && (next->verb == window::Verb::PreviewClose || next->verb == window::Verb::PreviewPrint ||
                                 next->verb == window::Verb::PreviewExport || next->verb == window::Verb::PreviewPng);
    if (!preview_line) break;
    auto line = script.take();
    if (!take_event(*line)) throw window::ScriptError(*line, "the preview cannot do this");
  }
  trace::emit("preview.close", {{"procedure", trace::text(procedure_)}, {"print", print_requested_}});
  return print_requested_;
}

}  // namespace dara::classes
