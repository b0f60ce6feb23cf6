// The city's light for a time of day (hours, 0 to 24): the sun's height, colour and strength,
// the fog, and after dusk the street lamps (their lights, glowing heads and the pools they
// throw on the ground), lit windows and shop fronts, and the cars' headlights. The day-and-
// night cycle is not built yet: for now the time is held where it is set (--time-of-day).
#pragma once

namespace engine {
class Light;
}

namespace content {

class CityLighting {
 public:
  static constexpr float DEFAULT_HOURS = 14.5f;  // the sun the city is built under

  // Sets the live city's lights for `hours`; a city not loaded yet changes nothing.
  static void Apply(float hours);
  // Turns and tints the sun for `hours`.
  static void PlaceSun(engine::Light& sun, float hours);
  // Whether the lamps are lit at `hours`.
  static bool IsNight(float hours);
  // Headlights of the cars whose engine runs follow the time: cars made after Apply get
  // theirs here.
  static void SwitchHeadlights(bool on);
};

}  // namespace content
