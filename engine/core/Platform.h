// What the game asks of the desktop it runs on: the user's language and opening a web page.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Platform {
 public:
  // The desktop's language as an English name ("English", "German", ...), from LC_ALL,
  // LC_MESSAGES or LANG; "English" when unset or unknown. `Override` pins it for tests.
  static std::string SystemLanguage();
  static void OverrideSystemLanguage(std::string language);
  // Hands an http(s) address to the desktop's opener without a shell. Other schemes and
  // addresses with control characters are refused (false, logged).
  static bool OpenUrl(std::string_view url);
  // Language names by ISO 639-1 code ("de" -> "German"); empty when unknown.
  static std::string LanguageFromCode(std::string_view code);
};

}  // namespace engine
