/*
 * Checks that Prefs::Current returns the store last given to Prefs::SetCurrent, and that null puts
 * an empty memory store in its place.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {
namespace {

class PrefsTest : public ::testing::Test {
 protected:
  // The installed store outlasts a test, so without this the key "a" could show up in the next
  // one.
  void TearDown() override { Prefs::SetCurrent(nullptr); }
};

TEST_F(PrefsTest, WritesThroughCurrentReachTheInstalledStore) {
  auto installed = std::make_shared<MemoryPreferenceStore>();
  Prefs::SetCurrent(installed);
  Prefs::Current()->SetInt("car_control_type", 2);
  EXPECT_EQ(Prefs::Current().get(), installed.get());
  EXPECT_EQ(installed->GetInt("car_control_type"), 2);
}

TEST_F(PrefsTest, AHeldStoreOutlivesItsReplacement) {
  Prefs::SetCurrent(std::make_shared<MemoryPreferenceStore>());
  // This shared_ptr is what keeps the first store alive once SetCurrent drops it below.
  std::shared_ptr<PreferenceStore> held = Prefs::Current();
  held->SetInt("a", 1);
  Prefs::SetCurrent(std::make_shared<MemoryPreferenceStore>());
  EXPECT_EQ(held->GetInt("a"), 1);
  EXPECT_FALSE(Prefs::Current()->HasKey("a"));
}

TEST_F(PrefsTest, NullInstallsAFreshMemoryStore) {
  Prefs::Current()->SetInt("a", 1);
  Prefs::SetCurrent(nullptr);
  std::shared_ptr<PreferenceStore> current = Prefs::Current();
  ASSERT_NE(current, nullptr);
  EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(current.get()), nullptr);
  EXPECT_FALSE(current->HasKey("a"));
}

}  // namespace
}  // namespace engine
