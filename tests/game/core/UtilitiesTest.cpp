/*
 * Tests small static helpers: a layer test that accepts any integer, the straight-line distance,
 * the clearing of stored preferences, and an asset helper that only logs an error and returns null
 * here. The preference store and the console switch are global, so the tests that change them set
 * them back.
 */
#include "game/core/Utilities.h"

#include <gtest/gtest.h>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"

namespace game {
namespace {

struct LayerCase {
  int layer;
  int bit;
};

TEST(UtilitiesTest, MaskTestsTheLayerModuloThirtyTwoNeverNegative) {
  // The layer is reduced to 0..31 with a result that is never negative. -33 is -2 * 32 + 31 and
  // gives 31, where the plain % of C++ would give -1. INT32_MIN is a multiple of 32 and gives 0.
  const LayerCase cases[] = {{0, 0},    {5, 5},         {31, 31},       {32, 0},
                             {33, 1},   {-1, 31},       {-2, 30},       {-32, 0},
                             {-33, 31}, {INT32_MIN, 0}, {INT32_MAX, 31}};
  for (const LayerCase& c : cases) {
    // Going through all 32 single-bit masks proves that the layer matches its own bit and no
    // other.
    for (int bit = 0; bit < 32; ++bit) {
      EXPECT_EQ(Utilities::IsMaskContainsLayer(engine::LayerMask::Of(bit), c.layer), bit == c.bit)
          << "layer " << c.layer << " bit " << bit;
    }
  }
  EXPECT_FALSE(Utilities::IsMaskContainsLayer(engine::LayerMask::Nothing(), 3));
}

TEST(UtilitiesTest, DistanceIsStraightLine) {
  // The differences are 3, 4 and 0, so the distance is the square root of 25.
  EXPECT_FLOAT_EQ(Utilities::Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
}

TEST(UtilitiesTest, ClearPrefsEmptiesTheStoreAndSurvivesARefusal) {
  auto store = std::make_shared<engine::MemoryPreferenceStore>();
  engine::Prefs::SetCurrent(store);
  store->SetInt("a", 1);
  // With writes refused, clearing must log an error and leave the key in place instead of
  // throwing.
  store->SetRefuseWrites(true);
  engine::LogCapture log;
  engine::Log::SetConsoleEnabled(false);
  Utilities::ClearPrefs();
  engine::Log::SetConsoleEnabled(true);
  EXPECT_TRUE(store->HasKey("a"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "ClearPrefs"));
  store->SetRefuseWrites(false);
  Utilities::ClearPrefs();
  EXPECT_FALSE(store->HasKey("a"));
  // The current store is global and would otherwise still be this one in later tests.
  engine::Prefs::SetCurrent(nullptr);
}

TEST(UtilitiesTest, TheAssetHelperIsEditorOnly) {
  engine::LogCapture log;
  engine::Log::SetConsoleEnabled(false);
  EXPECT_EQ(Utilities::GetOrCreateScriptableAsset<int>("Assets/x.asset"), nullptr);
  engine::Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log.Contains(
      engine::LogLevel::ERROR,
      "Function Utilities.GetOrCreateScriptableAsset<T>(string path) available only in editor"));
}

}  // namespace
}  // namespace game
