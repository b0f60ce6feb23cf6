// The physics world of the current engine, on Bullet. Each fixed step it moves bodies and
// triggers to their transforms, steps once, writes dynamic bodies back to their transforms,
// then reports the step's contacts. Queries see bodies and triggers moved this frame; static
// colliders moved by hand are picked up at the next step. Results come in engine order:
// ray hits nearest first, overlaps in the order the colliders entered the world.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class RigidBody;

namespace physics_internal {
class BulletWorld;
}  // namespace physics_internal

enum class QueryTriggers { INCLUDE, IGNORE };

class PhysicsWorld final : public EngineSystem {
 public:
  // Rays longer than this are cut to it.
  static constexpr float MAX_RAY_DISTANCE = 100000.0f;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current engine's world, added on first use.
  static PhysicsWorld& Current();

  Vector3 Gravity() const;
  void SetGravity(Vector3 gravity);

  const LayerCollisionMatrix& Layers() const;
  // Re-filters every collider at the next step or query.
  void SetLayerCollision(int layerA, int layerB, bool collides);
  void SetLayerCollisionMatrix(const LayerCollisionMatrix& matrix);
  // A colliding pair of layers that reports its contacts (with the impulse of a plastic hit from
  // the closing speed and the masses) but pushes neither side back.
  void SetLayerReportsOnly(int layerA, int layerB, bool reportOnly);

  // The nearest hit along the ray within `maxDistance`; a collider the ray starts inside is
  // not reported. The direction need not be unit; a zero one hits nothing. Every collider of
  // `ignored` (a caster's own body; null ignores nothing) is passed through.
  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                    float maxDistance = MAX_RAY_DISTANCE,
                                    LayerMask mask = LayerMask::Everything(),
                                    QueryTriggers triggers = QueryTriggers::INCLUDE,
                                    const RigidBody* ignored = nullptr);
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = MAX_RAY_DISTANCE,
                                    LayerMask mask = LayerMask::Everything(),
                                    QueryTriggers triggers = QueryTriggers::INCLUDE);
  // Every collider along the ray, one hit each (its nearest), nearest first.
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                     float maxDistance = MAX_RAY_DISTANCE,
                                     LayerMask mask = LayerMask::Everything(),
                                     QueryTriggers triggers = QueryTriggers::INCLUDE,
                                     const RigidBody* ignored = nullptr);
  // Colliders touching or inside the sphere, each once.
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                       LayerMask mask = LayerMask::Everything(),
                                       QueryTriggers triggers = QueryTriggers::INCLUDE);
  // The same for a box of these half extents, turned by `rotation` about its centre.
  std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                    Quaternion rotation = Quaternion::Identity(),
                                    LayerMask mask = LayerMask::Everything(),
                                    QueryTriggers triggers = QueryTriggers::INCLUDE);
  // The same for a capsule `height` end to end along its local Y axis (a standing person when
  // not turned); the height is never less than the diameter.
  std::vector<Collider*> OverlapCapsule(Vector3 center, float radius, float height,
                                        Quaternion rotation = Quaternion::Identity(),
                                        LayerMask mask = LayerMask::Everything(),
                                        QueryTriggers triggers = QueryTriggers::INCLUDE);

  // Brings the world up to date with every transform now (the step and queries do it anyway).
  void SyncTransforms();

  void OnPhysicsStep(float stepSeconds) override;

 private:
  friend class Collider;
  friend class RigidBody;
  friend class ConfigurableJoint;
  friend class physics_internal::BulletWorld;

  physics_internal::BulletWorld& Backend() { return *backend_; }

  std::unique_ptr<physics_internal::BulletWorld> backend_;
};

}  // namespace engine
