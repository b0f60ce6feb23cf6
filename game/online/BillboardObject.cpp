/*
 * Picks the transform to aim from once, at creation, and from then on recomputes the owner's
 * rotation from the two current positions.
 */
#include "game/online/BillboardObject.h"

#include <cmath>

#include "engine/math/Quaternion.h"

namespace game {
namespace {

// The cosine of about 2.6 degrees: closer to vertical than that, world up is almost parallel to
// the view direction and can no longer fix the roll.
constexpr float NEARLY_VERTICAL = 0.999f;

}  // namespace

void BillboardObject::OnCreated() {
  selfTransform = engine::Ref<engine::SceneObject>(&Owner());
  mainTransform = useCustomTransform && customTransform ? customTransform : selfTransform;
}

void BillboardObject::OnPhysicsStep() {
  Face();
}

void BillboardObject::Face() {
  engine::SceneObject* look = lookTransform.Get();
  engine::SceneObject* main = mainTransform.Get();
  if (!look || !main) {
    return;
  }
  engine::Vector3 away = main->transform.Position() - look->transform.Position();
  float length = away.Length();
  // Written as a negated test so that a NaN length returns here too, before the division.
  if (!(length >= MIN_DISTANCE)) {
    return;
  }
  engine::Vector3 direction = away * (1 / length);
  engine::Vector3 up =
      std::abs(direction.y) > NEARLY_VERTICAL ? engine::Vector3::Forward() : engine::Vector3::Up();
  OwnerTransform().SetRotation(engine::Quaternion::LookRotation(direction, up));
}

}  // namespace game
