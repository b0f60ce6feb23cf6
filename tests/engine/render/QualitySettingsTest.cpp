/*
 * Checks the quality level as a value kept in the preference store. Each test runs on its own
 * in-memory store, and swapping that store stands for starting the program again. The tests cover
 * reading and writing the level, handling values out of range and looking levels up by name.
 */
#include "engine/render/QualitySettings.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

class QualitySettingsTest : public ::testing::Test {
 protected:
  QualitySettingsTest() { Prefs::SetCurrent(std::make_shared<MemoryPreferenceStore>()); }
  ~QualitySettingsTest() override { Prefs::SetCurrent(nullptr); }
};

TEST_F(QualitySettingsTest, ChosenLevelIsStoredAndReadBackByANewRun) {
  auto store = Prefs::Current();
  EXPECT_EQ(QualitySettings::CurrentLevel(), QualitySettings::DEFAULT_LEVEL);
  QualitySettings::SetLevel(0);
  EXPECT_EQ(store->GetInt(QualitySettings::PREFS_KEY, -1), 0);
  EXPECT_FLOAT_EQ(QualitySettings::LodBias(), QualitySettings::Levels()[0].lodBias);

  // Another store (another run) starts from what it holds.
  auto next = std::make_shared<MemoryPreferenceStore>();
  next->SetInt(QualitySettings::PREFS_KEY, 3);
  // No SetLevel follows the swap, so the 3 can come only from the new store and not from a level
  // remembered earlier.
  Prefs::SetCurrent(next);
  EXPECT_EQ(QualitySettings::CurrentLevel(), 3);
}

TEST_F(QualitySettingsTest, OutOfRangeLevelsAreClampedAndLogged) {
  LogCapture log;
  QualitySettings::SetLevel(99);
  // A level that is too high becomes the last index, one less than the number of levels.
  EXPECT_EQ(QualitySettings::CurrentLevel(),
            static_cast<int>(QualitySettings::Levels().size()) - 1);
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "99"));

  auto bad = std::make_shared<MemoryPreferenceStore>();
  bad->SetInt(QualitySettings::PREFS_KEY, -4);
  Prefs::SetCurrent(bad);
  // A bad stored level is not clamped like one passed to SetLevel; it falls back to the default.
  EXPECT_EQ(QualitySettings::CurrentLevel(), QualitySettings::DEFAULT_LEVEL);
  EXPECT_TRUE(log.Contains("-4"));
}

TEST_F(QualitySettingsTest, LevelsRiseInBias) {
  const auto& levels = QualitySettings::Levels();
  ASSERT_GE(levels.size(), 2u);
  for (size_t i = 1; i < levels.size(); ++i) {
    // Strictly greater, so two levels with equal bias fail as well.
    EXPECT_GT(levels[i].lodBias, levels[i - 1].lodBias);
  }
  EXPECT_EQ(QualitySettings::Names().size(), levels.size());
}

TEST_F(QualitySettingsTest, LevelsAreFoundByNameInAnyCase) {
  EXPECT_EQ(QualitySettings::Find("Low"), 0);
  EXPECT_EQ(QualitySettings::Find("uLTRA"), 3);
  // The whole name must match; a prefix is not enough.
  EXPECT_EQ(QualitySettings::Find("Lo"), -1);
  EXPECT_EQ(QualitySettings::Find(""), -1);
  EXPECT_EQ(QualitySettings::Find("Plain"), -1);  // the benchmark's baseline, not a setting
}

}  // namespace
}  // namespace engine
