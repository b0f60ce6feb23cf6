/*
 * A strike has two independent parts: OnFire sets off the swing animation, while OnHit casts the
 * ray and passes the struck Hittable this weapon and its owner, so the animation never decides
 * what is hit.
 */
#include "game/ownership/WeaponMeele.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ownership/Hittable.h"

namespace game {

void WeaponMeele::OnCreated() {
  Weapon::OnCreated();
  if (!animator) {
    animator = Owner().GetComponentInChildren<engine::Animator>(true);
  }
}

void WeaponMeele::OnFire() {
  if (engine::Animator* a = animator.Get()) {
    a->ResetTrigger(fireTriggerName);
    a->SetTrigger(fireTriggerName);
  }
}

Hittable* WeaponMeele::HittableOf(const engine::Collider& collider) {
  // Only the collider's own object is searched, not its parents, so a collider on a child object
  // needs a Hittable beside it.
  for (const auto& component : collider.Owner().Components()) {
    if (auto* hittable = dynamic_cast<Hittable*>(component.get())) {
      return hittable;
    }
  }
  return nullptr;
}

bool WeaponMeele::OnHit() {
  const engine::Transform& self = OwnerTransform();
  // Nearest first, so the first hittable thing in reach is the one struck.
  std::vector<engine::RaycastHit> hits = engine::PhysicsWorld::Current().RaycastAll(
      self.Position(), self.Forward(), range, mask, engine::QueryTriggers::IGNORE);
  // Colliders without a Hittable are passed over, so one in front does not shield a target behind
  // it.
  for (const engine::RaycastHit& hit : hits) {
    if (Hittable* target = hit.collider ? HittableOf(*hit.collider) : nullptr) {
      target->Hit(this, &Owner());
      return true;
    }
  }
  return !hits.empty();
}

}  // namespace game
