/*
 * Checks which path ResolvePrefsPath picks from an optional flag and three environment variables.
 * The rows of the table fix the order: the flag, then CITYDRIVE_PREFS, then XDG_DATA_HOME, then
 * HOME, with an empty string in the first three counting as unset. One parameterized body sets the
 * variables from a row, calls the function and compares paths. An Environment object spans that
 * body, so the process gets its own variables back before the next row runs.
 */
#include "engine/prefs/PrefsLocation.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace engine {
namespace {

const char* const VARIABLES[] = {"CITYDRIVE_PREFS", "XDG_DATA_HOME", "HOME"};

// Sets the variables for one case and puts the old ones back afterwards.
class Environment {
 public:
  Environment() {
    for (const char* name : VARIABLES) {
      const char* value = getenv(name);
      // Keeps an unset variable (nullopt) apart from one set to "", and copies the text because
      // later setenv calls may invalidate getenv's pointer.
      saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~Environment() {
    // saved_ was filled in the order of VARIABLES, so the same index pairs each name with its old
    // value.
    for (size_t i = 0; i < std::size(VARIABLES); ++i) {
      Set(VARIABLES[i], saved_[i]);
    }
  }
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  std::vector<std::optional<std::string>> saved_;
};

struct LocationCase {
  const char* name;
  std::optional<std::string> flag;
  std::optional<std::string> prefsEnv;
  std::optional<std::string> dataHome;
  std::optional<std::string> home;
  std::string expected;
};

class PrefsLocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(PrefsLocationTest, ResolvesInOrderOfPrecedence) {
  const LocationCase& testCase = GetParam();
  // Must come before the Set calls, or it would save the case's values instead of the process's
  // own.
  Environment environment;
  Environment::Set("CITYDRIVE_PREFS", testCase.prefsEnv);
  Environment::Set("XDG_DATA_HOME", testCase.dataHome);
  Environment::Set("HOME", testCase.home);
  EXPECT_EQ(ResolvePrefsPath(testCase.flag), std::filesystem::path(testCase.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsLocationTest,
    ::testing::Values(LocationCase{"FlagWins", "/flag/p.sqlite", "/env/p.sqlite", "/data",
                                   "/home/u", "/flag/p.sqlite"},
                      LocationCase{"EmptyFlagIsUnset", "", "/env/p.sqlite", "/data", "/home/u",
                                   "/env/p.sqlite"},
                      LocationCase{"EnvironmentBeatsDataHome", std::nullopt, "/env/p.sqlite",
                                   "/data", "/home/u", "/env/p.sqlite"},
                      LocationCase{"DataHome", std::nullopt, std::nullopt, "/data", "/home/u",
                                   "/data/citydrive/prefs.sqlite"},
                      LocationCase{"EmptyEnvironmentIsUnset", std::nullopt, "", "/data", "/home/u",
                                   "/data/citydrive/prefs.sqlite"},
                      LocationCase{"RelativeDataHomeIsIgnored", std::nullopt, std::nullopt, "data",
                                   "/home/u", "/home/u/.local/share/citydrive/prefs.sqlite"},
                      LocationCase{"HomeFallback", std::nullopt, std::nullopt, std::nullopt,
                                   "/home/u", "/home/u/.local/share/citydrive/prefs.sqlite"},
                      LocationCase{"EmptyDataHomeIsUnset", std::nullopt, std::nullopt, "",
                                   "/home/u", "/home/u/.local/share/citydrive/prefs.sqlite"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
