// The seat of one drivable car. Enter hides the walking character and hands the controls, the
// car camera and the on-screen dashboard to the car; Exit puts the walker back upright at the
// get-out point and takes them away. Free (opened) -> occupied by Enter, back by Exit; Enter on
// an occupied car and Exit on a free one do nothing. An empty car never responds to input.
// Without a camera holder in the scene, Enter hides the walker but gives neither camera nor
// control.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/DashboardInput.h"

namespace game {

class EnterExitCar final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(EnterExitCar)

  static constexpr const char* GET_OUT_POSITION_NAME = "Get Out Position";
  // Where a missing get-out point is made: 1.5 units to the car's left.
  static constexpr engine::Vector3 DEFAULT_GET_OUT_POSITION{-1.5f, 0, 0};

  // Found on this object when created.
  engine::Ref<kits::CarController> carController;
  // The object of the camera the scene's CameraHolder holds; null without a holder.
  engine::Ref<engine::SceneObject> carCamera;
  // The walking character carried; set on entering.
  engine::Ref<engine::SceneObject> player;
  engine::Ref<kits::DashboardInput> dashboard;
  // The get-out point's object; made when missing. It should face along the car: the walker
  // takes its heading.
  engine::Ref<engine::SceneObject> getOutPosition;
  bool isPlayerIn = false;
  // The seat is free.
  bool opened = true;

  void Enter(engine::SceneObject* walker);
  void Exit();

 protected:
  void OnCreated() override;
  void OnPhysicsStep() override;

 private:
  // The camera and the dashboard may be off when a car is created (the dashboard is switched
  // off by the last exit), so searches include inactive objects and are repeated on entering.
  void FindSceneParts();
  void GetIn();
  void GetOut();
};

}  // namespace game
