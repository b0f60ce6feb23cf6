// Switches a humanoid's ragdoll (the rigid bodies at and below its root bone, with the joints
// between them) between following the animation and falling. While the Animator on the same
// object is on (enabled and active) every body is kinematic and follows its animated bone;
// once it is off they turn dynamic, keep the speed they had, and fall held by their joints.
// The switch happens at the next physics step; coming back, the animator jumps to its get-up
// state when its controller has one. The root bone is the humanoid spine's parent unless set.
// Joints are built at the bones' rest pose, so their limits read from standing.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/BonePose.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Animator;
class RigidBody;

class Ragdoll final : public Component {
 public:
  CITYDRIVE_COMPONENT(Ragdoll)

  // The set root bone, else the parent of the rig's spine bone; null when neither exists.
  Transform* RootBone() const;
  void SetRootBone(SceneObject* bone);
  // Every rigid body at or below the root bone, inactive ones too.
  std::vector<RigidBody*> Bodies() const;
  // True while the bodies fall freely.
  bool IsLimp() const { return limp_; }
  // How long the bones take, once the animator is back on, to blend from where they lie to
  // the animated pose. Given to the animator when the ragdoll is created.
  float GetUpBlendSeconds() const { return getUpBlendSeconds_; }
  void SetGetUpBlendSeconds(float seconds) { getUpBlendSeconds_ = seconds; }
  // The animator state played when the ragdoll hands the bones back ("GetUp"); empty for none.
  const std::string& GetUpState() const { return getUpState_; }
  void SetGetUpState(const std::string& state) { getUpState_ = state; }

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;
  void OnPhysicsStep() override;

 private:
  struct Rest {
    Ref<SceneObject> object;
    BonePose pose;
  };

  bool AnimatorOn() const;
  void SetLimp(bool limp);
  void ReadRest();

  Ref<SceneObject> rootBone_;
  float getUpBlendSeconds_ = 0.6f;
  std::string getUpState_ = "GetUp";
  bool limp_ = false;
  bool fell_ = false;  // limp through a physics step: coming back is getting up
  std::vector<Rest> rest_;
};

}  // namespace engine
