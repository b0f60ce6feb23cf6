// The car controller on a car's root, beside its rigid body: it turns the driving inputs into
// torque, brake and steering of its four wheel colliders, runs the engine and the automatic
// gearbox, holds the car level with anti-roll bars, tracks damage from hard hits and keeps the
// lamps' state. AI-controlled, it takes inputs from code only; otherwise the player's controls
// overwrite them every frame. Without can-control nothing drives and the parking brake holds.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "kits/vehicle/DriverInputs.h"
#include "kits/vehicle/Gearbox.h"
#include "kits/vehicle/WheelCollider.h"

namespace engine {
class RigidBody;
}

namespace kits {

class DashboardInput;

enum class IndicatorMode { OFF = 0, RIGHT = 1, LEFT = 2, ALL = 3 };
enum class WheelDrive { FRONT, REAR, ALL };

class CarController final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CarController)

  // Seconds from StartEngine until the engine runs.
  static constexpr float STARTER_SECONDS = 1.0f;
  // The damage value at which a car counts as wrecked.
  static constexpr float MAX_DAMAGE = 3.0f;
  // Below this speed (km/h) the automatic reverse may change direction.
  static constexpr float REVERSE_SWITCH_SPEED_KMH = 3.0f;

  // ---- driving ----
  bool canControl = true;
  // True: inputs come from code (a computer driver) and the player's controls are ignored.
  bool aiControlled = false;
  DriverInputs inputs;
  // 1 forward, -1 reverse; in reverse the brake input drives the car backwards.
  int direction = 1;

  // ---- engine and gearbox ----
  float engineTorque = 2000;  // N·m at the driven wheels in the top gear
  float maxSpeedKmh = 200;    // top speed
  float maxReverseSpeedKmh = 40;
  int gearCount = 6;
  float brakeTorque = 2000;      // N·m per wheel at full brake
  float handbrakeTorque = 6000;  // N·m per rear wheel
  float minEngineRpm = 800;
  float maxEngineRpm = 7000;
  WheelDrive wheelDrive = WheelDrive::REAR;
  // The engine runs from the first frame unless code started or killed it before.
  bool runEngineAtStart = true;

  // ---- steering and stability ----
  float steerAngle = 40;           // degrees at full lock, standing
  float highSpeedSteerAngle = 12;  // degrees at full lock from highSpeedSteerAtKmh
  float highSpeedSteerAtKmh = 120;
  // Anti-roll stiffness (N per unit of travel difference) across each axle, and between the
  // axles (pitch).
  float antiRollFrontHorizontal = 7000;
  float antiRollRearHorizontal = 7000;
  float antiRollVertical = 1000;
  // Rear grip while the handbrake is full on, as a share.
  float handbrakeGrip = 0.5f;

  // ---- lamps ----
  bool lowBeamHeadLightsOn = false;
  bool highBeamHeadLightsOn = false;
  // Seconds of the indicator cycle; the controller advances it every frame, lamps read it and
  // set it back to 0.
  float indicatorTimer = 0;

  // ---- damage ----
  bool useDamage = true;
  float damage = 0;  // 0 .. MAX_DAMAGE
  bool repaired = true;
  // Set, then call UpdateDamage, to restore the body at once.
  bool repairNow = false;
  // Hits below this change of speed (m/s) do no damage; above it damage grows by
  // damagePerSpeed per m/s.
  float damageThresholdSpeed = 3;
  float damagePerSpeed = 0.12f;

  // ---- wheels: colliders and the models that show them ----
  engine::Ref<WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
  engine::Ref<engine::SceneObject> frontLeftWheelModel, frontRightWheelModel, rearLeftWheelModel,
      rearRightWheelModel;

  // Raised with the mode by every SetIndicatorMode, also when the mode does not change.
  engine::Event<IndicatorMode> onIndicatorChanged;

  IndicatorMode GetIndicatorMode() const { return indicatorMode_; }
  void SetIndicatorMode(IndicatorMode mode);

  bool EngineRunning() const { return engineRunning_; }
  bool EngineStarting() const { return engineStarting_; }
  // Runs the starter; the engine runs STARTER_SECONDS later (at once with `instant`).
  void StartEngine(bool instant = false);
  void KillEngine();

  // Speed magnitude in km/h; the sign of travel is in `direction`.
  float Speed() const { return speedKmh_; }
  // Speed along the car's forward, km/h, negative when rolling back.
  float ForwardSpeed() const { return forwardSpeedKmh_; }
  float EngineRpm() const { return engineRpm_; }
  int CurrentGear() const { return gearbox_.CurrentGear(); }
  bool ChangingGear() const { return gearbox_.ChangingGear(); }
  const Gearbox& GetGearbox() const { return gearbox_; }
  // Rebuilds the gearbox's torque curves from engineTorque, maxSpeedKmh and gearCount.
  void RecomputeTorqueCurve();

  // Applies a pending repair request: damage 0, repaired set. Also runs every frame.
  void UpdateDamage();

  engine::RigidBody* Rigid() const;
  // The four wheel colliders FL, FR, RL, RR (null where missing).
  std::array<WheelCollider*, 4> Wheels() const;
  // Fills unset wheel references from the wheel colliders among the active children: front
  // ones have the larger local z, left ones the smaller local x. False when any stays unset.
  bool FindWheels();

  // The dashboard whose touch controls drive this car (set by DashboardInput::SetCar).
  void SetDashboard(DashboardInput* dashboard);
  DashboardInput* Dashboard() const;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnPhysicsStep() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnDisabled() override;

 private:
  engine::Routine Starter();
  void ReadPlayerControls();
  void AutomaticReverse();
  void DriveWheels(float dt);
  void AntiRoll(engine::RigidBody& body);
  void PlaceWheelModels();

  IndicatorMode indicatorMode_ = IndicatorMode::OFF;
  bool engineRunning_ = false;
  bool engineStarting_ = false;
  bool engineCommanded_ = false;
  engine::RoutineHandle starter_;
  Gearbox gearbox_;
  float speedKmh_ = 0;
  float forwardSpeedKmh_ = 0;
  float engineRpm_ = 0;
  float playerSteer_ = 0;
  engine::Ref<DashboardInput> dashboard_;
};

}  // namespace kits
