#include "platform/window/progress.h"

#include <gtest/gtest.h>

#include "platform/runtime/trace.h"
#include "platform/window/script.h"
#include "platform/window/window_testing.h"

namespace dara::window {
namespace {

using ProgressTest = testing::ScriptedTest;

TEST_F(ProgressTest, CancelIsPressedOnceTheRecordsAreDone) {
  script().load("progress cancel after 2\nclose\n");
  Window w(progress_resource("Report Progress..."), "Dara4:RptBDG");
  w.open();
  Progress p(w);
  EXPECT_EQ(script().remaining(), 1u);  // the progress line is taken when the window opens
  EXPECT_FALSE(p.record_done());
  EXPECT_TRUE(p.record_done());
  EXPECT_TRUE(p.cancelled());
  EXPECT_TRUE(p.record_done());  // stays cancelled, pressed once
  ASSERT_TRUE(w.accept());
  EXPECT_EQ(w.event(), Event::OpenWindow);
  ASSERT_TRUE(w.accept());
  EXPECT_EQ(w.accepted(), 4);
  ASSERT_TRUE(w.accept());
  EXPECT_EQ(w.event(), Event::CloseWindow);  // the next line: no second press was posted
  auto cancels = trace::events("progress.cancel");
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_EQ(cancels[0]["records"], 2);
}

// With the records to process known the bar moves with each record; without, it shows no share
// (the thermometer stays empty, and the desktop pulses it).
TEST_F(ProgressTest, TheBarMovesWithTheRecordsWhenTheirNumberIsKnown) {
  Window w(progress_resource("Report Progress..."), "Dara4:RptBDG");
  w.open();
  Progress unknown(w);
  unknown.record_done();
  EXPECT_FALSE(unknown.share_known());
  EXPECT_TRUE(w.screen(1).is_null());
  EXPECT_EQ(unknown.percent(), 0);

  Progress known(w);
  known.set_total(8);
  EXPECT_TRUE(known.share_known());
  EXPECT_EQ(w.screen(1), Value(0));
  std::vector<int> seen;
  for (int i = 0; i < 10; ++i) {  // a report may hand over more than it expected: never past 100
    known.record_done();
    seen.push_back(known.percent());
  }
  EXPECT_EQ(seen, (std::vector<int>{12, 25, 37, 50, 62, 75, 87, 100, 100, 100}));
  EXPECT_EQ(w.screen(1), Value(100));
  EXPECT_EQ(w.text(3), "100%");
  EXPECT_TRUE(trace::events("progress.cancel").empty());
}

TEST_F(ProgressTest, WithoutTheLineNothingIsCancelled) {
  script().load("close\n");
  Window w(progress_resource("Generando Reporte..."), "Dara4:RptAAT");
  w.open();
  Progress p(w);
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(p.record_done());
  p.set_text("BODEGA CENTRAL");
  p.set_percent(45);
  EXPECT_EQ(w.text(2), "BODEGA CENTRAL");
  EXPECT_EQ(w.text(3), "45%");
  EXPECT_EQ(w.screen(1), Value(45));
  EXPECT_EQ(script().remaining(), 1u);
}

TEST_F(ProgressTest, CancelAfterZeroAndAHiddenCancel) {
  script().load("progress cancel after 0\n");
  Window w(progress_resource("Report Progress..."), "Dara4:RptBDG");
  w.open();
  Progress p(w);
  EXPECT_TRUE(p.check_cancel());  // due before the first record

  script().load("progress cancel after 1\n");
  Window secured(progress_resource("Report Progress..."), "Dara4:RptBDG");
  secured.open();
  Progress q(secured);
  secured.hide(4);
  EXPECT_THROW(q.record_done(), ScriptError);
}

TEST(ProgressLine, ShowsBarPercentAndText) {
  EXPECT_EQ(progress_line("Rpt", 50, "Bodega 01", 10), "Rpt [#####-----]  50%  Bodega 01");
  EXPECT_EQ(progress_line("Rpt", 150, "", 4), "Rpt [####] 100%");
  EXPECT_EQ(progress_line("Rpt", -3, "", 4), "Rpt [----]   0%");
}

}  // namespace
}  // namespace dara::window
