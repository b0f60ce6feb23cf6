#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"

namespace engine::physics_internal {
namespace {

Vector3 VelocityOf(const ColliderProxy& p) {
  return p.owner ? p.owner->preStepVelocity : Vector3::Zero();
}

}  // namespace

void ContactTracker::Collect(btDispatcher& dispatcher) {
  std::vector<Pair> current;
  std::vector<Collision> forA, forB;
  std::unordered_map<Key, size_t, KeyHash> index;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& point = m->getContactPoint(k);
      ColliderProxy* p0 = BulletWorld::Resolve(m->getBody0(), point.m_index0);
      ColliderProxy* p1 = BulletWorld::Resolve(m->getBody1(), point.m_index1);
      if (!p0 || !p1 || p0 == p1 || (!p0->owner && !p1->owner)) {
        continue;
      }
      bool trigger = p0->trigger || p1->trigger;
      // A solid contact counts once it is touching or the solver pushed on it (a fast body
      // is stopped just before it touches).
      float distance = point.getDistance();
      if (distance > 0 && (trigger || point.getAppliedImpulse() <= 0)) {
        continue;
      }
      bool swap = p0->serial > p1->serial;
      ColliderProxy* a = swap ? p1 : p0;
      ColliderProxy* b = swap ? p0 : p1;
      Key key{a->serial, b->serial};
      auto [at, added] = index.emplace(key, current.size());
      if (added) {
        current.push_back({key, {a->collider, a->serial}, {b->collider, b->serial}, trigger});
        Collision ca, cb;
        ca.relativeVelocity = VelocityOf(*b) - VelocityOf(*a);
        cb.relativeVelocity = -ca.relativeVelocity;
        forA.push_back(ca);
        forB.push_back(cb);
      }
      if (trigger) {
        continue;
      }
      // Bullet's normal points from body 1 toward body 0 and pushes body 0 along it.
      Vector3 normalTo0 = FromBt(point.m_normalWorldOnB);
      Vector3 normalToA = swap ? -normalTo0 : normalTo0;
      Vector3 where = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      Collision& ca = forA[at->second];
      Collision& cb = forB[at->second];
      ca.impulse += normalToA * point.getAppliedImpulse();
      cb.impulse -= normalToA * point.getAppliedImpulse();
      ca.contacts.push_back({where, normalToA, distance});
      cb.contacts.push_back({where, -normalToA, distance});
    }
  }

  reports_.clear();
  std::unordered_map<Key, size_t, KeyHash> before;
  for (size_t i = 0; i < pairs_.size(); ++i) {
    before.emplace(pairs_[i].key, i);
  }
  // A pair whose kind changed (a collider's trigger flag was switched) ends and begins anew.
  auto continues = [](const std::unordered_map<Key, size_t, KeyHash>& in,
                      const std::vector<Pair>& pairs, const Pair& pair) {
    auto found = in.find(pair.key);
    return found != in.end() && pairs[found->second].trigger == pair.trigger;
  };
  for (size_t i = 0; i < current.size(); ++i) {
    Phase phase = continues(before, pairs_, current[i]) ? Phase::STAY : Phase::ENTER;
    reports_.push_back({phase, current[i], std::move(forA[i]), std::move(forB[i])});
  }
  for (const Pair& old : pairs_) {
    if (!continues(index, current, old)) {
      reports_.push_back({Phase::EXIT, old, {}, {}});
    }
  }
  pairs_ = std::move(current);
}

void ContactTracker::Dispatch() {
  std::vector<Report> reports = std::move(reports_);
  reports_.clear();
  for (const Report& report : reports) {
    Deliver(report, true);
    Deliver(report, false);
  }
}

void ContactTracker::Forget(uint64_t serial) {
  std::erase_if(pairs_,
                [serial](const Pair& p) { return p.a.serial == serial || p.b.serial == serial; });
}

bool ContactTracker::Live(const Side& side) {
  Collider* c = side.collider.Get();
  return c && BulletWorld::SerialOf(*c) == side.serial && !c->Owner().IsDestroying();
}

void ContactTracker::Deliver(const Report& report, bool toA) {
  const Side& self = toA ? report.pair.a : report.pair.b;
  const Side& other = toA ? report.pair.b : report.pair.a;
  if (!Live(self) || !Live(other)) {
    return;
  }
  Collider* me = self.collider.Get();
  std::vector<Ref<Component>> receivers;
  for (const auto& c : me->Owner().Components()) {
    receivers.emplace_back(c.get());
  }
  RigidBody* body = me->AttachedRigidBody();
  if (body && &body->Owner() != &me->Owner()) {
    for (const auto& c : body->Owner().Components()) {
      receivers.emplace_back(c.get());
    }
  }
  for (const Ref<Component>& receiver : receivers) {
    // A hook may have turned either collider off, or destroyed the receiver.
    if (!Live(self) || !Live(other)) {
      return;
    }
    Component* c = receiver.Get();
    if (!c || c->IsDestroying()) {
      continue;
    }
    Collider& them = *other.collider.Get();
    if (report.pair.trigger) {
      switch (report.phase) {
        case Phase::ENTER:
          HookCaller::TriggerEnter(*c, them);
          break;
        case Phase::STAY:
          HookCaller::TriggerStay(*c, them);
          break;
        case Phase::EXIT:
          HookCaller::TriggerExit(*c, them);
          break;
      }
      continue;
    }
    Collision collision = toA ? report.forA : report.forB;
    collision.collider = &them;
    collision.rigidBody = them.AttachedRigidBody();
    collision.thisCollider = me;
    switch (report.phase) {
      case Phase::ENTER:
        HookCaller::CollisionEnter(*c, collision);
        break;
      case Phase::STAY:
        HookCaller::CollisionStay(*c, collision);
        break;
      case Phase::EXIT:
        HookCaller::CollisionExit(*c, collision);
        break;
    }
  }
}

}  // namespace engine::physics_internal
