// A weapon swung by hand: a strike sets the swing's animation trigger, and the hit casts a ray
// from the weapon along its forward (the view, not the swinging mesh) over its range. The
// nearest collider on `mask` whose object carries a Hittable takes the hit; a ray that reaches
// only other things still counts as a hit for the sound.
#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "game/ownership/Weapon.h"

namespace game {

class Hittable;

class WeaponMeele final : public Weapon {
 public:
  CITYDRIVE_COMPONENT(WeaponMeele)

  // What a strike can reach; nothing by default.
  engine::LayerMask mask = engine::LayerMask::Nothing();
  std::string fireTriggerName = "fire";
  // Found among the weapon's children when it is created.
  engine::Ref<engine::Animator> animator;

  // The Hittable a collider's object carries; null when none.
  static Hittable* HittableOf(const engine::Collider& collider);

 protected:
  void OnCreated() override;
  void OnFire() override;
  bool OnHit() override;
};

}  // namespace game
