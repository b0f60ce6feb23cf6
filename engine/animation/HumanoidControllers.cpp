/*
 * Assembles animator state machines from the humanoid clips. The stage parameter picks the state:
 * any-state transitions enter Down and the poses when it equals their value, and each is left once
 * it differs, Down by way of GetUp and a pose straight to locomotion. Within locomotion the speed
 * parameter blends idle, walk and run.
 */
#include "engine/animation/HumanoidControllers.h"

#include "engine/animation/HumanoidClips.h"

namespace engine {

std::shared_ptr<AnimatorController> HumanoidControllers::Staged(
    const StagedControllerOptions& options) {
  auto c = std::make_shared<AnimatorController>("Staged");
  c->AddInteger(options.stageParameter).AddFloat(options.speedParameter);
  // Conditions take their value as a float, so the integer stage is converted here.
  const auto stage = [&](AnimatorTransition& t, ConditionMode mode, int value) {
    t.When(mode, options.stageParameter, static_cast<float>(value));
  };
  const float blend = options.blendSeconds;
  const int locomotion = c->AddBlendState(
      "Locomotion", options.speedParameter,
      {{0, HumanoidClips::Idle()}, {1, HumanoidClips::Walk()}, {2, HumanoidClips::Run()}});
  const int down = c->AddState("Down", HumanoidClips::FallDead());
  const int getUp = c->AddState("GetUp", HumanoidClips::GetUp());
  stage(c->AddTransition(AnimatorController::ANY_STATE, down, 0.15f), ConditionMode::EQUALS,
        options.downStage);
  stage(c->AddTransition(down, getUp, blend), ConditionMode::NOT_EQUAL, options.downStage);
  // No condition besides the exit time: the get-up plays to its end before the person stands,
  // unless an any-state transition takes over first.
  c->AddTransition(getUp, locomotion, blend).ExitTime(1);
  for (const StagePose& pose : options.poses) {
    const int s = c->AddState(pose.state, pose.clip);
    stage(c->AddTransition(AnimatorController::ANY_STATE, s, blend), ConditionMode::EQUALS,
          pose.stage);
    // Any-state transitions are checked first, so another pose's value goes straight there.
    stage(c->AddTransition(s, locomotion, blend), ConditionMode::NOT_EQUAL, pose.stage);
    if (pose.stage == 0) {
      c->SetDefaultState(s);  // the parameter starts at 0: no blend in from standing
    }
  }
  if (!options.strikeTrigger.empty()) {
    c->AddTrigger(options.strikeTrigger);
    const int strike = c->AddState("Strike", HumanoidClips::Strike());
    c->AddTransition(AnimatorController::ANY_STATE, strike, 0.08f)
        .When(ConditionMode::IF, options.strikeTrigger);
    c->AddTransition(strike, locomotion, blend).ExitTime(1);
  }
  return c;
}

std::shared_ptr<AnimatorController> HumanoidControllers::Locomotion() {
  // The default options have no poses and no trigger, which leaves Locomotion, Down and GetUp as
  // the states.
  return Staged({});
}

}  // namespace engine
