// On an animation state: each entry sets the integer parameter `param` to a random value from 0
// to `max` - 1 (clip variants of one state). A `max` of 1 or less always sets 0.
#pragma once

#include <string>

#include "engine/animation/StateMachineBehaviour.h"

namespace game {

class RandomParamStateMachineBehaviour final : public engine::StateMachineBehaviour {
 public:
  std::string param = "param";
  int max = 1;

  // The value an entry sets: uniform in [0, max - 1], 0 for an empty range.
  int Draw() const;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

}  // namespace game
