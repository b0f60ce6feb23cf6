// The animation controller component: runs an AnimatorController's state machine on its
// parameters and poses the transforms its clips name, below its object. Each late frame it
// takes at most one transition, advances by the frame time and writes every animated transform
// as rest pose times clip offset. Rest poses are read once, when it first binds (the first
// update after a controller is set). Switched off, it leaves the pose as it is and keeps its
// state; parameters can be set all the same. A parameter name the controller lacks (or of
// another type) is ignored.
#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/BonePose.h"
#include "engine/animation/HumanBone.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Animator final : public Component {
 public:
  CITYDRIVE_COMPONENT(Animator)

  // Starts over in the controller's default state with its default parameter values. Null
  // stops animating (the pose stays).
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return controller_.get(); }

  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  // A set trigger stays set until a transition that tests it fires, or it is reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // 0 / false for a name the controller lacks.
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // The bone of the HumanoidRig on this object; null without a rig or bone.
  Transform* GetBoneTransform(HumanBone bone) const;

  // The state playing (the source while a transition runs); index -1 before the first update.
  AnimatorStateInfo GetCurrentStateInfo() const;
  // The state a running transition heads for; index -1 when none runs.
  AnimatorStateInfo GetNextStateInfo() const;
  bool IsInTransition() const { return next_.state >= 0; }
  // Jumps to the named state now (entering it), blending from the current pose over
  // `blendSeconds`; an unknown name is logged and ignored.
  void Play(std::string_view stateName, float blendSeconds = 0);

  // Multiplies the frame time (1: normal, 0: frozen).
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  // When switched back on after being switched off (not when its object is re-activated), the
  // pose blends over this long from where the transforms were left (a ragdoll getting up) to
  // the state machine's pose. 0 snaps.
  float EnableBlendSeconds() const { return enableBlendSeconds_; }
  void SetEnableBlendSeconds(float seconds) { enableBlendSeconds_ = seconds; }

  // Reads every animated transform's current local pose as its rest pose.
  void Rebind();
  // One update of `seconds`, as its late-frame hook does; a no-op without a controller.
  void Update(float seconds);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnLateFrame() override;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Binding {
    Ref<SceneObject> object;
    BonePose rest;
  };
  struct Playing {
    int state = -1;
    float normalizedTime = 0;
  };

  Value* Find(std::string_view name, AnimatorParameterType type);
  const Value* Find(std::string_view name, AnimatorParameterType type) const;
  // Resolves every clip target; known objects keep their rest pose when `keepKnownRest`.
  void Bind(bool keepKnownRest);
  SceneObject* Resolve(const std::string& target) const;
  const std::vector<int>& TrackBindings(const AnimationClip& clip) const;

  void Enter(int state, float blendSeconds);
  void EvaluateTransitions();
  bool Holds(const AnimatorTransition& transition) const;
  void Take(const AnimatorTransition& transition);
  void Advance(float seconds);
  void Exit(const Playing& playing);

  float MotionLength(const AnimatorState& state) const;
  float StateSpeed(const AnimatorState& state) const;
  AnimatorStateInfo Info(const Playing& playing) const;
  void SampleState(const Playing& playing, std::vector<BonePose>& out,
                   std::vector<BonePose>& scratch) const;
  void SampleClip(const AnimationClip& clip, float normalizedTime,
                  std::vector<BonePose>& out) const;
  void ComputePose(std::vector<BonePose>& out);
  void ReadPose(std::vector<BonePose>& out) const;
  void WritePose(const std::vector<BonePose>& offsets);
  void Notify(const Playing& playing, bool entered);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  std::vector<Binding> bindings_;
  std::unordered_map<const AnimationClip*, std::vector<int>> trackBindings_;
  bool bound_ = false;

  Playing current_;
  Playing next_;
  float transitionElapsed_ = 0;
  float transitionSeconds_ = 0;
  // A pose the output fades out of: where an interrupted transition or a re-enable left off.
  std::vector<BonePose> fadeFrom_;
  float fadeElapsed_ = 0;
  float fadeSeconds_ = 0;

  float speed_ = 1;
  float enableBlendSeconds_ = 0;
  bool switchedOff_ = false;

  // Scratch buffers of offsets, one entry per binding.
  std::vector<BonePose> pose_, scratchA_, scratchB_;
};

}  // namespace engine
