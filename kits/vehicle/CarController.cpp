/*
 * Turns gas, brake, steer and handbrake values into wheel torques and stabilising forces on a
 * car's rigid body. Frames and physics steps share the work: a frame refreshes the inputs and
 * applies repairs, a physics step measures speed, settles the direction, updates the gearbox, then
 * sets the wheels and adds the anti-roll forces. That order matters, since each stage reads what
 * the one before stored. Wheel models are moved late in the frame, from the colliders' poses.
 */
#include "kits/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "kits/vehicle/DashboardInput.h"
#include "kits/vehicle/DriverControls.h"
#include "kits/vehicle/EnabledCars.h"
#include "kits/vehicle/VehicleSettings.h"

namespace kits {

using engine::Mathf;
using engine::RigidBody;
using engine::Vector3;

namespace {

constexpr float MS_TO_KMH = 3.6f;
// How fast the shown engine speed follows the gearbox, in shares per second.
constexpr float RPM_RESPONSE = 8.0f;

}  // namespace

// The mode is stored before the event is raised, so a listener that asks the car for its mode gets
// the new one.
void CarController::SetIndicatorMode(IndicatorMode mode) {
  indicatorMode_ = mode;
  onIndicatorChanged.Invoke(mode);
}

void CarController::StartEngine(bool instant) {
  // Set even when the call changes nothing further, so OnStart leaves the engine to whoever
  // commanded it first.
  engineCommanded_ = true;
  // A second ordinary start does not restart the wait, while an instant one cuts a running starter
  // short.
  if (engineRunning_ || (engineStarting_ && !instant)) {
    return;
  }
  StopRoutine(starter_);
  // An inactive car skips the starter wait and has its engine running at once.
  if (instant || !IsActiveAndEnabled()) {
    engineStarting_ = false;
    engineRunning_ = true;
    return;
  }
  engineStarting_ = true;
  starter_ = StartRoutine(Starter());
}

engine::Routine CarController::Starter() {
  co_await engine::WaitSeconds{STARTER_SECONDS};
  engineStarting_ = false;
  engineRunning_ = true;
}

void CarController::KillEngine() {
  engineCommanded_ = true;
  // Without this a starter still waiting would set the engine running again after the kill.
  StopRoutine(starter_);
  engineStarting_ = false;
  engineRunning_ = false;
}

// OnCreated calls this once; code that later changes the torque, top speed or gear count must call
// it again for the gearbox to notice.
void CarController::RecomputeTorqueCurve() {
  gearbox_.Configure(engineTorque, maxSpeedKmh, gearCount);
}

void CarController::UpdateDamage() {
  if (!repairNow) {
    return;
  }
  // Cleared so that one request repairs once and later hits count again.
  repairNow = false;
  damage = 0;
  repaired = true;
}

RigidBody* CarController::Rigid() const {
  return Owner().GetComponent<RigidBody>();
}

std::array<WheelCollider*, 4> CarController::Wheels() const {
  // DriveWheels and AntiRoll rely on this order: indices 0 and 1 are the front axle, and left
  // comes before right.
  return {frontLeftWheel.Get(), frontRightWheel.Get(), rearLeftWheel.Get(), rearRightWheel.Get()};
}

bool CarController::FindWheels() {
  if (frontLeftWheel && frontRightWheel && rearLeftWheel && rearRightWheel) {
    return true;
  }
  std::vector<WheelCollider*> found = Owner().GetComponentsInChildren<WheelCollider>();
  // With fewer than four colliders no reference is filled, not even those that could be matched.
  if (found.size() < 4) {
    return false;
  }
  auto local = [this](WheelCollider* w) {
    // Measured in the car's own frame, so the result does not depend on where the car stands or
    // faces.
    return OwnerTransform().InverseTransformPoint(w->OwnerTransform().Position());
  };
  // Front pair: the two with the largest local z; in each pair, left is the smaller x.
  std::sort(found.begin(), found.end(),
            [&](WheelCollider* a, WheelCollider* b) { return local(a).z > local(b).z; });
  auto byX = [&](WheelCollider* a, WheelCollider* b) { return local(a).x < local(b).x; };
  std::sort(found.begin(), found.begin() + 2, byX);
  // With more than four wheels the last two in z order form the rear pair and those between are
  // left out: of six, indices 4 and 5 are taken.
  std::sort(found.end() - 2, found.end(), byX);
  WheelCollider* rearLeft = found[found.size() - 2];
  WheelCollider* rearRight = found[found.size() - 1];
  if (!frontLeftWheel) {
    frontLeftWheel = found[0];
  }
  if (!frontRightWheel) {
    frontRightWheel = found[1];
  }
  if (!rearLeftWheel) {
    rearLeftWheel = rearLeft;
  }
  if (!rearRightWheel) {
    rearRightWheel = rearRight;
  }
  return true;
}

void CarController::SetDashboard(DashboardInput* dashboard) {
  dashboard_ = dashboard;
}

DashboardInput* CarController::Dashboard() const {
  return dashboard_.Get();
}

void CarController::OnCreated() {
  RecomputeTorqueCurve();
  FindWheels();
}

void CarController::OnEnabled() {
  EnabledCars::Current().Add(*this);
}

void CarController::OnDisabled() {
  EnabledCars::Remove(*this);
}

void CarController::OnStart() {
  // Second try after OnCreated, whose result is ignored; only a failure here is worth a warning.
  if (!FindWheels()) {
    engine::Log::Warning("CarController on '" + Owner().Name() +
                         "': fewer than 4 wheel colliders among its children; it drives the "
                         "ones it has");
  }
  if (runEngineAtStart && !engineCommanded_) {
    StartEngine(true);
  }
}

void CarController::OnFrame() {
  indicatorTimer += engine::Time::DeltaTime();
  if (canControl && !aiControlled) {
    ReadPlayerControls();
  }
  UpdateDamage();
}

void CarController::ReadPlayerControls() {
  // Replaces the whole set of inputs, so values written by code last only until the next frame
  // while the player drives.
  inputs = DriverControls::Read(Dashboard(), playerSteer_, engine::Time::DeltaTime());
}

void CarController::OnLateFrame() {
  PlaceWheelModels();
}

void CarController::PlaceWheelModels() {
  const engine::Ref<WheelCollider>* wheels[] = {&frontLeftWheel, &frontRightWheel, &rearLeftWheel,
                                                &rearRightWheel};
  engine::Ref<engine::SceneObject>* models[] = {&frontLeftWheelModel, &frontRightWheelModel,
                                                &rearLeftWheelModel, &rearRightWheelModel};
  for (int i = 0; i < 4; ++i) {
    WheelCollider* wheel = wheels[i]->Get();
    engine::SceneObject* model = models[i]->Get();
    if (!wheel || !model) {
      continue;
    }
    Vector3 position;
    engine::Quaternion rotation;
    engine::Transform& placed = model->transform;
    // Models beside their wheel (the usual layout) are placed in the shared parent's frame,
    // which saves walking up to the world and back.
    if (placed.Parent() == wheel->OwnerTransform().Parent()) {
      wheel->GetLocalPose(position, rotation);
      placed.SetLocalPosition(position);
      placed.SetLocalRotation(rotation);
    } else {
      wheel->GetWorldPose(position, rotation);
      placed.SetPositionAndRotation(position, rotation);
    }
  }
}

void CarController::OnPhysicsStep() {
  RigidBody* body = Rigid();
  if (!body) {
    return;
  }
  float dt = engine::Time::FixedDeltaTime();
  Vector3 velocity = body->Velocity();
  speedKmh_ = velocity.Length() * MS_TO_KMH;
  forwardSpeedKmh_ = Vector3::Dot(velocity, OwnerTransform().Forward()) * MS_TO_KMH;
  if (canControl && !aiControlled && VehicleSettings::Current().automaticReverse) {
    AutomaticReverse();
  }
  // The gearbox is given zero speed in reverse and also when a car in forward direction rolls
  // back.
  gearbox_.Update(direction > 0 ? std::max(0.0f, forwardSpeedKmh_) : 0.0f, dt);
  DriveWheels(dt);
  AntiRoll(*body);
}

// Holding the brake to a stop therefore goes on into reverse, and the gas brings the car back to
// forward. The gap between 0.5 and 0.1 keeps the direction unchanged while both pedals are
// pressed.
void CarController::AutomaticReverse() {
  if (speedKmh_ > REVERSE_SWITCH_SPEED_KMH) {
    return;
  }
  if (direction > 0 && inputs.brake > 0.5f && inputs.gas < 0.1f) {
    direction = -1;
  } else if (direction < 0 && inputs.gas > 0.5f && inputs.brake < 0.1f) {
    direction = 1;
  }
}

void CarController::DriveWheels(float dt) {
  float gas = Mathf::Clamp01(inputs.gas);
  float brake = Mathf::Clamp01(inputs.brake);
  float handbrake = Mathf::Clamp01(inputs.handbrake);
  bool reverse = direction < 0;
  // In reverse the pedals swap: brake drives backwards, gas stops.
  float throttle = reverse ? brake : gas;
  float pedalBrake = reverse ? gas : brake;
  // Steering and handbrake inputs still apply in this state; only gas and brake are overridden.
  if (!canControl) {
    throttle = 0;
    pedalBrake = 1;
  }
  float torque = 0;
  if (engineRunning_ && throttle > 0) {
    if (reverse) {
      float fadeWidth = std::max(maxReverseSpeedKmh * Gearbox::TOP_SPEED_FADE_SHARE, 1e-3f);
      // Forward speed is negative here, so the sum is what remains to the reverse limit: at -40 of
      // 40 km/h it is 0 and the drive is gone. The minimum width avoids dividing by zero when the
      // limit is 0.
      float fade = Mathf::Clamp01((maxReverseSpeedKmh + forwardSpeedKmh_) / fadeWidth);
      torque = -gearbox_.WheelTorque(0, forwardSpeedKmh_) * fade;
    } else {
      torque = gearbox_.DeliveredTorque(std::max(0.0f, forwardSpeedKmh_));
    }
    torque *= throttle;
  }
  float target =
      engineRunning_ ? gearbox_.EngineRpm(forwardSpeedKmh_, minEngineRpm, maxEngineRpm) : 0.0f;
  // At a 0.02 s step the value closes 16% of the gap, so 1000 heading for 2000 becomes 1160. The
  // torque above does not use it.
  engineRpm_ = Mathf::Lerp(engineRpm_, target, RPM_RESPONSE * dt);

  // With the default angles, 60 km/h is halfway and allows 26 degrees.
  float steerLimit = Mathf::Lerp(steerAngle, highSpeedSteerAngle, speedKmh_ / highSpeedSteerAtKmh);
  float steer = Mathf::Clamp(inputs.steer, -1.0f, 1.0f) * steerLimit;

  std::array<WheelCollider*, 4> wheels = Wheels();
  int driven = wheelDrive == WheelDrive::ALL ? 4 : 2;
  for (int i = 0; i < 4; ++i) {
    WheelCollider* wheel = wheels[i];
    if (!wheel) {
      continue;
    }
    bool front = i < 2;
    // For rear drive the inner comparison is false, so the wheels that are not front match it.
    bool drives = wheelDrive == WheelDrive::ALL || (front == (wheelDrive == WheelDrive::FRONT));
    wheel->motorTorque = drives ? torque / static_cast<float>(driven) : 0.0f;
    wheel->brakeTorque = brakeTorque * pedalBrake;
    if (front) {
      wheel->steerAngle = steer;
    } else {
      // The stronger brake wins rather than the sum: full pedal (2000) with half handbrake (3000)
      // gives 3000.
      wheel->brakeTorque = std::max(wheel->brakeTorque, handbrakeTorque * handbrake);
      wheel->sidewaysStiffness = Mathf::Lerp(1.0f, handbrakeGrip, handbrake);
    }
  }
}

// The wheel with the larger travel is pushed down and its partner up by the same force; a travel
// difference of 0.1 at stiffness 7000 gives 700 N. A wheel off the ground gets no force, and an
// axle with both wheels in the air is skipped.
void CarController::AntiRoll(RigidBody& body) {
  auto axle = [&body](WheelCollider* left, WheelCollider* right, float stiffness) {
    if (!left || !right || (!left->IsGrounded() && !right->IsGrounded())) {
      return;
    }
    float force = (left->Travel() - right->Travel()) * stiffness;
    if (left->IsGrounded()) {
      const engine::Transform& t = left->OwnerTransform();
      body.AddForceAtPosition(t.Up() * -force, t.Position());
    }
    if (right->IsGrounded()) {
      const engine::Transform& t = right->OwnerTransform();
      body.AddForceAtPosition(t.Up() * force, t.Position());
    }
  };
  std::array<WheelCollider*, 4> w = Wheels();
  axle(w[0], w[1], antiRollFrontHorizontal);
  axle(w[2], w[3], antiRollRearHorizontal);
  if (!w[0] || !w[1] || !w[2] || !w[3]) {
    return;
  }
  // Between the axles: holds the nose up under braking and down under power.
  float front = (w[0]->Travel() + w[1]->Travel()) * 0.5f;
  float rear = (w[2]->Travel() + w[3]->Travel()) * 0.5f;
  // The half splits the axle's force between its two wheels: a difference of 0.1 at stiffness 1000
  // gives 50 N each.
  float force = (front - rear) * antiRollVertical * 0.5f;
  for (int i = 0; i < 4; ++i) {
    if (w[i]->IsGrounded()) {
      const engine::Transform& t = w[i]->OwnerTransform();
      body.AddForceAtPosition(t.Up() * (i < 2 ? -force : force), t.Position());
    }
  }
}

void CarController::OnCollisionEnter(const engine::Collision& collision) {
  RigidBody* body = Rigid();
  if (!useDamage || !body) {
    return;
  }
  // Impulse over mass is the change of speed, so the same impulse hurts a heavy car less. With
  // 13500 N·s on 1350 kg it is 10 m/s, and the default settings add (10 - 3) * 0.12 = 0.84 damage.
  float speedChange = collision.impulse.Length() / body->Mass();
  if (speedChange <= damageThresholdSpeed) {
    return;
  }
  damage = std::min(MAX_DAMAGE, damage + (speedChange - damageThresholdSpeed) * damagePerSpeed);
  repaired = false;
}

}  // namespace kits
