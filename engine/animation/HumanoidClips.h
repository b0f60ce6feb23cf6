// The clips people play, made in code for any rig of HumanBone.h: idle, walk and run cycles
// (loops), sit and angry and wave-hello poses (loops with some life in them), falling down
// dead and getting up again (held; the fall ends lying on the back, the get-up starts there),
// and a strike of the right arm (held). Clips are built once and shared.
#pragma once

#include <memory>

#include "engine/animation/AnimationClip.h"

namespace engine {

class HumanoidClips {
 public:
  static std::shared_ptr<const AnimationClip> Idle();
  static std::shared_ptr<const AnimationClip> Walk();
  static std::shared_ptr<const AnimationClip> Run();
  // Seated on something at knee height (a bench, a car seat).
  static std::shared_ptr<const AnimationClip> Sit();
  static std::shared_ptr<const AnimationClip> Angry();
  static std::shared_ptr<const AnimationClip> WaveHello();
  static std::shared_ptr<const AnimationClip> FallDead();
  static std::shared_ptr<const AnimationClip> GetUp();
  static std::shared_ptr<const AnimationClip> Strike();
};

}  // namespace engine
