// The traffic population: a car on each road point that comes near the camera, aimed at the
// point's successor with a fresh top speed.
#pragma once

#include "game/population/BaseCityLifeController.h"

namespace game {

class TrafficController final : public BaseCityLifeController {
 public:
  CITYDRIVE_COMPONENT(TrafficController)

  TrafficController() = default;
  template <class V>
  static void Fields(V&& v) {
    BaseCityLifeController::Fields(v);
  }
  CITYDRIVE_COPY_BY_FIELDS(TrafficController, BaseCityLifeController)

 protected:
  void OnEntityCreated(engine::SceneObject& entity, engine::Collider& spot) override;
  void OnDestroyEntity(engine::SceneObject&, engine::Collider&) override {}
};

}  // namespace game
