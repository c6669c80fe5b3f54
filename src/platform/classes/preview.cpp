#include "platform/classes/preview.h"

#include <fmt/format.h>

#include <filesystem>

#include "platform/report/render.h"
#include "platform/runtime/text.h"
#include "platform/runtime/trace.h"
#include "platform/window/backend.h"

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
    for (const std::string& page : pages_) {
      report::render_png(report::read_page_model(report::page_model_path(page)),
                         fs::path(folder) / fmt::format("{:03}.png", saved + 1));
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
  window::PreviewView view{procedure_, {}, {}};
  for (const std::string& page : pages_) view.pages.push_back(page);
  for (const auto& b : buttons_) view.buttons.emplace_back(b.number, b.text);
  try {
    while (!close_requested_) {
      std::optional<window::ScriptLine> line = window::backend().preview_action(view);
      if (!line) break;
      if (!take_event(*line)) throw window::ScriptError(*line, "the preview cannot do this");
    }
  } catch (...) {
    window::backend().preview_closed();
    throw;
  }
  window::backend().preview_closed();
  trace::emit("preview.close", {{"procedure", trace::text(procedure_)}, {"print", print_requested_}});
  return print_requested_;
}

}  // namespace dara::classes
