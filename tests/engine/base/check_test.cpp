// Programmer-error checks: the message with its file and line, a return in release builds, an
// abort in debug builds, and an abort everywhere for fatal ones.
#include "engine/base/check.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"

namespace {

using engine::LogLevel;

// Counts the calls that got past the check.
int passed = 0;

void SetLayer(int layer) {
  KESTREL_FAIL_IF(layer < 0 || layer > 31, "SetLayer: the layer is outside 0..31; pass 0..31");
  ++passed;
}

int Half(int value) {
  KESTREL_FAIL_IF_V(value % 2 != 0, -1, "Half: an odd value; pass an even one");
  return value / 2;
}

void Fatal(bool fail) { KESTREL_FATAL_IF(fail, "Fatal: asked to fail; create the thing first"); }

TEST(CheckTest, AKeptRuleGoesOnQuietly) {
  engine::LogCapture log;
  passed = 0;
  SetLayer(31);
  EXPECT_EQ(Half(8), 4);
  Fatal(false);
  EXPECT_EQ(passed, 1);
  EXPECT_TRUE(log.Lines().empty());
}

#ifdef NDEBUG
TEST(CheckTest, ReleaseBuildsLogFileLineAndMessageThenReturn) {
  engine::LogCapture log;
  passed = 0;
  SetLayer(40);
  EXPECT_EQ(passed, 0);
  EXPECT_EQ(Half(7), -1);
  ASSERT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Lines()[0].text.starts_with("tests/engine/base/check_test.cpp:")) << log.Lines()[0].text;
  EXPECT_TRUE(log.Contains(LogLevel::Error, ": SetLayer: the layer is outside 0..31; pass 0..31"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Half: an odd value; pass an even one"));
}
#else
TEST(CheckTest, DebugBuildsAbortWithTheMessage) {
  engine::LogCapture log;
  EXPECT_DEATH(SetLayer(40), "check_test.cpp:[0-9]+: SetLayer: the layer is outside 0..31; pass 0..31");
  EXPECT_DEATH(Half(7), "Half: an odd value");
}
#endif

TEST(CheckTest, AFatalCheckAbortsInEveryBuild) {
  engine::LogCapture log;
  EXPECT_DEATH(Fatal(true), "check_test.cpp:[0-9]+: Fatal: asked to fail; create the thing first");
}

}  // namespace
