/*
 * Finds the colliders in a sphere ahead of its object and reports the difference from the scan
 * before through two callbacks. ScanLoop repeats Scan while the component is enabled, and
 * colliders_ carries the known set from one scan to the next.
 */
#include "game/population/CityLifeCamera.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace game {

void CityLifeCamera::OnEnabled() {
  auto* body = Owner().GetComponent<engine::RigidBody>();
  if (body == nullptr) {
    body = &Owner().AddComponent<engine::RigidBody>();
  }
  body->SetIsKinematic(true);
  StartRoutine(ScanLoop());
}

void CityLifeCamera::OnDisabled() {
  StopAllRoutines();
}

void CityLifeCamera::Forget(const engine::Collider* spot) {
  std::erase_if(colliders_, [spot](const auto& c) { return c.Get() == spot; });
}

void CityLifeCamera::Scan() {
  const engine::Transform& t = OwnerTransform();
  // The centre lies half a radius ahead: with a radius of 50 the sphere reaches 75 forward and 25
  // back.
  std::vector<engine::Collider*> found = engine::PhysicsWorld::Current().OverlapSphere(
      t.Position() + t.Forward() * (radius / 2), radius, mask, engine::QueryTriggers::INCLUDE);
  std::vector<engine::Ref<engine::Collider>> left;
  std::erase_if(colliders_, [&](const auto& c) {
    bool gone = c.Get() == nullptr || std::find(found.begin(), found.end(), c.Get()) == found.end();
    // A destroyed collider is dropped without an exit call, as there is nothing left to pass.
    if (gone && c.Get() != nullptr) {
      left.push_back(c);
    }
    return gone;
  });
  for (const auto& c : left) {
    if (onExit && c.Get() != nullptr) {
      onExit(*c);
    }
  }
  for (engine::Collider* c : found) {
    bool known = std::any_of(colliders_.begin(), colliders_.end(),
                             [c](const auto& k) { return k.Get() == c; });
    if (!known) {
      // Recorded before the call, so a handler that calls Forget really removes it.
      colliders_.emplace_back(c);
      if (onEnter) {
        onEnter(*c);
      }
    }
  }
}

engine::Routine CityLifeCamera::ScanLoop() {
  while (true) {
    Scan();
    co_await engine::WaitSeconds{UPDATE_TIME};
  }
}

}  // namespace game
