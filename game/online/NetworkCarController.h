// The networked copy of a player's car. On the owner's client the vehicle kit drives it and this
// streams its state each tick; on every other client it is a puppet: kinematic, no driving,
// wheel colliders, lamps logic, tank or odometer of its own, on the remote-car layer, named after
// its owner with their tag above the roof turned to the live camera, and moved smoothly after the
// received state. Made while connected, it shares the car's sounds and lamps too. Only a
// car made by networked instantiation takes a role: a local model of the same template stays an
// ordinary car whatever the connection. One live car per owner is set up and announced; a
// further one stays inactive.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkReceiver.h"
#include "engine/physics/RigidBody.h"
#include "game/core/ProcessState.h"
#include "game/online/NetworkCarRecord.h"
#include "game/online/ProfileHolder.h"
#include "kits/vehicle/CarController.h"

namespace game {

class NetworkCarController final : public engine::NetworkReceiver {
 public:
  CITYDRIVE_COMPONENT(NetworkCarController)

  static constexpr float WHEEL_ROTATION_SPEED = 10;
  static constexpr float CHASIS_ROTATION_SPEED = 4;
  static constexpr float CHASIS_POSITION_CHANGE_SPEED = 4;
  static constexpr float DISTANCE_TRESHOLD = 5;

  engine::LayerMask layersToChange;
  int targetLayer = -2;

  engine::Ref<engine::RigidBody> selfRig;
  engine::Ref<kits::CarController> carController;
  engine::Vector3 rigVelocity;
  double updateTime = 0;
  engine::Quaternion selfRot = engine::Quaternion::Identity();
  engine::Vector3 selfPos;
  // FL, FR, RL, RR.
  std::array<NetworkCarRecord::Wheel, 4> wheels;
  engine::Ref<ProfileHolder> profile;

  // Raised once per car and client when a car is set up, with the car and its owner.
  static inline ProcessWideDelegate<NetworkCarController&, const engine::NetworkPlayer&>
      onCarSpawned;

  NetworkCarController() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    NetworkReceiver::Fields(v);
    v("layersToChange", &NetworkCarController::layersToChange);
    v("targetLayer", &NetworkCarController::targetLayer);
  }
  CITYDRIVE_COPY_BY_FIELDS(NetworkCarController, NetworkReceiver)

  // Set up by a networked instantiation.
  bool IsNetworked() const { return setUp_; }
  // Networked and owned by another client.
  bool IsRemote() const { return setUp_ && !mine_; }
  int32_t OwnerActor() const { return ownerActor_; }

  // The record of the car as it stands now.
  NetworkCarRecord Sample() const;
  // Takes a received record as the state to follow, at game time `now`.
  void Apply(const NetworkCarRecord& record, double now);
  // One following step of `dt` seconds at game time `now`.
  void Follow(float dt, double now);

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnLateFrame() override;
  void OnNetworkInstantiated(const engine::NetworkCallInfo& info) override;
  void OnSerializeView(engine::NetworkStream& stream, const engine::NetworkCallInfo& info) override;

 private:
  std::array<engine::SceneObject*, 4> WheelModels() const;
  bool AnotherCarOf(int32_t actor) const;
  void SetUpRole(bool mine);
  void SetUpTag(const engine::NetworkPlayer& owner, bool mine);
  // Shows the owner's shared tuning; nothing here is loaded or stored.
  void WearTuningOf(const engine::NetworkPlayer& owner);
  void FaceLiveCamera();

  bool setUp_ = false;
  bool mine_ = true;
  int32_t ownerActor_ = 0;
  bool loggedBadRecord_ = false;
};

}  // namespace game
