// Code attached to a state of an animator controller. One behaviour object serves every
// animator that uses the controller, so it keeps no per-animator state (it may keep it in the
// animator's parameters). Enter runs on every entry into the state, when the transition into
// it begins (or at once for the default state); exit when the state is left for good.
#pragma once

#include <string_view>

namespace engine {

class Animator;

struct AnimatorStateInfo {
  int index = -1;            // state index in the controller; -1 when none
  std::string_view name;     // lives as long as the controller
  float normalizedTime = 0;  // play-throughs since entry (looping states go past 1)
  float lengthSeconds = 0;   // of one play-through at speed 1
  bool IsName(std::string_view stateName) const { return name == stateName; }
};

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  // May set parameters on `animator`; they count from its next update.
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {}
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {}
};

}  // namespace engine
