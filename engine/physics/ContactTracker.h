// Private to engine/physics: turns the contact manifolds Bullet leaves after a step into trigger
// and collision enter/stay/exit reports, and delivers them after the step. A pair is keyed by
// the two colliders' registration serials, so a collider that leaves the world (disabled,
// deactivated, destroyed) drops its pairs without an exit and a new registration enters anew.
// Buffers are kept from step to step: a resting pile reports every step without allocating.
// A report-only pair gets the impulse a plastic hit would have given: its closing speed along the
// contact normal times the pair's effective mass (a static side counts as immovable, a kinematic
// one by its set mass).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

class btDispatcher;

namespace engine {
class Collider;
}

namespace engine::physics_internal {

struct ColliderProxy;

class ContactTracker {
 public:
  // Reads the manifolds of the step that just ran and queues the reports.
  void Collect(btDispatcher& dispatcher);
  // Delivers the queued reports; hooks may enable, disable or destroy colliders meanwhile.
  void Dispatch();
  // Forgets every pair of the collider with this serial, reporting nothing.
  void Forget(uint64_t serial);

 private:
  enum class Phase { ENTER, STAY, EXIT };  // indexes the hook tables
  struct Side {
    Ref<Collider> collider;
    uint64_t serial = 0;  // 0 once forgotten
  };
  struct Key {
    uint64_t low = 0, high = 0;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return k.low * 0x9E3779B97F4A7C15ull ^ k.high; }
  };
  struct Pair {
    Key key;
    Side a, b;  // a has the lower serial
    bool trigger = false;
  };
  // What one pair did during the step, seen from side a.
  struct Touch {
    Vector3 impulse;
    Vector3 relativeVelocity;  // b's minus a's
    // A report-only pair: the solver pushed nothing, the impulse is worked out from these.
    bool reportOnly = false;
    float effectiveMass = 0;
    Vector3 normalSum;  // toward a
    size_t firstPoint = 0, pointCount = 0;
    Phase phase = Phase::ENTER;
  };
  struct Point {
    size_t touch;
    ContactPoint contact;  // normal toward a
  };

  void Deliver(Phase phase, const Pair& pair, const Touch* touch, bool toA);
  static bool Live(const Side& side);

  std::vector<Pair> pairs_;  // touching after the last step; parallel to touches_
  std::vector<Touch> touches_;
  std::vector<Point> points_;
  std::vector<Pair> exits_;
  std::unordered_map<Key, size_t, KeyHash> index_;  // key -> place in pairs_
  std::vector<Pair> scratchPairs_;
  std::unordered_map<Key, size_t, KeyHash> scratchIndex_;
  Collision collision_;
};

}  // namespace engine::physics_internal
