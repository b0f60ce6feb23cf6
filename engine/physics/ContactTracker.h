// Private to engine/physics: turns the contact manifolds Bullet leaves after a step into trigger
// and collision enter/stay/exit reports, and delivers them after the step. A pair is keyed by
// the two colliders' registration serials, so a collider that leaves the world (disabled,
// deactivated, destroyed) drops its pairs without an exit and a new registration enters anew.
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
  int PairCount() const { return static_cast<int>(pairs_.size()); }

 private:
  enum class Phase { ENTER, STAY, EXIT };
  struct Side {
    Ref<Collider> collider;
    uint64_t serial = 0;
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
    Side a, b;
    bool trigger = false;
  };
  struct Report {
    Phase phase;
    Pair pair;
    Collision forA, forB;
  };

  void Deliver(const Report& report, bool toA);
  static bool Live(const Side& side);

  std::vector<Pair> pairs_;  // overlapping after the last step, in the order they began
  std::vector<Report> reports_;
};

}  // namespace engine::physics_internal
