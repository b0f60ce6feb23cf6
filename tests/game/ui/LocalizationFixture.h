// A content folder of its own for localisation tests: a "Settings" asset offering English,
// German and Russian (default English) and a "Data" table per language, a fresh memory
// preference store, and a device language set by the test.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/input/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/ui/LocalizationSettings.h"
#include "tests/testing/HeadlessWorld.h"

namespace game::testing {

namespace fs = std::filesystem;

class LocalizationFixture : public ::testing::Test {
 protected:
  // The order matters: dropdown tests count on English, German and Russian being entries 0, 1 and
  // 2.
  static constexpr const char* SETTINGS = R"({
    "defaultLanguage": "English",
    "LanguageStates": [
      {"name": "English", "language": "English", "icon": ""},
      {"name": "Deutsch", "language": "German", "icon": ""},
      {"name": "Русский", "language": "Russian", "icon": ""}
    ]})";

  void SetUp() override {
    // Process id and counter together keep folders apart between processes and between tests in
    // one process.
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("citydrive-game-ui-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(root_);
    Write("Settings.json", SETTINGS);
    Write("English/Data.xml", R"(<?xml version="1.0"?>
<data>
  <text id="hello">Hello</text>
  <text id="pause">Pause</text>
  <text id="it's">quoted</text>
  <text id="distance">{0} km</text>
  <text id="two">{0} of {1}</text>
</data>)");
    Write("German/Data.xml", R"(<?xml version="1.0"?>
<data>
  <text id="hello">Hallo</text>
  <text id="pause">Pause (de)</text>
  <text id="distance">{0} Kilometer</text>
</data>)");
    Write("Russian/Data.xml", R"(<?xml version="1.0"?>
<data>
  <text id="hello">Привет</text>
  <text id="pause">Пауза</text>
</data>)");
    engine::Resources::SetRoot(root_);
    engine::Prefs::SetCurrent(nullptr);
    // An unknown device language keeps the machine that runs the tests from deciding the language;
    // with nothing stored, the default English follows.
    engine::Application::SetSystemLanguageOverride(engine::Language::UNKNOWN);
    LocalizationSettings::Forget();
  }

  void TearDown() override {
    LocalizationSettings::Forget();
    engine::Application::ClearSystemLanguageOverride();
    engine::Prefs::SetCurrent(nullptr);
    engine::Resources::SetRoot({});
    // With an error code, a failed removal is ignored rather than thrown.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Replaces a file already there and makes its folder if needed.
  void Write(const std::string& name, const std::string& text) {
    fs::path path = root_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  void Remove(const std::string& name) { fs::remove(root_ / name); }

  fs::path root_;
};

}  // namespace game::testing
