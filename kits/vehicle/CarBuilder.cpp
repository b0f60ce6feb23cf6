/*
 * Builds the car from the root down: body, shell collider, wheels, then the controller that refers
 * to them. Parts are added without looking for existing ones, so the root should not already have
 * them. The root is not moved; the caller places it, with MountHeight() giving the height.
 */
#include "kits/vehicle/CarBuilder.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

namespace kits {

using engine::Vector3;

float CarRig::MountHeight() const {
  // Uses the default spring's target, as BuildCar sets no spring on its wheels. A target of 0.5
  // would give 0.34 + 0.2 x 0.5 = 0.44 m.
  SuspensionSpring spring;
  return wheelRadius + suspensionDistance * (1.0f - spring.targetPosition);
}

CarController& BuildCar(engine::SceneObject& root, const CarRig& rig) {
  engine::Engine& engine = engine::Engine::Current();
  auto& body = root.AddComponent<engine::RigidBody>();
  body.SetMass(rig.mass);
  body.SetCenterOfMass(rig.centerOfMass);
  body.SetAngularDrag(0.1f);

  engine::SceneObject& shell = engine.CreateObject("Body", &root.transform);
  shell.transform.SetLocalPosition(Vector3::Zero());
  shell.SetLayer(root.Layer());
  auto& box = shell.AddComponent<engine::BoxCollider>();
  box.SetCenter(rig.bodyCenter);
  box.SetSize(rig.bodySize);

  struct Corner {
    const char* name;
    float x, z;
  };
  // Signs for x and z, in the order the wheel slots are filled below. With the default rig, FL
  // lands at x -0.8, z 1.3.
  const Corner corners[] = {{"FL", -1, 1}, {"FR", 1, 1}, {"RL", -1, -1}, {"RR", 1, -1}};
  WheelCollider* wheels[4] = {};
  engine::SceneObject* models[4] = {};
  for (int i = 0; i < 4; ++i) {
    Vector3 mount{corners[i].x * rig.track * 0.5f, 0, corners[i].z * rig.wheelBase * 0.5f};
    engine::SceneObject& w = engine.CreateObject(corners[i].name, &root.transform);
    w.transform.SetLocalPosition(mount);
    w.SetLayer(root.Layer());
    auto& wheel = w.AddComponent<WheelCollider>();
    wheel.radius = rig.wheelRadius;
    wheel.suspensionDistance = rig.suspensionDistance;
    wheels[i] = &wheel;
    // Models are siblings of the wheels, which lets the controller place them in the shared
    // parent's frame. Without them the slots stay null and the controller skips them.
    if (rig.wheelModels) {
      models[i] = &engine.CreateObject(std::string(corners[i].name) + " Model", &root.transform);
    }
  }
  auto& car = root.AddComponent<CarController>();
  car.frontLeftWheel = wheels[0];
  car.frontRightWheel = wheels[1];
  car.rearLeftWheel = wheels[2];
  car.rearRightWheel = wheels[3];
  car.frontLeftWheelModel = models[0];
  car.frontRightWheelModel = models[1];
  car.rearLeftWheelModel = models[2];
  car.rearRightWheelModel = models[3];
  return car;
}

}  // namespace kits
