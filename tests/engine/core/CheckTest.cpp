/*
 * Exercises engine checks in both modes. Under ABORT a broken check ends the process, so those
 * cases run as death tests that match the message. Under LOG_ONCE the check returns false, the
 * code goes on, and a log capture counts the lines. The mode is global, so the fixture puts ABORT
 * back after each test.
 */
#include "engine/core/Check.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

class Lamp : public Component {
 public:
  CITYDRIVE_COMPONENT(Lamp)
  int lit = 0;
};

class CheckTest : public ::testing::Test {
 protected:
  // The threadsafe style runs the test binary again for each death test instead of carrying on
  // from a bare fork.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  void TearDown() override { Check::SetMode(CheckMode::ABORT); }
};

int CountLines(const LogCapture& log, const std::string& fragment) {
  int count = 0;
  for (const LogLine& line : log.Lines()) {
    // The comparison adds 1 for an error line holding the fragment and 0 otherwise.
    count += line.level == LogLevel::ERROR && line.text.find(fragment) != std::string::npos;
  }
  return count;
}

TEST_F(CheckTest, UnderTestsABrokenInvariantAbortsNamingItsSite) {
  EXPECT_DEATH(
      CITYDRIVE_CHECK(1 + 1 == 3, "arithmetic holds"),
      "Broken engine invariant at CheckTest.cpp:[0-9]+ \\(1 \\+ 1 == 3\\): arithmetic holds");
  // The engine's own sites: no current engine, and following a handle whose target is gone.
  EXPECT_DEATH(Engine::Current(), "no engine is current");
  // The world is built inside the statement, so it exists just in the process that is meant to
  // die.
  EXPECT_DEATH(
      {
        testing::HeadlessWorld world;
        SceneObject& lamp = world.Create("lamp");
        Ref<Lamp> ref = lamp.AddComponent<Lamp>();
        Destroy(lamp);
        world.Step();
        ref->lit = 1;
      },
      "a reference to a destroyed or unset object was followed");
}

TEST_F(CheckTest, InTheGameEachSiteLogsItsFirstFailureOnlyAndGoesOn) {
  LogCapture log;
  Check::SetMode(CheckMode::LOG_ONCE);
  int failures = 0;
  for (int i = 0; i < 3; ++i) {
    // Both conditions are false for i = 0, 1 and 2, which gives 3 * 2 = 6 failures but one line
    // per site.
    failures += !CITYDRIVE_CHECK(i < 0, "first site");
    failures += !CITYDRIVE_CHECK(i > 5, "second site");
  }
  EXPECT_EQ(failures, 6);
  EXPECT_EQ(CountLines(log, "first site"), 1);
  EXPECT_EQ(CountLines(log, "second site"), 1);
  EXPECT_TRUE(CITYDRIVE_CHECK(true, "never logged"));
  EXPECT_EQ(CountLines(log, "never logged"), 0);

  // A followed handle to a destroyed target logs and reads as null instead of aborting.
  testing::HeadlessWorld world;
  SceneObject& lamp = world.Create("lamp");
  Ref<Lamp> ref = lamp.AddComponent<Lamp>();
  Destroy(lamp);
  world.Step();
  EXPECT_EQ(ref.operator->(), nullptr);
  // The second access fails at the same site, so it adds no line.
  EXPECT_EQ(ref.operator->(), nullptr);
  EXPECT_EQ(CountLines(log, "a reference to a destroyed or unset object was followed"), 1);
}

}  // namespace
}  // namespace engine
