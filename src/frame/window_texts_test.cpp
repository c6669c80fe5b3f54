// Every text a window of the library shows is Windows-1252, converted to UTF-8 once on its way to
// the screen: a UTF-8 literal handed over where Windows-1252 is expected shows as "TransacciÃ³n".
// Each exported procedure runs under a backend that plays a curious user: it ticks every check
// box, chooses every item of every drop list, option group and sheet, presses every lookup button
// ("...", which opens the selection lists, the multi-selects and the calendar), and looks at every
// window, control, item, tip and message box it meets on the way, hidden controls included.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frame/procedures.h"
#include "host/host_testing.h"
#include "platform/runtime/text.h"
#include "platform/window/backend.h"

namespace dara::frame {
namespace {

using namespace window;

// Why `text` (Windows-1252) is not a text of that code page as a window shows it, or "".
std::string fault(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) return "a byte Windows-1252 leaves undefined";
    // A lead byte and a continuation byte: UTF-8, which converts into "Ã³", "Â".
    if (c >= 0xC2 && c <= 0xF4 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
      return "UTF-8 where Windows-1252 belongs";
  }
  return "";
}

class CuriousUser : public ScriptedBackend {
 public:
  std::set<std::string> faults;
  std::set<std::string> windows;  // procedure and title of every window seen
  int boxes = 0;

  void window_opened(Window& w) override {
    windows.insert(w.procedure() + " / " + w.title());
    look(w);
    plans_[&w] = plan(w, depth_++ == 0);
  }
  void window_closed(Window& w) override {
    plans_.erase(&w);
    --depth_;
  }

  WindowEvent next_event(Window& w) override {
    look(w);
    auto& steps = plans_[&w];
    while (!steps.empty()) {
      auto step = std::move(steps.front());
      steps.erase(steps.begin());
      try {
        if (std::optional<WindowEvent> e = step(w)) return *e;
      } catch (const InputError&) {
        // hidden or disabled in the mode the window is in: a person could not do it either
      }
    }
    WindowEvent close{Event::CloseWindow};
    close.script_ended = true;
    return close;
  }

  // Every dialog is answered (its loop runs here), and closed once looked at.
  bool answers(const Window&, const std::function<bool(const ScriptLine&)>&) override { return true; }

  Answer answer(const MessageBox& box) override {
    ++boxes;
    check("message box", box.text);
    check("message box caption", box.caption);
    return {box.effective_default(), false};
  }

 private:
  using Step = std::function<std::optional<WindowEvent>(Window&)>;

  void check(const std::string& where, std::string_view text) {
    if (std::string why = fault(text); !why.empty())
      faults.insert(where + ": \"" + rt::cp1252_to_utf8(text) + "\": " + why);
  }

  void look(const Window& w) {
    std::string where = w.procedure() + " \"" + rt::cp1252_to_utf8(w.title()) + "\"";
    check(where + " title", w.title());
    for (int n = 1; n <= w.count(); ++n) {
      const Control& c = w.control(n);
      std::string at = where + " " + (c.equate.empty() ? "control " + std::to_string(n) : c.equate);
      check(at, w.text(n));
      check(at + " tip", c.tip);
      for (const std::string& item : w.items(n)) check(at + " item", item);
      if (c.kind == ControlKind::Label || c.kind == ControlKind::Prompt) check(at + " value", w.screen(n).to_text());
    }
  }

  // What the user does in a window, step by step; a step that gives no event is passed over. Only
  // the first window of a run is explored: the windows its lookups open are looked at and closed.
  static std::vector<Step> plan(const Window& w, bool explore) {
    std::vector<Step> steps;
    if (!explore) return steps;
    auto each = [&](ControlKind kind, const std::function<void(int)>& add) {
      for (int n = 1; n <= w.count(); ++n)
        if (w.control(n).kind == kind) add(n);
    };
    each(ControlKind::Check, [&](int n) { steps.push_back([n](Window& x) { return x.type_into(n, "1"); }); });
    for (ControlKind kind : {ControlKind::DropList, ControlKind::Combo, ControlKind::Option, ControlKind::Sheet})
      each(kind, [&](int n) {
        for (size_t i = 0; i < w.items(n).size() + 1; ++i)
          steps.push_back([n, i](Window& x) -> std::optional<WindowEvent> {
            auto items = x.items(n);
            if (i >= items.size()) return std::nullopt;
            return x.choose(n, items[i]);
          });
      });
    each(ControlKind::Button, [&](int n) {
      if (rt::clip(w.control(n).text) == "...") steps.push_back([n](Window& x) { return x.press(n); });
    });
    each(ControlKind::Check, [&](int n) { steps.push_back([n](Window& x) { return x.type_into(n, "0"); }); });
    return steps;
  }

  std::map<const Window*, std::vector<Step>> plans_;
  int depth_ = 0;
};

#define DARA4_NAMED(symbol, folder, function) std::string(#function),
const std::vector<std::string> kProcedures = {DARA4_PROCEDURE_LIST(DARA4_NAMED)};
#undef DARA4_NAMED

class WindowTexts : public host::testing::ProcedureTest {};

TEST_P(WindowTexts, EveryTextAWindowShowsIsWindows1252ConvertedOnce) {
  CuriousUser user;
  set_backend(&user);
  for (const std::string& procedure : kProcedures) run(procedure, "");
  set_backend(nullptr);
  std::string all;
  for (const std::string& f : user.faults) all += f + "\n";
  EXPECT_TRUE(user.faults.empty()) << all;
  // The walk reached the windows it is meant to look at: the launch windows in their modes, the
  // lookups and multi-selects their "..." open, and the message boxes on the way.
  EXPECT_GT(user.windows.size(), kProcedures.size() / 2);
  EXPECT_TRUE(user.windows.count("Dara4:WinRptMVMdia / Informe de Movimiento Diario de Inventarios")) << [&] {
    std::string seen;
    for (const auto& w : user.windows) seen += w + "\n";
    return seen;
  }();
  EXPECT_GT(user.boxes, 0);
}

// The check itself, on texts it must take and texts it must refuse.
TEST(WindowTextFault, TellsUtf8AndUndefinedBytesFromWindows1252) {
  EXPECT_EQ(fault("Por Transacci\xF3n"), "");
  EXPECT_EQ(fault("A\xD1O \x80 \xBF"), "");
  EXPECT_EQ(fault("\xC3"), "");  // "Ã" alone, at the end
  EXPECT_NE(fault("Por Transacci\xC3\xB3n"), "");
  EXPECT_NE(fault("Compa\xC3\xB1ia"), "");
  EXPECT_NE(fault("x\x81y"), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, WindowTexts, data::testing::engines(), data::testing::engine_name);

}  // namespace
}  // namespace dara::frame
