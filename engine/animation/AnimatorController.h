// An animator controller asset: named parameters with defaults, states that play a clip or a
// blend of clips by a float parameter, transitions between states (or from any state) on
// parameter conditions with a blend time, and behaviours attached to states. One controller is
// shared by every animator (and clone) that uses it: finish building it before it is assigned.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/StateMachineBehaviour.h"

namespace engine {

enum class AnimatorParameterType { FLOAT, INT, BOOL, TRIGGER };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::FLOAT;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

// IF / IF_NOT read a bool or trigger; the others compare a float or int with the threshold.
enum class ConditionMode { IF, IF_NOT, GREATER, LESS, EQUALS, NOT_EQUAL };

struct AnimatorCondition {
  ConditionMode mode = ConditionMode::IF;
  std::string parameter;
  float threshold = 0;
};

struct AnimatorTransition {
  int destination = -1;
  float blendSeconds = 0.25f;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1;  // normalized time of the source state from which it may fire

  AnimatorTransition& When(ConditionMode mode, std::string parameter, float threshold = 0);
  // Fires only once the source state has played `normalizedTime` through.
  AnimatorTransition& ExitTime(float normalizedTime);
};

// One clip to play, or a 1D blend: children ordered by threshold, mixed by `parameter`.
struct AnimatorMotion {
  struct Child {
    float threshold = 0;
    std::shared_ptr<const AnimationClip> clip;
  };
  std::shared_ptr<const AnimationClip> clip;
  std::string parameter;
  std::vector<Child> blend;
};

struct AnimatorState {
  std::string name;
  AnimatorMotion motion;
  float speed = 1;
  std::string speedParameter;  // a float parameter multiplying `speed`; empty for none
  std::vector<AnimatorTransition> transitions;
  std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

class AnimatorController {
 public:
  // The source of transitions checked whatever the current state is.
  static constexpr int ANY_STATE = -1;

  explicit AnimatorController(std::string name = "");

  const std::string& Name() const { return name_; }

  // A second parameter with a taken name is refused with a log line.
  AnimatorController& AddFloat(std::string name, float defaultValue = 0);
  AnimatorController& AddInteger(std::string name, int defaultValue = 0);
  AnimatorController& AddBool(std::string name, bool defaultValue = false);
  AnimatorController& AddTrigger(std::string name);
  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  // Index into Parameters(), or -1.
  int FindParameter(std::string_view name) const;

  // States return their index. The first state added is the default until set otherwise.
  int AddState(std::string name, std::shared_ptr<const AnimationClip> clip);
  int AddBlendState(std::string name, std::string parameter,
                    std::vector<AnimatorMotion::Child> children);
  AnimatorState& State(int index) { return states_.at(static_cast<size_t>(index)); }
  const std::vector<AnimatorState>& States() const { return states_; }
  // Index of the state, or -1.
  int FindState(std::string_view name) const;
  int DefaultState() const { return defaultState_; }
  void SetDefaultState(int index);

  // From a state or ANY_STATE, checked in the order added. The reference is for chaining
  // conditions at once (the next transition added may move it). A bad index is refused with a
  // log line and a throwaway transition is returned.
  AnimatorTransition& AddTransition(int from, int to, float blendSeconds = 0.25f);
  const std::vector<AnimatorTransition>& AnyStateTransitions() const { return anyState_; }
  void AddBehaviour(int state, std::shared_ptr<StateMachineBehaviour> behaviour);

 private:
  bool AddParameter(AnimatorParameter parameter);
  bool ValidState(int index) const;

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> anyState_;
  AnimatorTransition discarded_;
  int defaultState_ = 0;
};

}  // namespace engine
