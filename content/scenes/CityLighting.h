// The city's day and night: the sun's cycle with its colours, fog and glow as this city wants
// them, and where the sun stands at an hour of the day (noon highest, midnight lowest, the arc
// tilted so that noon stands at 58 degrees).
#pragma once

#include "engine/math/Quaternion.h"

namespace engine {
class SceneObject;
}

namespace game {
class Sun;
}

namespace content {

class CityLighting {
 public:
  static constexpr float DEFAULT_HOURS = 14.5f;  // the sun the city starts under
  // Seconds for half a turn: a day of about nine minutes, two thirds of it light.
  static constexpr float DAY_SECONDS = 360;
  static constexpr float NIGHT_SECONDS = 180;
  // The scene identity every device gives the sun.
  static constexpr int SUN_VIEW_ID = 90;

  // The sun's rotation at `hours` (0 to 24).
  static engine::Quaternion SunRotation(float hours);
  // Turns the directional light on `object` into the city's sun at DEFAULT_HOURS, shared with the
  // room when online.
  static game::Sun& AddSun(engine::SceneObject& object);
  // Sets the live city's day to `hours`, the cycle turning on from there; false when no sun is
  // live.
  static bool SetTime(float hours);
};

}  // namespace content
