#pragma once
// For tests of windows and dialogs: an empty script and a fresh in-memory trace for each test.
#include <gtest/gtest.h>

#include "platform/runtime/trace.h"
#include "platform/window/script.h"

namespace dara::window::testing {

class ScriptedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    trace::keep_in_memory(true);
    trace::clear();
    script().clear();
  }
  void TearDown() override {
    script().clear();
    trace::keep_in_memory(false);
  }
};

}  // namespace dara::window::testing
