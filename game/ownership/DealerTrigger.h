// The volume of a dealer place: a collider on `mask` (the walker's layer) stepping in shows the
// place's dialog, stepping out hides it. The place is the DealerSpawnPlace among its parents,
// found when enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

namespace game {

class DealerSpawnPlace;

class DealerTrigger final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(DealerTrigger)

  engine::LayerMask mask = engine::LayerMask::Nothing();
  engine::Ref<DealerSpawnPlace> dealerPlace;

  DealerTrigger() = default;
  template <class V>
  static void Fields(V&& v) {
    v("mask", &DealerTrigger::mask);
  }
  CITYDRIVE_COPY_BY_FIELDS(DealerTrigger, Component)

 protected:
  void OnEnabled() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  bool Counts(const engine::Collider& other) const;
};

}  // namespace game
