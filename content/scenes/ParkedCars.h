// Cars parked at the kerbs of the streets about the player's start: display models of the
// catalogue, still and not drivable, so the streets near the player look lived in. They stand
// clear of the junctions and of every named place (starts, garages, pumps), and the walking
// mesh is carved round them, so walkers and the demo's drive go past.
#pragma once

#include <string_view>
#include <vector>

#include "content/layout/CityLayout.h"
#include "engine/math/Vector3.h"

namespace content {

class ParkedCars {
 public:
  static constexpr std::string_view GROUP = "ParkedCars";
  static constexpr int COUNT = 12;
  // Metres kept free at a street's ends (the crossings) and round a named place.
  static constexpr float JUNCTION_CLEARANCE = 14;
  static constexpr float PLACE_CLEARANCE = 12;

  struct Spot {
    engine::Vector3 position;  // on the road, the car's wheels on the ground
    float yaw = 0;             // degrees; the car's nose along the kerb
    int model = 0;             // index into the car catalogue
  };

  // Up to `count` spots on the ordinary streets nearest the player's start, in that order.
  static std::vector<Spot> Plan(const CityLayout& layout, int count = COUNT);
};

}  // namespace content
