// The camera rig that follows the player's car. The rig sits on the car and turns after its
// heading; the pivot child (holding the Camera) looks at the car from behind and above, at
// the distance and height of the current view. Drags orbit the view around the car; some
// seconds after the last drag it swings back behind. SwitchView advances the view counter;
// past the last view it starts again at the chase view.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandlers.h"
#include "kits/vehicle/CarController.h"

namespace kits {

enum class CarCameraView { CHASE = 0, FAR_CHASE = 1 };

class CarCamera final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CarCamera)

  static constexpr int VIEW_COUNT = 2;

  engine::Ref<CarController> playerCar;
  // Chase and far-chase distance behind and height above the car, metres.
  float chaseDistance = 6;
  float chaseHeight = 2;
  float farDistance = 10;
  float farHeight = 3.5f;
  float lookHeight = 0.8f;  // the point looked at, above the car's origin
  // How fast the rig swings after the car's heading, in shares per second.
  float headingDamping = 3;
  // Degrees per dragged pixel; the pitch stays within its limits.
  float orbitSpeed = 0.3f;
  float minOrbitPitch = -10;
  float maxOrbitPitch = 60;
  float orbitReturnDelaySeconds = 2;
  float orbitReturnSpeed = 90;  // degrees per second
  int viewSwitchCount = 0;

  // Advances the view counter and takes that view; past the last it wraps to CHASE.
  void SwitchView();
  CarCameraView View() const { return view_; }
  // Follows `car` from now on, placed at once behind it.
  void SetPlayerCar(CarController* car);
  // Orbit input: a drag's movement in pixels.
  void Orbit(engine::Vector2 pixels);
  void OnDrag(const engine::PointerEventData& data) { Orbit(data.delta); }
  engine::Vector2 OrbitAngles() const { return {orbitYaw_, orbitPitch_}; }
  // The child that holds the camera; made with a Camera when the rig has none.
  engine::Transform& Pivot();

 protected:
  void OnCreated() override;
  void OnLateFrame() override;

 private:
  void Follow(float dt, bool snap);

  CarCameraView view_ = CarCameraView::CHASE;
  engine::Ref<engine::SceneObject> pivot_;
  float yaw_ = 0;
  float orbitYaw_ = 0;
  float orbitPitch_ = 0;
  float sinceOrbit_ = 0;
  bool snap_ = true;
};

}  // namespace kits
