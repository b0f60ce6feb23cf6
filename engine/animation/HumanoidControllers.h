// Ready-made controllers for people built from HumanoidClips. A staged controller shows a
// person's pose by an integer parameter: at a pose's value its state plays; at the down value
// the person falls down dead, and leaving it plays the get-up; at any other value the person
// stands or moves by the float speed parameter (0 idle, 1 walk, 2 run). An optional trigger
// plays a strike from anywhere. State names: "Locomotion", "Down", "GetUp", "Strike", and
// each pose's own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"

namespace engine {

struct StagePose {
  int stage = 0;
  std::string state;
  std::shared_ptr<const AnimationClip> clip;
};

struct StagedControllerOptions {
  std::string stageParameter = "stage";
  std::string speedParameter = "speed";
  std::vector<StagePose> poses;
  int downStage = -1;
  std::string strikeTrigger;  // empty: no strike
  float blendSeconds = 0.25f;
};

class HumanoidControllers {
 public:
  static std::shared_ptr<AnimatorController> Staged(const StagedControllerOptions& options);
  // Staged with no poses: walks by speed, falls at -1, gets up.
  static std::shared_ptr<AnimatorController> Locomotion();
};

}  // namespace engine
