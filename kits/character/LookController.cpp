/*
 * Yaw goes into the character's own transform and pitch into the view child's, so the body turns
 * but does not tilt. Aim() sums input into pending_, and OnFrame spends that sum once and clears
 * it. ViewTransform() is asked again each frame, so a view that has gone is found or made anew.
 */
#include "kits/character/LookController.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

namespace kits {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

float sensitivity = 1;

}  // namespace

float LookController::Sensitivity() {
  return sensitivity;
}

void LookController::SetSensitivity(float value) {
  sensitivity = value;
}

void LookController::Aim(engine::Vector2 input) {
  pending_ = pending_ + input;
}

engine::Transform& LookController::ViewTransform() {
  if (engine::SceneObject* view = view_.Get()) {
    return view->transform;
  }
  engine::Camera* camera = Owner().GetComponentInChildren<engine::Camera>(true);
  // A camera on the character's own object is passed over: setting its local rotation would
  // overwrite the yaw.
  if (camera && &camera->Owner() != &Owner()) {
    view_ = &camera->Owner();
    return camera->OwnerTransform();
  }
  engine::SceneObject& made = engine::CreateObject("View", &OwnerTransform());
  made.transform.SetLocalPosition({0, eyeHeight, 0});
  made.AddComponent<engine::Camera>();
  view_ = &made;
  return made.transform;
}

void LookController::OnCreated() {
  ViewTransform();
}

void LookController::OnFrame() {
  engine::Vector2 stick = engine::InputSystem::Current().GetDirection("look");
  // Aim is an amount, the stick a rate, so only the stick is scaled by frame time. At sensitivity
  // 1, 3 units of aim turn 6 degrees.
  engine::Vector2 aim = pending_ * (DEGREES_PER_AIM * sensitivity) +
                        stick * (stickDegreesPerSecond * sensitivity * engine::Time::DeltaTime());
  pending_ = {};
  if (aim.x != 0) {
    OwnerTransform().Rotate(Vector3::Up(), aim.x, engine::Space::WORLD);
  }
  pitch_ = Mathf::Clamp(pitch_ + aim.y, minimumPitch, maximumPitch);
  // A left-handed turn about +X tips the forward down, so looking up is a negative angle.
  ViewTransform().SetLocalRotation(Quaternion::AngleAxis(-pitch_, Vector3::Right()));
}

}  // namespace kits
