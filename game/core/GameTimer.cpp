/*
 * Reads the engine clock and keeps the first-launch date in the preferences as a 64-bit value,
 * written by whichever call asks for it first.
 */
#include "game/core/GameTimer.h"

#include "engine/core/Clock.h"
#include "engine/prefs/Prefs.h"
#include "game/persistence/ExtendedPrefs.h"
#include "game/persistence/HashedKey.h"

namespace game {

int64_t GameTimer::Now() {
  return engine::Clock::NowTicks();
}

const std::string& GameTimer::PrefsTag() {
  static const std::string tag = HashedKey("first_launch_date");
  return tag;
}

int64_t GameTimer::FirstLaunchDate() {
  // Looks for the low-bits entry, since the long is not kept under the bare tag.
  if (engine::Prefs::Current()->HasKey(PrefsTag() + std::string(ExtendedPrefs::LOW_BITS_SUFFIX))) {
    return ExtendedPrefs::GetLong(PrefsTag());
  }
  const int64_t now = Now();
  ExtendedPrefs::SetLong(PrefsTag(), now);
  return now;
}

int64_t GameTimer::TimeSinceFirstLaunch() {
  return Now() - FirstLaunchDate();
}

void GameTimer::OnCreated() {
  // Called for its side effect of storing the date; the result is not needed.
  FirstLaunchDate();
}

}  // namespace game
