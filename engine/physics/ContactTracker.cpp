#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"

namespace engine::physics_internal {
namespace {

// By phase: enter, stay, exit.
constexpr void (*TRIGGER_HOOKS[])(Component&, Collider&) = {
    &HookCaller::TriggerEnter, &HookCaller::TriggerStay, &HookCaller::TriggerExit};
constexpr void (*COLLISION_HOOKS[])(Component&, const Collision&) = {
    &HookCaller::CollisionEnter, &HookCaller::CollisionStay, &HookCaller::CollisionExit};

Vector3 VelocityOf(const ColliderProxy& p) {
  return p.owner ? p.owner->preStepVelocity : Vector3::Zero();
}

// 0 for static geometry, which nothing moves.
float InverseMassOf(const ColliderProxy& p) {
  float mass = p.owner ? p.owner->component->Mass() : 0;
  return mass > 0 ? 1 / mass : 0;
}

float EffectiveMass(const ColliderProxy& a, const ColliderProxy& b) {
  float inverse = InverseMassOf(a) + InverseMassOf(b);
  return inverse > 0 ? 1 / inverse : 0;
}

}  // namespace

void ContactTracker::Collect(btDispatcher& dispatcher) {
  std::vector<Pair>& current = scratchPairs_;
  std::unordered_map<Key, size_t, KeyHash>& index = scratchIndex_;
  current.clear();
  index.clear();
  touches_.clear();
  points_.clear();
  exits_.clear();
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
        Pair pair;
        pair.key = key;
        pair.trigger = trigger;
        auto before = index_.find(key);
        if (before != index_.end() && pairs_[before->second].a.serial != 0 &&
            pairs_[before->second].trigger == trigger) {
          Pair& old = pairs_[before->second];
          pair.a = std::move(old.a);
          pair.b = std::move(old.b);
          old.a.serial = 0;  // carried over: a stay, not an exit (b keeps its serial)
        } else {
          pair.a = {a->collider, a->serial};
          pair.b = {b->collider, b->serial};
        }
        current.push_back(std::move(pair));
        Touch touch;
        touch.relativeVelocity = VelocityOf(*b) - VelocityOf(*a);
        touch.reportOnly = !trigger && !BulletWorld::Responds(m->getBody0(), m->getBody1());
        touch.effectiveMass = touch.reportOnly ? EffectiveMass(*a, *b) : 0;
        touches_.push_back(touch);
      }
      if (trigger) {
        continue;
      }
      // Bullet's normal points from body 1 toward body 0 and pushes body 0 along it.
      Vector3 normalTo0 = FromBt(point.m_normalWorldOnB);
      Vector3 normalToA = swap ? -normalTo0 : normalTo0;
      Vector3 where = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      touches_[at->second].impulse += normalToA * point.getAppliedImpulse();
      touches_[at->second].normalSum += normalToA;
      points_.push_back({at->second, {where, normalToA, distance}});
    }
  }
  for (Touch& t : touches_) {
    if (t.reportOnly && t.normalSum.SqrLength() > 0) {
      Vector3 normal = t.normalSum.Normalized();
      float closing = std::max(0.0f, Vector3::Dot(t.relativeVelocity, normal));
      t.impulse = normal * (closing * t.effectiveMass);
    }
  }
  // Pairs not carried over ended this step; carried ones left a zero serial behind.
  for (Pair& old : pairs_) {
    if (old.a.serial != 0 && old.b.serial != 0) {
      exits_.push_back(std::move(old));
    }
  }
  for (size_t i = 0; i < current.size(); ++i) {
    auto before = index_.find(current[i].key);
    bool continued = before != index_.end() && pairs_[before->second].a.serial == 0 &&
                     pairs_[before->second].b.serial != 0;
    touches_[i].phase = continued ? Phase::STAY : Phase::ENTER;
  }
  // Each pair's points side by side, in the order they were found.
  std::stable_sort(points_.begin(), points_.end(),
                   [](const Point& x, const Point& y) { return x.touch < y.touch; });
  for (size_t i = 0; i < points_.size(); ++i) {
    Touch& t = touches_[points_[i].touch];
    if (t.pointCount++ == 0) {
      t.firstPoint = i;
    }
  }
  pairs_.swap(current);
  index_.swap(index);
}

void ContactTracker::Dispatch() {
  // Hooks may forget pairs (zeroing serials) but never add or remove entries meanwhile.
  for (size_t i = 0; i < pairs_.size(); ++i) {
    Deliver(touches_[i].phase, pairs_[i], &touches_[i], true);
    Deliver(touches_[i].phase, pairs_[i], &touches_[i], false);
  }
  for (const Pair& exit : exits_) {
    Deliver(Phase::EXIT, exit, nullptr, true);
    Deliver(Phase::EXIT, exit, nullptr, false);
  }
  exits_.clear();
}

void ContactTracker::Forget(uint64_t serial) {
  for (Pair& p : pairs_) {
    if (p.a.serial == serial || p.b.serial == serial) {
      p.a.serial = p.b.serial = 0;
    }
  }
  for (Pair& p : exits_) {
    if (p.a.serial == serial || p.b.serial == serial) {
      p.a.serial = p.b.serial = 0;
    }
  }
}

bool ContactTracker::Live(const Side& side) {
  Collider* c = side.collider.Get();
  return c && side.serial != 0 && BulletWorld::SerialOf(*c) == side.serial &&
         !c->Owner().IsDestroying();
}

void ContactTracker::Deliver(Phase phase, const Pair& pair, const Touch* touch, bool toA) {
  const Side& self = toA ? pair.a : pair.b;
  const Side& other = toA ? pair.b : pair.a;
  if (!Live(self) || !Live(other)) {
    return;
  }
  if (!pair.trigger) {
    Collision& c = collision_;
    c.contacts.clear();
    c.impulse = c.relativeVelocity = Vector3::Zero();
    if (touch) {
      float sign = toA ? 1.0f : -1.0f;
      c.impulse = touch->impulse * sign;
      c.relativeVelocity = touch->relativeVelocity * sign;
      for (size_t i = 0; i < touch->pointCount; ++i) {
        ContactPoint p = points_[touch->firstPoint + i].contact;
        p.normal = p.normal * sign;
        c.contacts.push_back(p);
      }
    }
  }
  // The receivers are the components of the collider's object, then of its body's object. The
  // lists are walked by index up to their length now: hooks may add components, and destruction
  // waits for the end of the frame.
  for (int round = 0; round < 2; ++round) {
    Collider* me = self.collider.Get();
    const SceneObject* object = &me->Owner();
    if (round == 1) {
      RigidBody* body = me->AttachedRigidBody();
      if (!body || &body->Owner() == object) {
        return;
      }
      object = &body->Owner();
    }
    const size_t count = object->Components().size();
    for (size_t i = 0; i < count; ++i) {
      // A hook may have turned either collider off.
      if (!Live(self) || !Live(other)) {
        return;
      }
      Component* receiver = object->Components()[i].get();
      if (receiver->IsDestroying()) {
        continue;
      }
      Collider& them = *other.collider.Get();
      const size_t kind = static_cast<size_t>(phase);
      if (pair.trigger) {
        TRIGGER_HOOKS[kind](*receiver, them);
        continue;
      }
      collision_.collider = &them;
      collision_.rigidBody = them.AttachedRigidBody();
      collision_.thisCollider = self.collider.Get();
      COLLISION_HOOKS[kind](*receiver, collision_);
    }
  }
}

}  // namespace engine::physics_internal
