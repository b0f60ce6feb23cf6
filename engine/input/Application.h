// Services of the device the game runs on: opening a web address in the system browser, the
// device's language and a request to quit. Both can be replaced (tests, headless runs) so no
// browser ever opens there; the desktop opener hands the address to the desktop's opener command
// without waiting.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/input/Language.h"

namespace engine {

class Application {
 public:
  using UrlOpener = std::function<bool(const std::string& url)>;

  // Hands `url` to the opener; false (and a log line) when it refuses or fails.
  static bool OpenUrl(std::string_view url);
  // Replaces the opener; null restores the desktop one.
  static void SetUrlOpener(UrlOpener opener);
  // The last address given to OpenUrl (empty before any).
  static const std::string& LastOpenedUrl();

  // From LC_ALL, then LC_MESSAGES, then LANG (the first one set); UNKNOWN when none names a
  // known language. An override set by tests wins.
  static Language SystemLanguage();
  static void SetSystemLanguageOverride(Language language);
  static void ClearSystemLanguageOverride();

  // Asks the frame loop to end after this frame, as closing the window does.
  static void Quit();
  static bool QuitRequested();
  static void ClearQuitRequest();
};

}  // namespace engine
