// The walking player's scanner: three times a second (the first pass at once) it shows the
// thumbs whose trigger lies within `radius` on `interactiveLayer` and hides the ones that left,
// and notes a car within half the radius on `carLayer` as the near car (the last one the physics
// query returns). Disabling it hides every shown thumb. The interact key taps the control of the
// nearest shown thumb, when that control is visible and interactable.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "game/interaction/CarBehaviour.h"
#include "game/interaction/EnterExitCar.h"
#include "game/interaction/InteractiveThumb.h"

namespace game {

class PlayerBehaviour final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(PlayerBehaviour)

  static constexpr float UPDATE_TIME = 0.3333f;

  float radius = 0;
  engine::LayerMask interactiveLayer{~engine::LayerMask::Of(0).bits};
  engine::LayerMask carLayer = engine::LayerMask::Nothing();
  // The shown thumbs, by the collider that found them, in the order they were shown.
  std::vector<std::pair<engine::Ref<engine::Collider>, engine::Ref<InteractiveThumb>>>
      interactiveThumbs;
  engine::Ref<EnterExitCar> CarNear;
  engine::Ref<CarBehaviour> CarBehaviourNear;

  PlayerBehaviour() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("radius", &PlayerBehaviour::radius);
    v("interactiveLayer", &PlayerBehaviour::interactiveLayer);
    v("carLayer", &PlayerBehaviour::carLayer);
  }
  CITYDRIVE_COPY_BY_FIELDS(PlayerBehaviour, Component)

  // One scan now (the routine does one every UPDATE_TIME seconds).
  void Scan();
  // Taps the control of the nearest shown thumb that can take a tap; false when none can.
  bool InteractWithNearestThumb();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  engine::Routine Scanning();
};

}  // namespace game
