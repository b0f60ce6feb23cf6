// The game's clock: UTC now as ticks of 100 ns since 0001-01-01 (engine::Clock, settable in
// tests), and the date of the first launch, written once per install when the first GameTimer
// is created or the date is first read, and never changed afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace game {

class GameTimer final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(GameTimer)

  static int64_t Now();
  // The hashed key of "first_launch_date".
  static const std::string& PrefsTag();
  // The stored first-launch date; stores Now when none is stored yet.
  static int64_t FirstLaunchDate();
  // Now - FirstLaunchDate, in ticks.
  static int64_t TimeSinceFirstLaunch();

 protected:
  void OnCreated() override;
};

}  // namespace game
