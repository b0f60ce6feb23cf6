// Ray casts and sphere, box and capsule overlaps of the Bullet world.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <unordered_set>

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_internal {
namespace {

// Probes smaller than this still find what they touch.
constexpr float MIN_PROBE_SIZE = 1e-4f;

// A null entry is refused, and one shared layer bit is enough: layers 6 pass mask 4 but not mask
// 1. The trigger choice applies to collider entries only; an entry of another kind passes here, so
// the ray and overlap callbacks test again with the single collider they resolve.
bool Accepts(const WorldEntry* entry, uint32_t mask, bool triggers) {
  if (!entry || (entry->layers & mask) == 0) {
    return false;
  }
  if (entry->kind == WorldEntry::Kind::COLLIDER && !triggers) {
    return !static_cast<const ColliderProxy*>(entry)->trigger;
  }
  return true;
}

bool NeedsProxy(const btBroadphaseProxy* proxy, uint32_t mask, bool triggers) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return Accepts(static_cast<const WorldEntry*>(object->getUserPointer()), mask, triggers);
}

// A ray's filter: the query's layers and trigger choice, less every object of one body.
bool AcceptsFor(const WorldEntry* entry, uint32_t mask, bool triggers, const RigidBody* ignored) {
  // An entry without an owner belongs to no body, so it passes whatever body is ignored.
  return Accepts(entry, mask, triggers) &&
         (ignored == nullptr || entry->owner == nullptr || entry->owner->component != ignored);
}

}  // namespace

// The fraction runs from 0 to 1 along the ray while Bullet reports hits; CastRay turns it into
// metres before returning, and ToHit relies on that.
struct BulletWorld::RayHitRecord {
  ColliderProxy* proxy = nullptr;
  float fraction = 1;
  btVector3 normal;
};

// Gathers hits through a Bullet callback, then sorts them nearest first and converts them to
// metres and unit normals. With `all` it keeps one record per collider, otherwise at most one
// record in total.
std::vector<BulletWorld::RayHitRecord> BulletWorld::CastRay(Vector3 origin, Vector3 direction,
                                                            float maxDistance, LayerMask mask,
                                                            bool triggers, const RigidBody* ignored,
                                                            bool all) {
  Sync(false, mask.bits);
  Vector3 unit = direction.Normalized();
  // The cap gives an infinite distance a finite end point. The negated test below also turns away
  // a NaN length, which a plain `length <= 0` would let through.
  float length = std::min(maxDistance, PhysicsWorld::MAX_RAY_DISTANCE);
  if (unit == Vector3::Zero() || !(length > 0)) {
    return {};
  }
  struct Callback : btCollisionWorld::RayResultCallback {
    const BulletWorld* world = nullptr;
    uint32_t mask = 0;
    bool triggers = true;
    const RigidBody* ignored = nullptr;
    bool all = false;
    btVector3 from;
    std::vector<RayHitRecord> hits;

    // Runs before any shape test and sees whole objects, so a compound is judged here by its
    // object's entry and its children only in addSingleResult.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return AcceptsFor(static_cast<const WorldEntry*>(object->getUserPointer()), mask, triggers,
                        ignored);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      // Compound children report their index as the triangle index.
      int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderProxy* p = Resolve(r.m_collisionObject, index);
      // A collider that holds the ray's start is not reported. Returning the unchanged fraction
      // leaves the ray at its current length, so a refused hit cannot hide one behind it. The
      // filter comes first because it also rules out a null p.
      if (!AcceptsFor(p, mask, triggers, ignored) || world->ContainsPoint(*p, from)) {
        return m_closestHitFraction;
      }
      btVector3 normal =
          normalInWorld ? r.m_hitNormalLocal
                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      auto same = std::find_if(hits.begin(), hits.end(),
                               [p](const RayHitRecord& h) { return h.proxy == p; });
      // One collider can report several hits, and only its nearest is kept: 0.6 followed by 0.4
      // leaves 0.4.
      if (all || hits.empty()) {
        if (same == hits.end()) {
          hits.push_back({p, r.m_hitFraction, normal});
        } else if (r.m_hitFraction < same->fraction) {
          *same = {p, r.m_hitFraction, normal};
        }
      } else if (r.m_hitFraction < hits.front().fraction) {
        hits.front() = {p, r.m_hitFraction, normal};
      }
      // Shortening the ray lets Bullet skip whatever lies farther. With `all` the fraction stays
      // at 1, or colliders behind the first hit would be lost.
      if (!all) {
        m_closestHitFraction = hits.front().fraction;
      }
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;
    }
  } callback;
  callback.world = this;
  callback.mask = mask.bits;
  callback.triggers = triggers;
  callback.ignored = ignored;
  callback.all = all;
  // Bullet's default ray test against convex shapes is approximate: on large boxes it misses
  // or lands far off.
  callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  callback.from = ToBt(origin);
  dynamics_->rayTest(callback.from, ToBt(origin + unit * length), callback);
  // Equal fractions fall back to the serial, so the order of tied hits does not depend on the
  // order Bullet found them in.
  std::stable_sort(callback.hits.begin(), callback.hits.end(),
                   [](const RayHitRecord& a, const RayHitRecord& b) {
                     return a.fraction != b.fraction ? a.fraction < b.fraction
                                                     : a.proxy->serial < b.proxy->serial;
                   });
  for (RayHitRecord& h : callback.hits) {
    // On a 50 metre ray a fraction of 0.25 becomes 12.5.
    h.fraction *= length;  // from here on: metres
    // A near-zero normal has no usable direction to normalize, so it is returned as exactly zero.
    h.normal = h.normal.fuzzyZero() ? btVector3(0, 0, 0) : h.normal.normalized();
  }
  return callback.hits;
}

