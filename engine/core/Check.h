// Invariants of the engine's contract (lifecycle order, routine ownership, access to destroyed
// objects), checked in every build, the optimised one too. A failed check logs one error line
// naming its site. Under tests and sanitizers it then aborts; in the shipped game it goes on,
// and each site logs only its first failure, so a broken invariant never ends a session.
#pragma once

#include <string_view>

namespace engine {

enum class CheckMode { ABORT, LOG_ONCE };

class Check {
 public:
  // ABORT until the game says otherwise.
  static CheckMode Mode();
  static void SetMode(CheckMode mode);
  // What the shipped game and the room server run with: LOG_ONCE, but ABORT in a sanitizer
  // build, whose runs are tests.
  static CheckMode GameMode();
  // The failure path of CITYDRIVE_CHECK; returns false.
  [[gnu::cold, gnu::noinline]] static bool Fail(const char* file, int line, const char* condition,
                                                std::string_view what);
};

}  // namespace engine

// True when `condition` holds; otherwise reports the broken invariant `what` and is false, so a
// caller can take a safe way on in the shipped game: `if (!CITYDRIVE_CHECK(...)) return;`.
#define CITYDRIVE_CHECK(condition, what)                \
  (__builtin_expect(static_cast<bool>(condition), 1) || \
   ::engine::Check::Fail(__FILE__, __LINE__, #condition, (what)))
