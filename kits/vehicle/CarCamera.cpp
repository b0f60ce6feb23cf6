/*
 * Keeps a smoothed heading and a separate orbit offset, and builds the camera position from their
 * sum each late frame. Input methods only change the angles, the view or the snap flag; Follow()
 * does all the placing. A snap takes the car's heading at once and lasts for one late frame.
 */
#include "kits/vehicle/CarCamera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace kits {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

void CarCamera::SwitchView() {
  ++viewSwitchCount;
  // The counter is public, so a value set from outside may be out of range; it too falls back to
  // the first view.
  if (viewSwitchCount >= VIEW_COUNT || viewSwitchCount < 0) {
    viewSwitchCount = 0;
  }
  view_ = static_cast<CarCameraView>(viewSwitchCount);
  orbitYaw_ = orbitPitch_ = 0;
  snap_ = true;
}

void CarCamera::SetPlayerCar(CarController* car) {
  playerCar = car;
  orbitYaw_ = orbitPitch_ = 0;
  snap_ = true;
}

void CarCamera::Orbit(engine::Vector2 pixels) {
  // Wrapped to -180 up to 180: a yaw of 170 dragged 100 pixels at 0.3 becomes -160, not 200. The
  // return swing then starts from a small angle.
  orbitYaw_ = Mathf::Repeat(orbitYaw_ + pixels.x * orbitSpeed + 180.0f, 360.0f) - 180.0f;
  orbitPitch_ = Mathf::Clamp(orbitPitch_ - pixels.y * orbitSpeed, minOrbitPitch, maxOrbitPitch);
  sinceOrbit_ = 0;
}

engine::Transform& CarCamera::Pivot() {
  if (engine::SceneObject* pivot = pivot_.Get()) {
    return pivot->transform;
  }
  engine::Transform* found = OwnerTransform().Find("Pivot");
  if (!found) {
    engine::SceneObject& made = engine::CreateObject("Pivot", &OwnerTransform());
    made.transform.SetLocalPosition(Vector3::Zero());
    if (!Owner().GetComponentInChildren<engine::Camera>(true)) {
      made.AddComponent<engine::Camera>();
    }
    found = &made.transform;
  }
  pivot_ = &found->Owner();
  return *found;
}

void CarCamera::OnCreated() {
  Pivot();
}

void CarCamera::OnLateFrame() {
  Follow(engine::Time::DeltaTime(), snap_);
  snap_ = false;
}

void CarCamera::Follow(float dt, bool snap) {
  CarController* car = playerCar.Get();
  if (!car) {
    return;
  }
  const engine::Transform& target = car->OwnerTransform();
  Vector3 forward = target.Forward();
  float heading = std::atan2(forward.x, forward.z) * Mathf::RAD2DEG;
  // LerpAngle takes the short way round across 180 degrees. At damping 3 and a 0.02 s frame, 6% of
  // the gap is closed.
  yaw_ = snap ? heading : Mathf::LerpAngle(yaw_, heading, headingDamping * dt);
  sinceOrbit_ += dt;
  if (sinceOrbit_ > orbitReturnDelaySeconds) {
    orbitYaw_ = Mathf::MoveTowardsAngle(orbitYaw_, 0, orbitReturnSpeed * dt);
    orbitPitch_ = Mathf::MoveTowards(orbitPitch_, 0, orbitReturnSpeed * dt);
  }
  bool far = view_ == CarCameraView::FAR_CHASE;
  float distance = far ? farDistance : chaseDistance;
  float height = far ? farHeight : chaseHeight;
  Vector3 focus = target.Position() + Vector3::Up() * lookHeight;
  Quaternion around = Quaternion::Euler(orbitPitch_, yaw_ + orbitYaw_, 0);
  // The offset starts at the focus, so lookHeight is taken off: a chase height of 2 gives 1.2
  // above the focus, and 2 above the car's origin without orbit.
  Vector3 eye = focus + around * Vector3{0, height - lookHeight, -distance};
  // The rig moves before the pivot, its child; moving it afterwards would carry the camera off the
  // computed spot.
  OwnerTransform().SetPositionAndRotation(target.Position(), Quaternion::Euler(0, yaw_, 0));
  engine::Transform& pivot = Pivot();
  pivot.SetPosition(eye);
  pivot.LookAt(focus);
}

}  // namespace kits
