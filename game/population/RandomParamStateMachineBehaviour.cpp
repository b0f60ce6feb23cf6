/*
 * Draws a new integer at each state entry and hands it to the animator.
 */
#include "game/population/RandomParamStateMachineBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"

namespace game {

// The upper bound is exclusive: a max of 3 gives 0, 1 or 2.
int RandomParamStateMachineBehaviour::Draw() const {
  return max <= 1 ? 0 : engine::Random::Range(0, max);
}

void RandomParamStateMachineBehaviour::OnStateEnter(engine::Animator& animator,
                                                    const engine::AnimatorStateInfo&) {
  animator.SetInteger(param, Draw());
}

}  // namespace game
