/*
 * Places the walker, and then the player's car, for a chosen start. OnInput waits until the city
 * controller has a walker and a few frames have passed, then acts once: PutWalker finds the target
 * and a standing spot through StandingSpot, and BringCar follows, since it measures from where the
 * walker now stands. An unknown kind sets failure_, which main's stop check reads through
 * Failure(); a lack of free ground is only logged.
 */
#include "app/StartPlace.h"

#include <cstdio>
#include <set>
#include <vector>

#include "app/StandingSpot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "game/city/CityPlace.h"
#include "game/city/GameController.h"
#include "game/core/SpawnClearance.h"
#include "game/ownership/CarManager.h"
#include "kits/character/CharacterMotor.h"
#include "kits/vehicle/CarController.h"

namespace app {
namespace {

constexpr float FACE_OFF_METRES = 5;
constexpr int SETTLE_FRAMES = 5;  // the city controller places the walker in its first frames
// A car this near the walker is in sight already; a brought one stands this far out at first.
constexpr float CAR_IN_SIGHT_METRES = 25;
constexpr float CAR_SIDE_METRES = 4;
constexpr float CAR_SEARCH_METRES = 16;
constexpr float CAR_DROP_METRES = 0.3f;

// The set drops repeats and sorts the names, so many places of one kind appear once in the
// message.
std::string KindsOfTheCity() {
  std::set<std::string> kinds;
  for (game::CityPlace* place : engine::FindComponents<game::CityPlace>()) {
    kinds.insert(place->kind);
  }
  std::string text;
  for (const std::string& kind : kinds) {
    text += (text.empty() ? "" : ", ") + kind;
  }
  return text;
}

// The first free spot near the walker, nearest first, on walkable ground where a car fits.
std::optional<engine::Vector3> CarSpotBeside(const kits::CharacterMotor& walker,
                                             const game::CarManager& cars,
                                             engine::Quaternion heading) {
  const engine::Transform& body = walker.OwnerTransform();
  const engine::Vector3 right = heading * engine::Vector3{1, 0, 0};
  const engine::Vector3 forward = heading * engine::Vector3{0, 0, 1};
  // Seven distances, 4 to 16 m in steps of 2, with five ways each. The ways are not all unit
  // length: with an unturned heading the first candidate is 4 m right and 6 m ahead, about 7.2 m
  // off.
  for (float out = CAR_SIDE_METRES; out <= CAR_SEARCH_METRES; out += 2) {
    // Ahead to either side first, so it is in view; then abreast, then behind.
    for (engine::Vector3 way :
         {right + forward * 1.5f, forward * 1.5f - right, right, right * -1.0f, forward * -1.0f}) {
      std::optional<engine::Vector3> ground =
          StandingSpot::GroundUnder(walker, body.Position() + way * out);
      if (ground &&
          game::SpawnClearance::IsFree(*ground + engine::Vector3{0, 0.05f, 0},
                                       cars.deliveryClearance, heading, cars.deliveryBlockers)) {
        return ground;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

void StartPlace::BringCar(const kits::CharacterMotor& walker) {
  const auto* controller = engine::FindComponent<game::GameController>();
  const auto* cars = engine::FindComponent<game::CarManager>();
  std::optional<game::CarManager::Car> car = controller ? controller->CurrentCar() : std::nullopt;
  if (!cars || !car || !car->controller) {
    return;
  }
  engine::SceneObject& model = car->controller->Owner();
  const engine::Transform& body = walker.OwnerTransform();
  if (engine::Vector3::Distance(model.transform.Position(), body.Position()) <
      CAR_IN_SIGHT_METRES) {
    return;
  }
  const engine::Quaternion heading = body.Rotation();
  std::optional<engine::Vector3> spot = CarSpotBeside(walker, *cars, heading);
  if (!spot) {
    engine::Log::Warning("--start-at: no free ground for the car beside the walker; it stays");
    return;
  }
  model.transform.SetPositionAndRotation(*spot + engine::Vector3{0, CAR_DROP_METRES, 0}, heading);
  // A moved body can keep its old velocity unless it is cleared, and one left asleep could hang
  // 0.3 m up instead of dropping onto the ground.
  if (auto* rigid = model.GetComponent<engine::RigidBody>()) {
    rigid->SetVelocity({});
    rigid->SetAngularVelocity({});
    rigid->WakeUp();
  }
  char where[64];
  std::snprintf(where, sizeof where, " at (%.1f, %.1f)", spot->x, spot->z);
  engine::Log::Info(std::string("--start-at: the player's car stands beside the walker") + where);
}

bool StartPlace::PutWalker(kits::CharacterMotor& walker, std::string_view kind) {
  engine::Vector3 target;
  engine::Vector3 wanted;
  const std::vector<game::CityPlace*> places = game::CityPlace::FindAll(kind);
  if (!places.empty()) {
    // Places face into their lot: stand back along it.
    const game::CityPlace& place = *places.front();
    const engine::Transform& spot = place.OwnerTransform();
    target = spot.Position();
    // The stand-off counts against the place's forward: a place at z 20 facing +z with a stand-off
    // of 6 puts the walker at z 14. Objects below use the opposite sign.
    wanted = target - spot.Forward() * place.standOff;
  } else if (engine::SceneObject* object = engine::Engine::Current().FindObject(kind)) {
    // Any other object by name (a person, a pump): stand before its face.
    engine::Transform& spot = object->transform;
    target = spot.Position();
    wanted = target + spot.Forward() * FACE_OFF_METRES;
  } else {
    engine::Log::Error("--start-at: the city has no place of kind or object named '" +
                       std::string(kind) + "'; its place kinds are: " + KindsOfTheCity());
    return false;
  }
  std::optional<engine::Vector3> feet = StandingSpot::Find(walker, wanted, target);
  if (!feet) {
    engine::Log::Warning("--start-at: no free ground near the " + std::string(kind) +
                         "; standing where it says");
  }
  // Without a free spot the wanted point is used unchecked, with its own height. The 2 cm keeps
  // the feet from starting level with the ground.
  engine::Vector3 from = feet.value_or(wanted) + engine::Vector3{0, 0.02f, 0};
  engine::Transform& body = walker.OwnerTransform();
  body.SetPosition(from);
  engine::Vector3 look = target - from;
  // Height is dropped so the walker turns only about the vertical and stays upright when the
  // target is higher or lower.
  body.SetRotation(engine::Quaternion::LookRotation(engine::Vector3{look.x, 0, look.z}));
  char where[96];
  std::snprintf(where, sizeof where, " at (%.1f, %.1f), %.1f m from it", from.x, from.z,
                engine::Vector3{look.x, 0, look.z}.Length());
  engine::Log::Info("--start-at: the walker stands before the " + std::string(kind) + where);
  return true;
}

void StartPlace::OnInput() {
  if (done_) {
    return;
  }
  auto* controller = engine::FindComponent<game::GameController>();
  kits::CharacterMotor* walker = controller ? controller->player.Get() : nullptr;
  // The count runs only on frames that have a walker, since || skips the increment without one;
  // with 5 as the limit, the fifth such frame does the work.
  if (!walker || ++waitedFrames_ < SETTLE_FRAMES) {
    return;
  }
  // Set before the attempt, so a failed one is not repeated and logged again on each frame.
  done_ = true;
  if (!PutWalker(*walker, kind_)) {
    failure_ = UNKNOWN_PLACE_EXIT;
    return;
  }
  BringCar(*walker);
}

}  // namespace app
