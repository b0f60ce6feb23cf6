// The city's traffic: a road point on every lane point of the layout, joined along the driving
// direction, and the traffic controller that puts pooled traffic cars on the points near the
// camera (up to CAP within RADIUS).
#pragma once

#include <string_view>

#include "content/layout/CityLayout.h"
#include "engine/core/Scene.h"

namespace content {

class CityTraffic {
 public:
  static constexpr std::string_view NAME = "CityTraffic";
  static constexpr std::string_view CONTAINER = "Traffic";
  static constexpr std::string_view POINTS = "RoadPoints";
  static constexpr int CAP = 20;
  static constexpr float RADIUS = 50;

  static void Wire(engine::Scene& scene, const CityLayout& layout);
};

}  // namespace content
