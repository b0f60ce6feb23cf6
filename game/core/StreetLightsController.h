// The parent of the street lamps' heads: while its object is active (the sun binds that to its
// lights state) every lamp flare below it is on and fades against the camera; inactive, they are
// all off. Only lamp heads belong below it: poles and their colliders stay outside, or they would
// vanish by day.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace game {

class StreetLightsController final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(StreetLightsController)

  bool enableFaders = true;
  // The camera the flares fade against (its transform is the camera's own).
  engine::Ref<engine::Camera> activeCamera;

  // Every flare below (inactive ones included) is made active exactly when `enabled` and
  // `enableFaders`, and refreshed.
  void SetLightsEnabled(bool enabled);

  // `camera` while it exists and its object is active, else the first active camera; null when
  // there is none.
  static engine::Camera* LiveCamera(engine::Camera* camera);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnPhysicsStep() override;

 private:
  void FindCamera();
};

}  // namespace game
