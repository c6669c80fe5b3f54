// The window resizer: where each strategy puts a control, the limits it gives the window, and a
// manager's window laid out again as the script resizes it.
#include "platform/classes/window_resize.h"

#include <gtest/gtest.h>

#include "platform/classes/window_manager.h"
#include "platform/runtime/trace.h"
#include "platform/window/script.h"
#include "platform/window/window_testing.h"

namespace dara::classes {
namespace {

using namespace dara::window;

TEST(WindowResizeLayout, EachStrategyPlacesAControlAsTheWindowSurfaceChanges) {
  const Geometry design{60, 30, 300, 120};
  const Size designed{600, 300};
  struct Case {
    int strategy;
    Size shown;
    Geometry expected;
  } cases[] = {
      {WindowResize::KeepPlaces, {900, 600}, {60, 30, 300, 120}},
      {WindowResize::Spread, {900, 600}, {165, 120, 300, 120}},  // the centre from (210, 90) to (315, 180)
      {WindowResize::Spread, {300, 150}, {-45, -15, 300, 120}},
      {WindowResize::Surface, {900, 600}, {90, 60, 450, 240}},
      {WindowResize::Surface, {600, 300}, {60, 30, 300, 120}},
      {WindowResize::Surface, {700, 301}, {70, 30, 350, 121}},  // the edges rounded, not the size
      {WindowResize::Surface, {300, 150}, {30, 15, 150, 60}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowResize::layout(design, designed, c.shown, c.strategy), c.expected)
        << "strategy " << c.strategy << " at " << c.shown.width << "x" << c.shown.height;
  // Two controls side by side stay side by side when the surface grows by an odd factor.
  Geometry left = WindowResize::layout({0, 0, 101, 10}, designed, {777, 300}, WindowResize::Surface);
  Geometry right = WindowResize::layout({101, 0, 99, 10}, designed, {777, 300}, WindowResize::Surface);
  EXPECT_EQ(left.x + left.width, right.x);
}

// A window of a designed list and buttons under a manager with a resizer, as the request lists
// have it.
class ResizedList : public WindowManager {
 public:
  ResizedList(int strategy, bool minimum, bool maximum) : strategy_(strategy), minimum_(minimum), maximum_(maximum) {}
  Level init() override {
    static_cast<void>(WindowManager::init());
    WindowResource r{"Lista", "", {list_box("?Lista").placed(4, 4, 192, 80), button("?Cancel", "Salir").placed(140, 88, 56, 14)}};
    r.width = 200;
    r.height = 106;
    open_window(r, "PRUEBA:LISTA");
    set_cancel_control(2);
    resizer_.init(window(), strategy_, minimum_, maximum_);
    resizer_.set_parent_defaults();
    add_resizer(resizer_);
    resizer_.resize();
    return NivelBenigno;
  }
  Level take_window_event() override {
    if (window().event() == Event::Sized) {
      list_places.push_back(window().place_of(1));
      static_cast<void>(WindowManager::take_window_event());
      list_places.push_back(window().place_of(1));
      return NivelBenigno;
    }
    return WindowManager::take_window_event();
  }
  std::vector<Geometry> list_places;  // before and after each resize is taken
  Size size_at_end;
  Level kill() override {
    size_at_end = window().size();
    return WindowManager::kill();
  }

 private:
  int strategy_;
  bool minimum_, maximum_;
  WindowResize resizer_;
};

class WindowResizeTest : public window::testing::ScriptedTest {};

TEST_F(WindowResizeTest, TheScriptsResizeLaysTheControlsOutWithinTheWindowsLimits) {
  // The design is 300 by 172 pixels; the list's design place 6, 7, 288, 130.
  struct Case {
    const char* name;
    int strategy;
    bool minimum, maximum;
    Size size;     // after "resize 600 344" and "resize 150 86"
    Geometry list;  // its place after the first resize
  } cases[] = {
      {"surface, least size the design", WindowResize::Surface, true, false, {300, 172}, {12, 14, 576, 260}},
      {"surface, no limits", WindowResize::Surface, false, false, {150, 86}, {12, 14, 576, 260}},
      {"surface, the design its greatest size", WindowResize::Surface, false, true, {150, 86}, {6, 7, 288, 130}},
      {"places kept", WindowResize::KeepPlaces, true, false, {300, 172}, {6, 7, 288, 130}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script().load("resize 600 344\nresize 150 86\naccept ?Cancel\n");
    trace::clear();
    ResizedList list(c.strategy, c.minimum, c.maximum);
    EXPECT_EQ(list.run(), RespuestaCancelada);
    ASSERT_EQ(list.list_places.size(), 4u);
    EXPECT_EQ(list.list_places[0], (Geometry{6, 7, 288, 130})) << "laid out for the design as it opened";
    EXPECT_EQ(list.list_places[1], c.list);
    EXPECT_EQ(list.size_at_end, c.size);
    auto layouts = trace::events("window.layout");
    ASSERT_EQ(layouts.size(), 2u) << "one a resize, none as it opened";
    EXPECT_EQ(layouts[0]["controls"][0]["control"], "?Lista");
    EXPECT_EQ(layouts[0]["controls"][0]["width"], c.list.width);
    auto resizes = trace::events("window.resize");
    ASSERT_EQ(resizes.size(), 2u);
    EXPECT_EQ(resizes[1]["width"], c.size.width);
    EXPECT_EQ(resizes[1]["height"], c.size.height);
  }
}

TEST(WindowResizeInit, RefusesAStrategyItDoesNotHave) {
  Window w({"Lista", "", {list_box("?Lista")}}, "PRUEBA:LISTA");
  WindowResize resizer;
  EXPECT_THROW(resizer.init(w, 3, true, false), std::invalid_argument);
  EXPECT_FALSE(resizer.initialised());
}

}  // namespace
}  // namespace dara::classes
