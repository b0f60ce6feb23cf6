/*
 * Hands a humanoid's rigid bodies back and forth between the animator and the physics. OnCreated
 * records the bones' rest pose, OnStart has the joints built in it, and from then on each physics
 * step compares the animator's state with limp_ and calls SetLimp on a change. The flag fell_
 * tells a fall that physics has stepped through from one that never got going, which decides
 * whether the get-up plays.
 */
#include "engine/animation/Ragdoll.h"

#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

Transform* Ragdoll::RootBone() const {
  if (SceneObject* set = rootBone_.Get()) {
    return &set->transform;
  }
  const HumanoidRig* rig = Owner().GetComponent<HumanoidRig>();
  Transform* spine = rig ? rig->Bone(HumanBone::SPINE) : nullptr;
  return spine ? spine->Parent() : nullptr;
}

void Ragdoll::SetRootBone(SceneObject* bone) {
  rootBone_ = Ref<SceneObject>(bone);
}

std::vector<RigidBody*> Ragdoll::Bodies() const {
  Transform* root = RootBone();
  return root ? root->Owner().GetComponentsInChildren<RigidBody>(true) : std::vector<RigidBody*>{};
}

bool Ragdoll::AnimatorOn() const {
  const Animator* animator = Owner().GetComponent<Animator>();
  return animator && animator->IsActiveAndEnabled();
}

void Ragdoll::OnCreated() {
  if (Animator* animator = Owner().GetComponent<Animator>()) {
    animator->SetEnableBlendSeconds(getUpBlendSeconds_);
  }
  ReadRest();
}

void Ragdoll::ReadRest() {
  rest_.clear();
  Transform* root = RootBone();
  const Transform* above = root ? root->Parent() : nullptr;
  // Walks from each body up to and including the root bone; ancestors shared by several bodies are
  // stored once.
  for (RigidBody* body : Bodies()) {
    // The bones between bodies (the spine) shape the joints' frames too.
    for (Transform* t = &body->OwnerTransform(); t && t != above; t = t->Parent()) {
      bool known = false;
      for (const Rest& r : rest_) {
        known = known || r.object.Get() == &t->Owner();
      }
      if (!known) {
        rest_.push_back({Ref<SceneObject>(&t->Owner()), {t->LocalPosition(), t->LocalRotation()}});
      }
    }
  }
}

void Ragdoll::OnEnabled() {
  limp_ = !AnimatorOn();
  // Starting limp does not count as a fall until a physics step has passed: if the animator comes
  // on before that, no get-up is played.
  fell_ = false;
  for (RigidBody* body : Bodies()) {
    body->SetIsKinematic(!limp_);
  }
}

void Ragdoll::OnStart() {
  // Joints take their zero from the pose they are built at: build them standing, then give
  // the bones back whatever pose the animator has written since.
  std::vector<BonePose> now;
  now.reserve(rest_.size());
  for (const Rest& r : rest_) {
    SceneObject* o = r.object.Get();
    // An object that is gone still gets an entry, so that now and rest_ keep matching indices.
    now.push_back(o ? BonePose{o->transform.LocalPosition(), o->transform.LocalRotation()}
                    : BonePose{});
    if (o) {
      o->transform.SetLocalPosition(r.pose.position);
      o->transform.SetLocalRotation(r.pose.rotation);
    }
  }
  PhysicsWorld::Current().SyncTransforms();
  for (size_t i = 0; i < rest_.size(); ++i) {
    if (SceneObject* o = rest_[i].object.Get()) {
      o->transform.SetLocalPosition(now[i].position);
      o->transform.SetLocalRotation(now[i].rotation);
    }
  }
}

void Ragdoll::OnPhysicsStep() {
  bool limp = !AnimatorOn();
  if (limp != limp_) {
    SetLimp(limp);
    // Set after SetLimp, which needs the old value to know whether coming back is getting up.
    fell_ = limp;
  } else if (limp) {
    fell_ = true;
  }
}

void Ragdoll::SetLimp(bool limp) {
  const bool gettingUp = !limp && fell_;
  limp_ = limp;
  for (RigidBody* body : Bodies()) {
    if (limp) {
      // A kinematic body reports the speed of its moves: the fall carries the stride on.
      Vector3 velocity = body->Velocity();
      // Both speeds are read before the switch and written back after it, so the fall does not
      // depend on what the switch leaves in the body.
      Vector3 spin = body->AngularVelocity();
      body->SetIsKinematic(false);
      body->SetVelocity(velocity);
      body->SetAngularVelocity(spin);
      body->WakeUp();
    } else {
      body->SetIsKinematic(true);
    }
  }
  Animator* animator = Owner().GetComponent<Animator>();
  const AnimatorController* controller = animator ? animator->Controller() : nullptr;
  // A controller without the get-up state simply goes on with what it was playing.
  if (gettingUp && controller && !getUpState_.empty() && controller->FindState(getUpState_) >= 0) {
    animator->Play(getUpState_, getUpBlendSeconds_);
  }
}

}  // namespace engine