// Expects a record already in metres and leaves `point` to the caller, which knows the ray's
// origin and direction.
RaycastHit BulletWorld::ToHit(const RayHitRecord& record) const {
  RaycastHit hit;
  hit.collider = record.proxy->collider;
  hit.rigidBody = record.proxy->owner ? record.proxy->owner->component : nullptr;
  hit.distance = record.fraction;
  hit.normal = FromBt(record.normal);
  return hit;
}

std::optional<RaycastHit> BulletWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                               LayerMask mask, bool triggers,
                                               const RigidBody* ignored) {
  auto hits = CastRay(origin, direction, maxDistance, mask, triggers, ignored, false);
  if (hits.empty()) {
    return std::nullopt;
  }
  RaycastHit hit = ToHit(hits.front());
  // The distance is in metres, so the direction must be unit length here: with (0, 0, 5) and a
  // distance of 3 the point lies 3 metres away, not 15.
  hit.point = origin + direction.Normalized() * hit.distance;
  return hit;
}

std::vector<RaycastHit> BulletWorld::RaycastAll(Vector3 origin, Vector3 direction,
                                                float maxDistance, LayerMask mask, bool triggers,
                                                const RigidBody* ignored) {
  std::vector<RaycastHit> out;
  Vector3 unit = direction.Normalized();
  for (const RayHitRecord& record :
       CastRay(origin, direction, maxDistance, mask, triggers, ignored, true)) {
    RaycastHit hit = ToHit(record);
    hit.point = origin + unit * hit.distance;
    out.push_back(hit);
  }
  return out;
}

std::vector<Collider*> BulletWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask,
                                                  bool triggers) {
  // The sign of the radius is ignored, so -2 probes like 2.
  btSphereShape sphere(std::max(std::fabs(radius), MIN_PROBE_SIZE));
  return Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), mask, triggers);
}

std::vector<Collider*> BulletWorld::OverlapBox(Vector3 center, Vector3 halfExtents,
                                               Quaternion rotation, LayerMask mask, bool triggers) {
  // Each half extent is treated on its own: (1, 0, -2) becomes (1, 0.0001, 2), so a flat box still
  // has some thickness.
  btBoxShape box(btVector3(std::max(std::fabs(halfExtents.x), MIN_PROBE_SIZE),
                           std::max(std::fabs(halfExtents.y), MIN_PROBE_SIZE),
                           std::max(std::fabs(halfExtents.z), MIN_PROBE_SIZE)));
  return Overlap(box, btTransform(ToBt(rotation), ToBt(center)), mask, triggers);
}

