// On each ragdoll body of a pedestrian: the body's collisions count as the pedestrian's, and a
// weapon hit knocks the pedestrian down and pushes this body away from the weapon.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/ownership/Hittable.h"

namespace game {

class Civilian;

class CivilianRagdollPart final : public engine::Component, public Hittable {
 public:
  CITYDRIVE_COMPONENT(CivilianRagdollPart)

  // The push of a weapon hit, in newton-seconds: the weapons' damage (10) as an impulse, which
  // moves a limb visibly where a one-step force of that size would not.
  static constexpr float HIT_IMPULSE = 10;

  Civilian* GetCivilian() const;
  void Hit(Weapon* weapon, engine::SceneObject* hitter) override;
  // Pushes this body by `impulse` along the way from `from` to it; nothing when they coincide.
  void PushAwayFrom(engine::Vector3 from, float impulse);

 protected:
  void OnCreated() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Ref<Civilian> civilian_;
};

}  // namespace game
