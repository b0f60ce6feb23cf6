// The pump pistol torn off by a car that drove away with it: it hangs at the car until touched,
// then falls as a free physical object (its collider and its hose's colliders on, its touch
// control gone). Hide takes it away a while later; Reset cancels a pending Hide.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/interaction/InteractiveObject.h"
#include "game/interaction/InteractiveThumb.h"
#include "kits/rope/Rope.h"

namespace game {

class GasPistol final : public InteractiveObject {
 public:
  CITYDRIVE_COMPONENT(GasPistol)

  // Seconds from Hide until the pistol goes, give or take a quarter.
  float lifeTime = 5;
  // Found when created: its body and collider, the hose and the touch control among its
  // children.
  engine::Ref<engine::RigidBody> rigidBody;
  engine::Ref<kits::Rope> rope;
  engine::Ref<engine::Collider> collider;
  engine::Ref<InteractiveThumb> thumb;
  std::vector<engine::Ref<engine::Collider>> ropeColliders;

  GasPistol() = default;
  GasPistol(const GasPistol& other) : InteractiveObject(other), lifeTime(other.lifeTime) {}

  void Interact() override;
  void SetCollidersEnabled(bool value);
  void Hide();
  void Reset();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace game
