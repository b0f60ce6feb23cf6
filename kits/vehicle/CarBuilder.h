// Assembles a drivable car on a scene object from a few measurements: a rigid body, a box body
// collider, four wheel colliders at the corners (children "FL", "FR", "RL", "RR"), their model
// objects and the car controller. The object's origin is the centre of the wheel mounts; set it
// mountHeight above the ground to place the car at rest. Content and tests build cars with it
// and change any part afterwards.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "kits/vehicle/CarController.h"

namespace kits {

struct CarRig {
  float mass = 1350;
  engine::Vector3 bodySize{1.8f, 0.6f, 4.2f};
  engine::Vector3 bodyCenter{0, 0.1f, 0};
  // Below the mounts: a low centre keeps the car on its wheels in hard turns.
  engine::Vector3 centerOfMass{0, -0.15f, 0};
  float wheelBase = 2.6f;  // front to rear mounts
  float track = 1.6f;      // left to right mounts
  float wheelRadius = 0.34f;
  float suspensionDistance = 0.2f;
  bool wheelModels = true;

  // Height of the mounts above flat ground with the body resting at the target position.
  float MountHeight() const;
};

CarController& BuildCar(engine::SceneObject& root, const CarRig& rig = {});

}  // namespace kits
