// Tells whether a start place is free: the colliders on `mask`'s layers inside its volume are
// kept as a set. The platform reports no exit for a collider destroyed or switched off inside,
// and a second enter when it comes back on, so each collider is kept once and the set is pruned
// of dead, disabled and inactive ones whenever it is read. A mask-layer collider staying inside
// is added too (one that was there before the volume existed counts); other layers never count.
#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/core/ColliderTrigger.h"

namespace game {

class NetworkTrigger final : public ColliderTrigger {
 public:
  CITYDRIVE_COMPONENT(NetworkTrigger)

  engine::LayerMask mask;
  std::vector<engine::Ref<engine::Collider>> collisions;

  NetworkTrigger() = default;
  template <class V>
  static void Fields(V&& v) {
    v("mask", &NetworkTrigger::mask);
  }
  CITYDRIVE_COPY_BY_FIELDS(NetworkTrigger, ColliderTrigger)

  // True when no live collider of the mask's layers is inside.
  bool Free();

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Add(engine::Collider& other);
  void Prune();
};

}  // namespace game
