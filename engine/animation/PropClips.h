// Clips for held things that are not people, made in code. They animate the animator's own
// object (target ""), so the animator belongs on a model child whose pose nothing else sets.
#pragma once

#include <memory>

#include "engine/animation/AnimationClip.h"

namespace engine {

class PropClips {
 public:
  // A hand weapon's strike (held, 0.5 s): tip raised back, swung down and across, returned.
  static std::shared_ptr<const AnimationClip> Swing();
  // Resting in the hand (loop, 2 s): a slight sway.
  static std::shared_ptr<const AnimationClip> Hold();
};

}  // namespace engine
