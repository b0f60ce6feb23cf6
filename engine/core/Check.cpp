/*
 * Handles failed engine checks according to one process-wide mode. Fail builds the message, then
 * either prints it and aborts, or logs it the first time its site fails and returns false so the
 * caller can go on.
 */
#include "engine/core/Check.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

std::atomic<CheckMode> mode{CheckMode::ABORT};

// Sites that have logged in LOG_ONCE mode, as "file:line".
bool FirstFailureAt(const std::string& site) {
  // Checks may fail on several threads at once, so the lock guards the shared set.
  static std::mutex mutex;
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> lock(mutex);
  // insert reports true only when the site was not in the set yet.
  return reported.insert(site).second;
}

std::string_view FileName(std::string_view path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

CheckMode Check::Mode() {
  return mode.load();
}

void Check::SetMode(CheckMode next) {
  mode.store(next);
}

CheckMode Check::GameMode() {
#if defined(__SANITIZE_ADDRESS__)
  // Compilers announce the address sanitizer either by this macro or through __has_feature, so
  // both are asked.
  return CheckMode::ABORT;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return CheckMode::ABORT;
#else
  return CheckMode::LOG_ONCE;
#endif
#else
  return CheckMode::LOG_ONCE;
#endif
}

bool Check::Fail(const char* file, int line, const char* condition, std::string_view what) {
  // Only the file name is kept: "engine/core/Clock.cpp" at 40 becomes "Clock.cpp:40".
  std::string site = std::string(FileName(file)) + ":" + std::to_string(line);
  std::string text =
      "Broken engine invariant at " + site + " (" + condition + "): " + std::string(what);
  if (Mode() == CheckMode::ABORT) {
    // Straight to stderr: the console sink may be off (tests), and nothing runs after this.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
  }
  if (FirstFailureAt(site)) {
    Log::Error(text);
  }
  return false;
}

}  // namespace engine
