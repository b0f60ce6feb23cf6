/*
 * Checks language names, locale parsing, the choice of system language and the opening of
 * addresses. The last two go through static state on Application and through the process
 * environment, both of which outlive a test. Those tests therefore put back what they changed
 * before they end.
 */
#include "engine/input/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(LanguageTest, TextNamesRoundTrip) {
  // Relies on the enumerators running without gaps from 0 to UNKNOWN; one placed after UNKNOWN
  // would not be visited.
  for (int i = 0; i <= static_cast<int>(Language::UNKNOWN); ++i) {
    Language language = static_cast<Language>(i);
    EXPECT_EQ(ParseLanguage(LanguageName(language)), language) << LanguageName(language);
  }
  EXPECT_EQ(LanguageName(Language::ENGLISH), "English");
  EXPECT_EQ(LanguageName(Language::CHINESE_SIMPLIFIED), "ChineseSimplified");
  EXPECT_EQ(ParseLanguage("english"), Language::UNKNOWN) << "names are exact";
  EXPECT_EQ(ParseLanguage(""), Language::UNKNOWN);
}

TEST(LanguageTest, FromLocaleValues) {
  // The encoding after the dot and the modifier after @ are ignored, and case does not matter, as
  // "UK_ua" shows. The region decides between the two Chinese scripts.
  const std::pair<const char*, Language> cases[] = {
      {"en_US.UTF-8", Language::ENGLISH},
      {"de_DE", Language::GERMAN},
      {"ru", Language::RUSSIAN},
      {"pt_BR.UTF-8@euro", Language::PORTUGUESE},
      {"zh_CN.UTF-8", Language::CHINESE_SIMPLIFIED},
      {"zh_TW", Language::CHINESE_TRADITIONAL},
      {"nb_NO.UTF-8", Language::NORWEGIAN},
      {"hr_HR", Language::SERBO_CROATIAN},
      {"C", Language::UNKNOWN},
      {"POSIX", Language::UNKNOWN},
      {"", Language::UNKNOWN},
      {"xx_YY", Language::UNKNOWN},
      {"UK_ua", Language::UKRAINIAN},
  };
  for (auto [locale, expected] : cases) {
    EXPECT_EQ(LanguageFromLocale(locale), expected) << locale;
  }
}

TEST(ApplicationTest, SystemLanguageReadsTheLocaleEnvironmentInOrder) {
  const char* saved[3] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
  // Later setenv and unsetenv calls may invalidate the pointers from getenv, so the text is copied
  // first. After that, saved tells only whether a variable was set.
  std::string keep[3];
  for (int i = 0; i < 3; ++i) {
    keep[i] = saved[i] ? saved[i] : "";
  }
  // LC_ALL would outrank the other two, so it has to go before they can be observed.
  unsetenv("LC_ALL");
  setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(Application::SystemLanguage(), Language::FRENCH);
  unsetenv("LC_MESSAGES");
  EXPECT_EQ(Application::SystemLanguage(), Language::GERMAN);
  // LANG is still German here, so the override wins over the environment.
  Application::SetSystemLanguageOverride(Language::JAPANESE);
  EXPECT_EQ(Application::SystemLanguage(), Language::JAPANESE);
  Application::ClearSystemLanguageOverride();
  const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (int i = 0; i < 3; ++i) {
    // Unset and empty are different states, so a variable that was not set is removed, not set to
    // "".
    if (saved[i]) {
      setenv(names[i], keep[i].c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
}

TEST(ApplicationTest, OpenUrlGoesToTheInstalledOpener) {
  std::vector<std::string> opened;
  Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return url.starts_with("https://");
  });
  LogCapture log;
  EXPECT_TRUE(Application::OpenUrl("https://example.org/more"));
  EXPECT_FALSE(Application::OpenUrl("bad:address"));
  // The opener is not asked about an empty address: the list below holds two entries for three
  // calls.
  EXPECT_FALSE(Application::OpenUrl(""));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/more", "bad:address"}));
  EXPECT_EQ(Application::LastOpenedUrl(), "");
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "bad:address"));
  // The opener captures a local vector by reference, so it must be removed before that vector goes
  // away.
  Application::SetUrlOpener(nullptr);
}

}  // namespace
}  // namespace engine
