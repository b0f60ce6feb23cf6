// The city's pedestrians. Walking points (CivilianPoint, on their own layer) stand on every
// walking point of the layout and every WALK_STEP metres between linked ones, along the
// pavements, at both ends of each crossing and over it; spawn spots (on another layer) stand on
// the layout's pavement points. The pedestrian controller puts pooled pedestrians of the
// civilian templates on the spots near the camera (up to CAP within RADIUS) into the
// CONTAINER object. Car bodies and pedestrians meet as report-only pairs: a car knocks a person
// down and drives on.
#pragma once

#include <string_view>

#include "content/layout/CityLayout.h"
#include "engine/core/Scene.h"

namespace content {

class CityPedestrians {
 public:
  static constexpr std::string_view NAME = "CityPedestrians";
  static constexpr std::string_view CONTAINER = "Pedestrians";
  static constexpr std::string_view WALK_POINTS = "WalkPoints";
  static constexpr std::string_view SPOTS = "PedestrianSpots";
  static constexpr int CAP = 20;
  static constexpr float RADIUS = 50;
  // Longest gap between two walking points along a link of the layout.
  static constexpr float WALK_STEP = 15;

  static void Wire(engine::Scene& scene, const CityLayout& layout);
  // `count` pedestrians walking from the walking points nearest the player's start, with no
  // controller (they stay however far the camera goes): for measuring a city of that many.
  static void Populate(engine::Scene& scene, const CityLayout& layout, int count);
  // The report-only and no-contact layer pairs of pedestrians and their points.
  static void SetLayerPairs();
};

}  // namespace content
