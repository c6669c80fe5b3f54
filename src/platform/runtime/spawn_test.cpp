/*
 * Runs real sh commands through spawn_and_wait and checks the result fields for normal exits, a
 * death by signal, a failed start and a timeout. The timeout test also watches for a marker file
 * that a surviving grandchild would create.
 */
#include "platform/runtime/spawn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace dara::rt {
namespace {

using Clock = std::chrono::steady_clock;

TEST(Spawn, ReportsHowTheProgramEnded) {
  struct Case {
    std::vector<std::string> args;
    bool started, exited;
    int status;
    std::string output;
  } cases[] = {
      {{"sh", "-c", "echo out; echo err >&2; exit 3"}, true, true, 3, "out\nerr\n"},
      {{"sh", "-c", "printf '%s|' \"$@\"", "-", "a b", "$(x)", ";"}, true, true, 0, "a b|$(x)|;|"},
      {{"sh", "-c", "read line && echo read || echo nothing"}, true, true, 0, "nothing\n"},  // stdin is /dev/null
      {{"sh", "-c", "kill -9 $$"}, true, false, 0, ""},
      {{"dara4-no-such-program"}, false, false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 2 ? c.args[2] : ""));
    // Both streams share one pipe, so "out" and "err" arrive in the order they were written.
    SpawnResult r = spawn_and_wait(c.args, {.timeout_seconds = 10, .capture_output = true});
    EXPECT_EQ(r.started, c.started);
    EXPECT_EQ(r.exited, c.exited);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.output, c.output);
    EXPECT_FALSE(r.timed_out);
    if (!c.started) {
      EXPECT_EQ(r.start_error, ENOENT);
    }
  }
}

// A program that does not end in its time is killed, with what it started, and said to time out.
TEST(Spawn, AProgramThatHangsIsKilledWhenItsTimeIsUp) {
  auto marker = std::filesystem::temp_directory_path() / ("dara4-spawn-" + std::to_string(getpid()));
  // A marker left by an earlier process with the same pid would fail the last check.
  std::filesystem::remove(marker);
  for (bool capture : {true, false}) {
    SCOPED_TRACE(capture ? "output captured" : "output left alone");
    auto start = Clock::now();
    // The child's own child would outlive a kill of the child alone, and write the marker.
    SpawnResult r = spawn_and_wait({"sh", "-c", "(sleep 2; touch " + marker.string() + ") & echo waiting; sleep 30"},
                                   {.timeout_seconds = 1, .capture_output = capture});
    auto took = Clock::now() - start;
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timed_out);
    EXPECT_FALSE(r.exited);
    if (capture) {
      // Text written before the kill is kept.
      EXPECT_EQ(r.output, "waiting\n");
    }
    EXPECT_GE(took, std::chrono::milliseconds(900));
    // Well under the 30 seconds the shell would sleep, so the kill ended the wait.
    EXPECT_LT(took, std::chrono::seconds(3));
  }
  // A surviving grandchild would touch the marker 2 seconds after its start. The last run takes
  // about 1 second, so 2.5 more reach about 3.5, past that moment for both runs.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_FALSE(std::filesystem::exists(marker)) << "a process the program started lived on";
  std::filesystem::remove(marker);
}

}  // namespace
}  // namespace dara::rt