std::vector<Collider*> BulletWorld::OverlapCapsule(Vector3 center, float radius, float height,
                                                   Quaternion rotation, LayerMask mask,
                                                   bool triggers) {
  float r = std::max(std::fabs(radius), MIN_PROBE_SIZE);
  // Height is measured end to end, while Bullet wants only the straight part between the cap
  // centres: height 2 with radius 0.5 gives 1. A height below the diameter gives 0, which is a
  // sphere.
  float segment = std::max(std::fabs(height) - 2 * r, 0.0f);
  btCapsuleShape capsule(r, segment);
  return Overlap(capsule, btTransform(ToBt(rotation), ToBt(center)), mask, triggers);
}

// Tests a temporary object that is never added to the world, and returns each touching collider
// once, ordered by serial.
std::vector<Collider*> BulletWorld::Overlap(btCollisionShape& shape, const btTransform& pose,
                                            LayerMask mask, bool triggers) {
  Sync(false, mask.bits);
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  struct Callback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    uint32_t mask = 0;
    bool triggers = true;
    std::vector<ColliderProxy*> found;
    std::unordered_set<ColliderProxy*> seen;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return NeedsProxy(proxy, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
      // Bullet also reports near pairs that are still apart, with a positive distance; exactly 0
      // counts as touching.
      if (point.getDistance() > 0) {
        return 0;
      }
      // The probe can arrive on either side of the pair, so the other side and its matching index
      // are picked together.
      bool probeFirst = w0->getCollisionObject() == probe;
      ColliderProxy* p = Resolve(probeFirst ? w1 : w0, probeFirst ? index1 : index0);
      // A collider may give several contact points; the set lets only the first one add it.
      if (Accepts(p, mask, triggers) && seen.insert(p).second) {
        found.push_back(p);
      }
      return 0;
    }
  } callback;
  callback.probe = &probe;
  callback.mask = mask.bits;
  callback.triggers = triggers;
  dynamics_->contactTest(&probe, callback);
  std::sort(callback.found.begin(), callback.found.end(),
            [](const ColliderProxy* a, const ColliderProxy* b) { return a->serial < b->serial; });
  std::vector<Collider*> out;
  out.reserve(callback.found.size());
  for (ColliderProxy* p : callback.found) {
    out.push_back(p->collider);
  }
  return out;
}

// Tells whether a point lies strictly inside a collider; a point exactly on the surface is
// outside, so a ray starting there can still hit it.
bool BulletWorld::ContainsPoint(const ColliderProxy& p, const btVector3& point) const {
  btTransform pose;
  if (p.object) {
    pose = p.object->getWorldTransform();
  } else if (p.owner && p.childIndex >= 0) {
    // A compound child has no object of its own, so its pose is the body's pose followed by its
    // place within the body.
    pose = p.owner->body->getWorldTransform() * p.childLocal;
  } else {
    return false;
  }
  btVector3 local = pose.invXform(point);
  switch (p.geometry.kind) {
    case ColliderGeometry::Kind::BOX:
      return std::fabs(local.x()) < p.halfExtents.x && std::fabs(local.y()) < p.halfExtents.y &&
             std::fabs(local.z()) < p.halfExtents.z;
    case ColliderGeometry::Kind::SPHERE:
      return local.length2() < p.radius * p.radius;
    case ColliderGeometry::Kind::CAPSULE: {
      btVector3 onAxis(0, 0, 0);
      // Finds the nearest point of the capsule's inner segment. With half segment 0.5 along Y and
      // radius 0.5, local (0.2, 0.9, 0) clamps to (0, 0.5, 0); the squared distance 0.2 is below
      // 0.25, so the point is inside.
      onAxis[p.axis] = std::clamp(local[p.axis], -p.halfSegment, p.halfSegment);
      return (local - onAxis).length2() < p.radius * p.radius;
    }
    // A mesh is treated as a surface with no inside, so it is never dropped for holding the ray's
    // start.
    case ColliderGeometry::Kind::MESH:
      return false;
  }
  return false;
}

}  // namespace engine::physics_internal
