/*
 * Shows the report's pages by asking the window backend for one action after another until the
 * preview is closed. display() resets the request flags, lets open() add buttons, then hands each
 * script line to take_event(), which answers through those flags: close_requested_ ends the loop
 * and print_requested_ is the result. Saving pictures leaves both flags alone, so the preview
 * stays open and a failed save reaches the caller through failures_.
 */
#include "platform/classes/preview.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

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
    // Pages are independent: several threads take the next page to draw and encode; the pages
    // saved are those before the first that failed.
    const size_t count = pages_.size();
    // hardware_concurrency() may give 0 when it cannot tell, so the clamp keeps at least one
    // worker. The calling thread is one of them: with 16 cores and 3 pages, 8 are wanted, 3 work
    // and two threads are started.
    const size_t threads_wanted = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::string> errors(count);
    auto work = [&] {
      for (size_t i = next++; i < count && !failed; i = next++) {
        try {
          report::render_png(pages_.model(i), fs::path(folder) / fmt::format("{:03}.png", i + 1));
        } catch (const std::exception& e) {
          // An exception leaving a thread's function would end the process, so it is kept as text.
          // Each index belongs to one thread, so the vector needs no lock.
          errors[i] = e.what();
          failed = true;
        }
      }
    };
    std::vector<std::thread> threads;
    for (size_t t = 1; t < std::min(threads_wanted, count); ++t) threads.emplace_back(work);
    work();
    // Joining comes before errors is read, and the locals that work captures by reference must
    // outlive the threads.
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < count; ++i) {
      if (!errors[i].empty()) throw std::runtime_error(errors[i]);
      ++saved;
    }
  } catch (const std::exception& e) {
    error = std::string("no se pudieron guardar las páginas como imágenes en ") + folder + ": " + e.what();
    failures_.push_back(rt::utf8_to_cp1252(error));
  }
  trace::emit("preview.png", {{"procedure", trace::text(procedure_)}, {"folder", folder}, {"pages", saved},
                              {"error", error}});
  return error.empty();
}

std::string PrintPreview::title() const {
  return "Vista Previa - " + procedure_ + (incomplete_ ? " - Informe incompleto" : "");
}

bool PrintPreview::display(int zoom) {
  print_requested_ = false;
  close_requested_ = false;
  // Emptied before open(), where buttons are added; otherwise a second display() would show them
  // twice.
  buttons_.clear();
  open();
  nlohmann::json buttons = nlohmann::json::array();
  for (const auto& b : buttons_) buttons.push_back({{"number", b.number}, {"text", trace::text(b.text)}});
  trace::Event opened{{"procedure", trace::text(procedure_)},
                      {"pages", static_cast<int>(pages_.size())},
                      {"zoom", zoom},
                      {"maximized", maximize_},
                      {"buttons", buttons}};
  if (incomplete_) opened["title"] = trace::text(title());
  trace::emit("preview.open", std::move(opened));
  window::PreviewView view{procedure_, &pages_, {}, note_, incomplete_};
  for (const auto& b : buttons_) view.buttons.emplace_back(b.number, b.text);
  try {
    while (!close_requested_) {
      std::optional<window::ScriptLine> line = window::backend().preview_action(view);
      if (!line) break;
      if (!take_event(*line)) throw window::ScriptError(*line, "the preview cannot do this");
    }
  } catch (...) {
    // The backend is told of the close on this path too, before the exception goes on;
    // preview.close is traced only after a normal end.
    window::backend().preview_closed();
    throw;
  }
  window::backend().preview_closed();
  trace::emit("preview.close", {{"procedure", trace::text(procedure_)}, {"print", print_requested_}});
  return print_requested_;
}

}  // namespace dara::classes
