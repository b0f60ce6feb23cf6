// The pedestrian population: a pooled pedestrian on each spawn spot that comes near the camera.
// The spots are the places of `points`, each given a small trigger sphere when created.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/Points.h"
#include "game/population/BaseCityLifeController.h"

namespace game {

class CivilianController final : public BaseCityLifeController {
 public:
  CITYDRIVE_COMPONENT(CivilianController)

  static constexpr float SPOT_RADIUS = 0.1f;

  CivilianController() = default;
  template <class V>
  static void Fields(V&& v) {
    BaseCityLifeController::Fields(v);
    v("points", &CivilianController::points);
  }
  CITYDRIVE_COPY_BY_FIELDS(CivilianController, BaseCityLifeController)

  engine::Ref<Points> points;

 protected:
  void OnCreated() override;
  void OnEntityCreated(engine::SceneObject&, engine::Collider&) override {}
  void OnDestroyEntity(engine::SceneObject&, engine::Collider&) override {}
};

}  // namespace game
