// A volume that opens its gates while something of `mask` is inside: the first such collider
// to enter opens every listed transform that is closed, and the last one to leave (or to be
// switched off or destroyed inside) closes every listed transform that is open. Colliders of
// other layers are ignored.
#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "game/core/ColliderTrigger.h"
#include "game/interaction/InteractiveTransform.h"

namespace game {

class InteractiveTransformOpener final : public ColliderTrigger {
 public:
  CITYDRIVE_COMPONENT(InteractiveTransformOpener)

  std::vector<engine::Ref<InteractiveTransform>> transforms;
  engine::LayerMask mask;

  InteractiveTransformOpener() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("transforms", &InteractiveTransformOpener::transforms);
    v("mask", &InteractiveTransformOpener::mask);
  }
  CITYDRIVE_COPY_BY_FIELDS(InteractiveTransformOpener, ColliderTrigger)

  // The masked colliders inside now.
  int InsideCount() const { return static_cast<int>(inside_.size()); }

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnPhysicsStep() override;
  void OnDisabled() override;

 private:
  void InteractWhere(bool opened);
  // Forgets colliders that left the world without an exit; closes when none is left.
  void DropGone();

  std::vector<engine::Ref<engine::Collider>> inside_;
};

}  // namespace game
