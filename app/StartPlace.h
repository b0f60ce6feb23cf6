// `--start-at KIND`: once the city is live, the walker stands before the first active city place
// of that kind ("gas_station", "dealer", "police_post"...), that place's stand-off away, or before
// the object of that name ("PedestrianSpot_478"), facing it, on free walkable ground near a few
// metres out (StandingSpot). For looking at one thing without walking there first, so the
// player's car, when out of sight, is brought to free ground beside the walker, facing the same
// way. A kind the city does not have is logged with the kinds it has, and the game should stop
// with Failure().
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"

namespace kits {
class CharacterMotor;
}

namespace app {

class StartPlace final : public engine::EngineSystem {
 public:
  static constexpr int UNKNOWN_PLACE_EXIT = 2;

  explicit StartPlace(std::string kind) : kind_(std::move(kind)) {}
  void OnInput() override;
  // The exit code once the city came up without such a place or object.
  std::optional<int> Failure() const { return failure_; }

  // Stands `walker` before the place of `kind` (or the object of that name), facing it. False,
  // logged with the kinds the city has, when there is none.
  static bool PutWalker(kits::CharacterMotor& walker, std::string_view kind);
  // Parks the player's current car beside `walker` when it stands out of sight.
  static void BringCar(const kits::CharacterMotor& walker);

 private:
  std::string kind_;
  int waitedFrames_ = 0;
  bool done_ = false;
  std::optional<int> failure_;
};

}  // namespace app
