// On each ragdoll body of a pedestrian: the body's collisions count as the pedestrian's, and a
// weapon hit knocks the pedestrian down and pushes this body away from the weapon.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/ownership/Hittable.h"

namespace game {

class Civilian;

class CivilianRagdollPart final : public engine::Component, public Hittable {
 public:
  CITYDRIVE_COMPONENT(CivilianRagdollPart)

  // The push of a hit with no weapon, in newton-seconds; a weapon pushes by its damage. An
  // impulse moves a limb visibly where a one-step force of that size would not.
  static constexpr float HIT_IMPULSE = 10;

  Civilian* GetCivilian() const;
  void Hit(Weapon* weapon, engine::SceneObject* hitter) override;
  // Pushes this body by `impulse` along the way from `from` to it; nothing when they coincide.
  // A body still following the animation is pushed once the ragdoll has let it fall.
  void PushAwayFrom(engine::Vector3 from, float impulse);

 protected:
  void OnCreated() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  // The ragdoll turns its bodies dynamic within a physics step of the animator going off.
  static constexpr int LIMP_STEPS = 2;

  engine::Routine PushOnceLimp(engine::Vector3 impulse);

  engine::Ref<Civilian> civilian_;
};

}  // namespace game
