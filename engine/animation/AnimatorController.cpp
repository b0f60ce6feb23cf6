/*
 * Builds a controller by appending to vectors of parameters, states and transitions, which refer
 * to one another by index or by name. Nothing is removed here, so an index once returned keeps its
 * meaning. State indices are checked when passed in, so a state has to be added before the
 * transitions, behaviours or default that use it. A bad state index or a repeated parameter name
 * is logged and the call changes nothing.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Each call adds one more condition. The name is stored unchecked, so the parameter may be
// declared later.
AnimatorTransition& AnimatorTransition::When(ConditionMode mode, std::string parameter,
                                             float threshold) {
  conditions.push_back({mode, std::move(parameter), threshold});
  return *this;
}

// Unlike When, a second call replaces the first.
AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
  hasExitTime = true;
  exitTime = normalizedTime;
  return *this;
}

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::FLOAT};
  p.defaultFloat = defaultValue;
  AddParameter(std::move(p));
  return *this;
}

AnimatorController& AnimatorController::AddInteger(std::string name, int defaultValue) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::INT};
  p.defaultInt = defaultValue;
  AddParameter(std::move(p));
  return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::BOOL};
  p.defaultBool = defaultValue;
  AddParameter(std::move(p));
  return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
  AddParameter({std::move(name), AnimatorParameterType::TRIGGER});
  return *this;
}

// The name alone decides: after AddFloat("Speed"), AddBool("Speed") is refused and the float
// stays. The public adders drop the result, so a chain carries on.
bool AnimatorController::AddParameter(AnimatorParameter parameter) {
  if (FindParameter(parameter.name) >= 0) {
    Log::Error("AnimatorController '" + name_ + "': parameter '" + parameter.name +
               "' is declared twice; the first one stays");
    return false;
  }
  parameters_.push_back(std::move(parameter));
  return true;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Names may repeat; FindState then gives the earliest.
int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip) {
  AnimatorState state;
  state.name = std::move(name);
  state.motion.clip = std::move(clip);
  states_.push_back(std::move(state));
  return static_cast<int>(states_.size()) - 1;
}

int AnimatorController::AddBlendState(std::string name, std::string parameter,
                                      std::vector<AnimatorMotion::Child> children) {
  // Children may be given in any order: thresholds 4, 0, 2 are stored as 0, 2, 4. The stable sort
  // keeps equal thresholds in the order given.
  std::stable_sort(children.begin(), children.end(),
                   [](const auto& a, const auto& b) { return a.threshold < b.threshold; });
  AnimatorState state;
  state.name = std::move(name);
  state.motion.parameter = std::move(parameter);
  state.motion.blend = std::move(children);
  states_.push_back(std::move(state));
  return static_cast<int>(states_.size()) - 1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void AnimatorController::SetDefaultState(int index) {
  if (ValidState(index)) {
    defaultState_ = index;
  }
}

AnimatorTransition& AnimatorController::AddTransition(int from, int to, float blendSeconds) {
  // ANY_STATE is -1, which ValidState would log and refuse, so it is tested first. It is no
  // exception for `to`.
  if ((from != ANY_STATE && !ValidState(from)) || !ValidState(to)) {
    // Clears what was chained onto an earlier refused transition. No list holds this member, so
    // conditions added to it affect no state.
    discarded_ = {};
    return discarded_;
  }
  AnimatorTransition transition;
  transition.destination = to;
  transition.blendSeconds = std::max(0.0f, blendSeconds);
  auto& list = from == ANY_STATE ? anyState_ : states_[static_cast<size_t>(from)].transitions;
  list.push_back(std::move(transition));
  return list.back();
}

void AnimatorController::AddBehaviour(int state, std::shared_ptr<StateMachineBehaviour> behaviour) {
  // A bad index is logged; a null behaviour is skipped silently.
  if (ValidState(state) && behaviour) {
    states_[static_cast<size_t>(state)].behaviours.push_back(std::move(behaviour));
  }
}

bool AnimatorController::ValidState(int index) const {
  if (index >= 0 && index < static_cast<int>(states_.size())) {
    return true;
  }
  Log::Error("AnimatorController '" + name_ + "': there is no state " + std::to_string(index));
  return false;
}

}  // namespace engine
