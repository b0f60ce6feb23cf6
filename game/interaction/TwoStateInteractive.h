// The closed/open behaviour shared by car parts and other hinged or sliding objects: each
// interaction flips IsOpened at its start, then animates the local pose from one stored pose
// to the other over `time` seconds of frame time (rotation by normalised blend, position by
// straight blend, each only when switched on). The closed pose is the one the object has when
// the component is created; the animation never starts from wherever the object happens to be.
#pragma once

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {

template <class Base>
class TwoStateInteractive : public Base {
 public:
  bool moveOnInteract = false;
  engine::Vector3 targetLocalPosition;
  bool rotateOnInteract = false;
  engine::Vector3 targetLocalRotation;  // Euler degrees
  engine::Vector3 initialPosition;
  engine::Quaternion initialRotation;

  bool IsOpened() const { return isOpened_; }
  void SetIsOpened(bool opened) { isOpened_ = opened; }

 protected:
  void OnCreated() override {
    Base::OnCreated();
    initialPosition = this->OwnerTransform().LocalPosition();
    initialRotation = this->OwnerTransform().LocalRotation();
    isOpened_ = false;
  }

  // Listeners of the start, and everything after it, already see the new state.
  void StartInteraction() override {
    this->onInteractionStateChanged(true);
    isOpened_ = !isOpened_;
  }

  engine::Routine InteractionProcess() override {
    const engine::Vector3 openPosition = targetLocalPosition;
    const engine::Quaternion openRotation = engine::Quaternion::Euler(targetLocalRotation);
    const engine::Vector3 fromPosition = isOpened_ ? initialPosition : openPosition;
    const engine::Vector3 toPosition = isOpened_ ? openPosition : initialPosition;
    const engine::Quaternion fromRotation = isOpened_ ? initialRotation : openRotation;
    const engine::Quaternion toRotation = isOpened_ ? openRotation : initialRotation;
    co_await engine::WaitFrame{};
    float timer = 0;
    while (timer <= this->time) {
      const float frameSeconds = engine::Time::DeltaTime();
      timer += frameSeconds;
      // A zero duration lands at once (and never divides zero by zero while paused).
      const float t = this->time > 0 ? std::clamp(timer / this->time, 0.0f, 1.0f) : 1.0f;
      engine::Transform& pose = this->OwnerTransform();
      if (rotateOnInteract) {
        pose.SetLocalRotation(engine::Quaternion::Lerp(fromRotation, toRotation, t));
      }
      if (moveOnInteract) {
        pose.SetLocalPosition(engine::Vector3::Lerp(fromPosition, toPosition, t));
      }
      co_await engine::WaitSeconds{frameSeconds};
    }
  }

 private:
  bool isOpened_ = false;
};

}  // namespace game
