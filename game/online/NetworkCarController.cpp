/*
 * Takes a car through set-up and then runs it in one of two roles. OnNetworkInstantiated settles
 * owner, role, tuning and tag; before that, nothing is streamed or followed. On the owner's client
 * OnSerializeView sends what Sample reads from the car. Elsewhere it hands each valid record to
 * Apply, which stores it with its arrival time, and Follow moves body and wheels after it every
 * frame while the connection lasts.
 */
#include "game/online/NetworkCarController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkService.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/interaction/CarLightBase.h"
#include "game/interaction/Gasoline.h"
#include "game/interaction/Odometer.h"
#include "game/online/BillboardObject.h"
#include "game/online/NetworkAudioSource.h"
#include "game/online/NetworkLight.h"
#include "game/online/NetworkObject.h"
#include "game/online/NetworkPresence.h"
#include "game/online/NetworkUtility.h"
#include "game/online/PeerText.h"
#include "game/online/PhotonPlayerHolder.h"
#include "game/ownership/TuningController.h"
#include "kits/vehicle/CarLamp.h"
#include "kits/vehicle/WheelCollider.h"

namespace game {

namespace {

template <class T>
void EnableAll(engine::SceneObject& root, bool enabled) {
  for (T* c : root.GetComponentsInChildren<T>(true)) {
    c->SetEnabled(enabled);
  }
}

}  // namespace

void NetworkCarController::OnCreated() {
  carController = Owner().GetComponent<kits::CarController>();
  selfRig = Owner().GetComponent<engine::RigidBody>();
  selfPos = Owner().transform.Position();
  selfRot = Owner().transform.Rotation();
  profile = Owner().GetComponentInChildren<ProfileHolder>(true);
  // Every client adds the same sync components in the same order, so the streams line up.
  auto* identity = Owner().GetComponent<engine::NetworkIdentity>();
  if (NetworkPresence::Connected() && identity && identity->IsNetworked()) {
    for (engine::AudioSource* source : Owner().GetComponentsInChildren<engine::AudioSource>(true)) {
      // Reuses a sync component already on the object, so two sources on one object do not add
      // two.
      source->Owner().GetOrAddComponent<NetworkAudioSource>();
    }
    for (CarLightBase* lamp : Owner().GetComponentsInChildren<CarLightBase>(true)) {
      lamp->Owner().GetOrAddComponent<NetworkLight>();
    }
  }
}

// The order matches the wheels array, and Sample and Follow pair the two by index. Entries can be
// null, all four of them without a car controller, so callers check each one.
std::array<engine::SceneObject*, 4> NetworkCarController::WheelModels() const {
  if (!carController) {
    return {};
  }
  return {carController->frontLeftWheelModel.Get(), carController->frontRightWheelModel.Get(),
          carController->rearLeftWheelModel.Get(), carController->rearRightWheelModel.Get()};
}

// Counts only cars that are set up, active and not being destroyed, so an owner's new car is
// accepted while the old one is on its way out.
bool NetworkCarController::AnotherCarOf(int32_t actor) const {
  for (NetworkCarController* other : engine::FindComponents<NetworkCarController>(true)) {
    if (other != this && other->setUp_ && other->ownerActor_ == actor &&
        !other->Owner().IsDestroying() && other->Owner().ActiveInHierarchy()) {
      return true;
    }
  }
  return false;
}

void NetworkCarController::OnNetworkInstantiated(const engine::NetworkCallInfo& info) {
  auto* identity = Owner().GetComponent<engine::NetworkIdentity>();
  // The setUp_ test makes a repeated call do nothing, which keeps onCarSpawned to one call per
  // car.
  if (!identity || !identity->IsNetworked() || setUp_) {
    return;
  }
  engine::Log::Info("Instantiate " + Owner().Name());
  const int32_t actor = identity->OwnerActor();
  if (AnotherCarOf(actor)) {
    // A repeated or hostile instantiation must not give everyone a second physics car.
    engine::Log::Warning(
        engine::Format("NetworkCarController: player #{0} has a car already; '{1}' stays inactive",
                       actor, Owner().Name()));
    Owner().SetActive(false);
    return;
  }
  // Set only after the duplicate check: a refused car stays unset, so it neither streams nor
  // counts as its owner's car in AnotherCarOf.
  setUp_ = true;
  mine_ = identity->IsMine();
  ownerActor_ = actor;
  identity->SetEnabled(true);
  identity->AddObserved(*this);
  // Parts shown only to the owner or only to the others, inactive ones too.
  for (NetworkObject* part : Owner().GetComponentsInChildren<NetworkObject>(true)) {
    part->OnNetworkInstantiated(info);
  }
  // Without a valid sender in the call, the owner is taken from the identity.
  const engine::NetworkPlayer owner = info.sender.IsValid() ? info.sender : identity->OwnerPlayer();
  SetUpRole(mine_);
  if (!mine_) {
    WearTuningOf(owner);
  }
  SetUpTag(owner, mine_);
  // The car may have been moved since OnCreated stored its pose. Until the first record arrives,
  // Follow holds a remote car to this one.
  selfPos = Owner().transform.Position();
  selfRot = Owner().transform.Rotation();
  updateTime = engine::Time::GameTime();
  engine::Log::Info(engine::Format("NetworkCarController: '{0}' of #{1} is {2}",
                                   PeerText::ForLog(Owner().Name()), actor,
                                   mine_ ? "driven here" : "a remote car"));
  // Raised last, so listeners get a car whose role, look, name and tag are already in place.
  onCarSpawned(*this, owner);
}

void NetworkCarController::SetUpRole(bool mine) {
  engine::SceneObject& root = Owner();
  if (selfRig) {
    // A remote body must be kinematic, or physics would work against the positions Follow sets.
    selfRig->SetIsKinematic(!mine);
  }
  EnableAll<kits::CarLamp>(root, mine);
  EnableAll<kits::WheelCollider>(root, mine);
  // A networked car burns no fuel; another player's tank and odometer never touch this store.
  for (Gasoline* tank : root.GetComponentsInChildren<Gasoline>(true)) {
    // The flag is set before the tank is switched off, so anything that runs on disabling already
    // sees it.
    tank->storeWrites = mine;
    tank->SetEnabled(false);
  }
  if (!mine) {
    for (Odometer* odometer : root.GetComponentsInChildren<Odometer>(true)) {
      odometer->storeWrites = false;
      odometer->SetEnabled(false);
    }
    // Layers run from 0 to 31. The default of -2 falls outside, so a template without a target
    // layer keeps its layers and logs the warning.
    if (targetLayer >= 0 && targetLayer < 32) {
      for (engine::Collider* collider : root.GetComponentsInChildren<engine::Collider>(true)) {
        engine::SceneObject& object = collider->Owner();
        // Only objects on the listed layers move; colliders on other layers keep theirs.
        if (layersToChange.Contains(object.Layer())) {
          object.SetLayer(targetLayer);
        }
      }
    } else {
      engine::Log::Warning(
          engine::Format("NetworkCarController: target layer {0} is no layer", targetLayer));
    }
  }
  if (carController) {
    carController->SetEnabled(mine);
  }
}

void NetworkCarController::WearTuningOf(const engine::NetworkPlayer& owner) {
  const std::string text = PhotonPlayerHolder::With(owner).TuningState();
  // A player who shares no tuning drives the factory look.
  TuningController::Dress(Owner(), text.empty() ? TuningState{} : TuningState::Create(text));
}

void NetworkCarController::SetUpTag(const engine::NetworkPlayer& owner, bool mine) {
  const PhotonPlayerHolder holder = PhotonPlayerHolder::With(owner);
  // The nickname comes from another player, so it goes through PeerText with a byte limit before
  // it becomes an object name and a label.
  const std::string nickname =
      PeerText::Printable(holder.Nickname(), PhotonPlayerHolder::MAX_NAME_BYTES);
  if (!mine) {
    // A car named "Sedan" owned by "Ann" becomes "Sedan_Ann".
    Owner().SetName(engine::Format("{0}_{1}", Owner().Name(), nickname));
  }
  if (!profile) {
    return;
  }
  if (profile->nicknameText) {
    profile->nicknameText->text = nickname;
  }
  // Without a utility the tag keeps its own placeholder.
  if (const NetworkUtility* utility = NetworkUtility::Instance()) {
    engine::Ref<engine::Image> avatar = profile->avatarImage;
    // The callback holds a reference and checks it on arrival, since the picture may come after
    // the car and its tag are gone.
    utility->GetAvatar(holder, [avatar](const engine::Sprite& picture) {
      if (engine::Image* image = avatar.Get()) {
        image->sprite = picture;
      }
    });
  }
  FaceLiveCamera();
}

void NetworkCarController::FaceLiveCamera() {
  BillboardObject* billboard =
      profile ? profile->Owner().GetComponentInChildren<BillboardObject>(true) : nullptr;
  // The camera that is live now: the car camera is off while the player walks.
  const engine::Camera* camera = engine::Camera::Main();
  if (!billboard || !camera) {
    return;
  }
  // Sets only the target; the billboard does the turning in its own physics step.
  if (billboard->lookTransform.Get() != &camera->Owner()) {
    billboard->lookTransform = &camera->Owner();
  }
}

NetworkCarRecord NetworkCarController::Sample() const {
  NetworkCarRecord r;
  r.position = Owner().transform.Position();
  r.rotation = Owner().transform.Rotation();
  r.velocity = selfRig ? selfRig->Velocity() : engine::Vector3{};
  const auto models = WheelModels();
  for (size_t i = 0; i < models.size(); ++i) {
    if (models[i]) {
      // The position is local to the parent but the rotation is in world space. Follow has to
      // write them back in the same spaces.
      r.wheels[i] = {models[i]->transform.LocalPosition(), models[i]->transform.Rotation()};
    }
  }
  return r;
}

// `now` is the local time of arrival, so the age Follow works out does not include the time the
// record spent on its way.
void NetworkCarController::Apply(const NetworkCarRecord& record, double now) {
  selfPos = record.position;
  selfRot = record.rotation;
  rigVelocity = record.velocity;
  wheels = record.wheels;
  updateTime = now;
}

void NetworkCarController::OnSerializeView(engine::NetworkStream& stream,
                                           const engine::NetworkCallInfo&) {
  if (!setUp_) {
    return;
  }
  if (stream.IsWriting()) {
    Sample().Write(stream);
    return;
  }
  std::string why;
  // A bad record changes nothing: the car goes on following the last good one. Only the first is
  // logged per car, as records come every tick.
  if (std::optional<NetworkCarRecord> record = NetworkCarRecord::Read(stream, &why)) {
    Apply(*record, engine::Time::GameTime());
  } else if (!loggedBadRecord_) {
    loggedBadRecord_ = true;
    engine::Log::Warning("NetworkCarController: a record of '" + PeerText::ForLog(Owner().Name()) +
                         "' dropped: " + why);
  }
}

void NetworkCarController::Follow(float dt, double now) {
  engine::Transform& t = Owner().transform;
  const float age = static_cast<float>(std::max(0.0, now - updateTime));
  // Guesses where the car is by now: at 20 m/s, a record 0.1 s old puts it 2 m past the received
  // position.
  const engine::Vector3 predicted = selfPos + rigVelocity * age;
  // Carried along at the received speed first, so the blend does not trail a moving car.
  const engine::Vector3 carried = t.Position() + rigVelocity * dt;
  // Closes part of the remaining error: 0.08 of it in a 0.02 s frame, all of it from 0.25 s
  // upwards.
  engine::Vector3 next =
      carried + (predicted - carried) * engine::Mathf::Clamp01(dt * CHASIS_POSITION_CHANGE_SPEED);
  // Keeps the car within 5 m of the last received position. If a record places it 100 m away, one
  // blend step would still leave it far off, so it jumps there at once.
  if ((next - selfPos).Length() > DISTANCE_TRESHOLD) {
    next = selfPos;
  }
  const engine::Quaternion turned =
      engine::Quaternion::Lerp(t.Rotation(), selfRot, dt * CHASIS_ROTATION_SPEED);
  // The body moves before the wheels: their rotations are set in world space, and turning a parent
  // afterwards would turn them too.
  t.SetPositionAndRotation(next, turned);
  const auto models = WheelModels();
  for (size_t i = 0; i < models.size(); ++i) {
    if (engine::SceneObject* wheel = models[i]) {
      // The local position is taken as received, without easing; only the rotation is blended.
      wheel->transform.SetLocalPosition(wheels[i].localPosition);
      wheel->transform.SetRotation(engine::Quaternion::Lerp(
          wheel->transform.Rotation(), wheels[i].rotation, dt * WHEEL_ROTATION_SPEED));
    }
  }
}

void NetworkCarController::OnFrame() {
  const engine::NetworkService* service = engine::NetworkService::Find();
  // Offline no new records come, so the car stays put instead of running on at its last speed.
  if (IsRemote() && service && service->IsConnected()) {
    Follow(engine::Time::DeltaTime(), engine::Time::GameTime());
  }
}

// Looks for the live camera again after the ordinary frame step, so a switch made there is picked
// up in the same frame.
void NetworkCarController::OnLateFrame() {
  if (IsRemote()) {
    FaceLiveCamera();
  }
}

}  // namespace game
