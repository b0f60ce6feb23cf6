// The city's race against computer drivers, wired while the scene is built: its panel (the
// start prompt with the prize, the count-down, the lap timer and best lap, Leave, the result
// cards with Exit race), the start volume and marker at the grid, four start places, the route
// along the highway loop and its checkpoints, the last one on the start line.
#pragma once

#include <string_view>
#include <vector>

#include "content/wiring/CitySetup.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/math/Vector3.h"
#include "game/racing/RaceUI.h"
#include "game/racing/SinglePlayerRace.h"

namespace game {

class CityRaceSetup {
 public:
  struct Options {
    // The lane centre of the loop in driving order, closed; point 0 lies just ahead of the grid.
    std::vector<engine::Vector3> route;
    // Where the grid stands and which way it faces.
    engine::Vector3 grid;
    float gridYaw = 0;
    int missionZoneLayer = 0;
    engine::LayerMask playerCar;
    engine::LayerMask obstacle;
  };

  static constexpr std::string_view RACE_ID = "highway_race";
  static constexpr std::string_view TITLE_TEXT = "mission_race_title";
  static constexpr std::string_view START_TEXT = "mission_race_start";
  static constexpr std::string_view BEST_LAP_TEXT = "race_best_lap";
  static constexpr std::string_view EXIT_TEXT = "race_exit";
  static constexpr std::string_view LAP_TEXT = "race_lap";
  static constexpr std::string_view PLACE_TEXT = "race_place";
  static constexpr int ROWS = 8;
  static constexpr int REWARD = 500;
  // One lap: the finish needs a lap count above `laps`.
  static constexpr int LAPS = 1;
  static constexpr int CHECKPOINTS = 8;
  static constexpr float PASS_DISTANCE = 10;

  struct Result {
    RaceUI* panel = nullptr;
    SinglePlayerRace* race = nullptr;
  };

  static Result Wire(engine::Scene& scene, const Options& options, const CityUiKit& ui);
};

}  // namespace game
