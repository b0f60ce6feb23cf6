// The people about the player's start: instances of the "Pedestrian" template, each with a
// humanoid rig, an animator on the shared staged controller and a ragdoll that takes over while
// the animator is off. Most walk to and fro along a walking path near the start; the one
// nearest the start stands and waves (its "stage" at WAVE_STAGE).
#pragma once

#include <memory>
#include <string_view>

#include "content/layout/CityLayout.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Scene.h"

namespace content {

class CityPeople {
 public:
  static constexpr std::string_view NAME = "CityPeople";
  static constexpr std::string_view GROUP = "People";
  static constexpr int COUNT = 5;
  static constexpr int WAVE_STAGE = 5;
  static constexpr float RAGDOLL_MASS = 70;

  static void Wire(engine::Scene& scene, const CityLayout& layout);
  // `count` people (one waving, the rest walking) on the walking points nearest the start.
  static void Populate(engine::Scene& scene, const CityLayout& layout, int count);
  // One controller for every person: walking by "speed", waving at WAVE_STAGE, down at -1.
  static std::shared_ptr<const engine::AnimatorController> Controller();
};

}  // namespace content
