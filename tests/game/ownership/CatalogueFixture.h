// A content folder of its own for catalogue tests: Cars.json written per test, the resources
// pointed at it, the catalogue dropped before and after, and a memory preference store.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/ownership/CarSettings.h"

namespace game::testing {

class CatalogueFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    root = std::filesystem::temp_directory_path() /
           ("citydrive-cars-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root);
    engine::Resources::SetRoot(root);
    engine::Prefs::SetCurrent(store);
    CarSettings::Unload();
  }
  void TearDown() override {
    CarSettings::Unload();
    engine::Prefs::SetCurrent(nullptr);
    engine::Resources::SetRoot({});
    std::filesystem::remove_all(root);
    engine::Log::SetConsoleEnabled(true);
  }
  void WriteCatalogue(std::string_view json) const { std::ofstream(root / "Cars.json") << json; }

  std::filesystem::path root;
  std::shared_ptr<engine::MemoryPreferenceStore> store =
      std::make_shared<engine::MemoryPreferenceStore>();
};

}  // namespace game::testing
