/*
 * Forwards gravity, layer rules, queries and stepping to the Bullet backend it owns, and holds no
 * simulation state of its own. Colliders, bodies and joints reach the same backend as friends.
 * Layer rules are changed by editing a copy of the backend's matrix and handing the whole copy
 * back, so the backend learns of every accepted change through one call.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/physics/BulletWorld.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : backend_(std::make_unique<physics_internal::BulletWorld>()) {}

// Defined here because the header only forward-declares the backend, and unique_ptr needs the
// complete type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current() {
  // Looks the world up in the current engine on each call, so the result follows a change of
  // engine; a reference kept by a caller does not.
  return Engine::Current().GetOrAddSystem<PhysicsWorld>();
}

Vector3 PhysicsWorld::Gravity() const {
  return backend_->Gravity();
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
  backend_->SetGravity(gravity);
}

const LayerCollisionMatrix& PhysicsWorld::Layers() const {
  return backend_->Layers();
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collides) {
  // Layers() returns a const reference, so the edit is made on a copy. A refused layer number
  // leaves the backend untouched, without a needless SetLayers.
  LayerCollisionMatrix matrix = backend_->Layers();
  if (matrix.SetCollides(layerA, layerB, collides)) {
    backend_->SetLayers(matrix);
  }
}

void PhysicsWorld::SetLayerReportsOnly(int layerA, int layerB, bool reportOnly) {
  LayerCollisionMatrix matrix = backend_->Layers();
  // This sets only the report-only bit: a pair that is switched off stays off and reports nothing
  // until SetLayerCollision turns it on.
  if (matrix.SetReportsOnly(layerA, layerB, reportOnly)) {
    backend_->SetLayers(matrix);
  }
}

void PhysicsWorld::SetLayerCollisionMatrix(const LayerCollisionMatrix& matrix) {
  // Replaces both the colliding and the report-only settings at once, which suits changing many
  // pairs: the backend gets one update instead of one per pair.
  backend_->SetLayers(matrix);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, LayerMask mask,
                                                QueryTriggers triggers, const RigidBody* ignored) {
  return backend_->Raycast(origin, direction, maxDistance, mask, triggers == QueryTriggers::INCLUDE,
                           ignored);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                                QueryTriggers triggers) {
  // No body can be ignored through this overload; the call falls back to the default null.
  return Raycast(ray.origin, ray.direction, maxDistance, mask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers, const RigidBody* ignored) {
  return backend_->RaycastAll(origin, direction, maxDistance, mask,
                              triggers == QueryTriggers::INCLUDE, ignored);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
  return backend_->OverlapSphere(center, radius, mask, triggers == QueryTriggers::INCLUDE);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents,
                                                Quaternion rotation, LayerMask mask,
                                                QueryTriggers triggers) {
  return backend_->OverlapBox(center, halfExtents, rotation, mask,
                              triggers == QueryTriggers::INCLUDE);
}

std::vector<Collider*> PhysicsWorld::OverlapCapsule(Vector3 center, float radius, float height,
                                                    Quaternion rotation, LayerMask mask,
                                                    QueryTriggers triggers) {
  return backend_->OverlapCapsule(center, radius, height, rotation, mask,
                                  triggers == QueryTriggers::INCLUDE);
}

void PhysicsWorld::SyncTransforms() {
  backend_->Sync(true);
}

void PhysicsWorld::OnPhysicsStep(float stepSeconds) {
  // The step length is passed on unchanged; the order of work within a step is the backend's.
  backend_->Step(stepSeconds);
}

}  // namespace engine
