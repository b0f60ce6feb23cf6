// A trailer that hitches onto a car's TrailerConnection and rolls behind it: while hitched (a
// child of the car) its wheels are on, driven with a share of the car's engine torque, and
// anti-roll bars pair its left and right wheels axle by axle. Unhitched it stands on its support
// at five times its mass, so it is not easily shoved.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/WheelCollider.h"

namespace game {

class TrailerConnection;

class Trailer final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(Trailer)
  static constexpr float STANDING_MASS_FACTOR = 5;

  engine::Ref<engine::SceneObject> COM;
  std::shared_ptr<engine::AudioClip> connectedAudio;
  std::shared_ptr<engine::AudioClip> disconnectedAudio;
  engine::Ref<TrailerConnection> Connection;
  engine::Delegate<Trailer&, bool> onConnectionStateChanged;
  engine::Ref<kits::CarController> carController;
  engine::Ref<engine::RigidBody> rigid;
  engine::Ref<engine::ConfigurableJoint> joint;
  float antiRoll = 50000;
  float mass = 0;
  engine::Ref<engine::AudioSource> audio;
  std::vector<engine::Ref<kits::WheelCollider>> wheelColliders;
  std::vector<engine::Ref<kits::WheelCollider>> leftWheelColliders;
  std::vector<engine::Ref<kits::WheelCollider>> rightWheelColliders;

  Trailer() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("COM", &Trailer::COM);
    v("connectedAudio", &Trailer::connectedAudio);
    v("disconnectedAudio", &Trailer::disconnectedAudio);
    v("antiRoll", &Trailer::antiRoll);
  }
  CITYDRIVE_COPY_BY_FIELDS(Trailer, engine::Component)

  bool IsConnected() const { return static_cast<bool>(Connection); }
  void OnConnected(TrailerConnection& connection);
  void OnDisconnected(TrailerConnection& connection);

  // The anti-roll force of one axle from the two wheels' travel (1 in the air).
  static float AntiRollForce(float travelLeft, float travelRight, float stiffness);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnPhysicsStep() override;

 private:
  void SetWheelsEnabled(bool enabled);
  // The wheel's travel from its ground contact; 1 in the air.
  bool Travel(const kits::WheelCollider& wheel, float& travel);
  void Play(const std::shared_ptr<engine::AudioClip>& clip);

  bool warnedWheels_ = false;
};

}  // namespace game

// Each holds a Ref to the other: including both makes both complete wherever either is used.
#include "game/ownership/TrailerConnection.h"
