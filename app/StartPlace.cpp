#include "app/StartPlace.h"

#include <cstdio>
#include <set>
#include <vector>

#include "app/StandingSpot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/city/CityPlace.h"
#include "game/city/GameController.h"
#include "kits/character/CharacterMotor.h"

namespace app {
namespace {

constexpr float FACE_OFF_METRES = 5;
constexpr int SETTLE_FRAMES = 5;  // the city controller places the walker in its first frames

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

}  // namespace

bool StartPlace::PutWalker(kits::CharacterMotor& walker, std::string_view kind) {
  engine::Vector3 target;
  engine::Vector3 wanted;
  const std::vector<game::CityPlace*> places = game::CityPlace::FindAll(kind);
  if (!places.empty()) {
    // Places face into their lot: stand back along it.
    const game::CityPlace& place = *places.front();
    const engine::Transform& spot = place.OwnerTransform();
    target = spot.Position();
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
  engine::Vector3 from = feet.value_or(wanted) + engine::Vector3{0, 0.02f, 0};
  engine::Transform& body = walker.OwnerTransform();
  body.SetPosition(from);
  engine::Vector3 look = target - from;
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
  if (!walker || ++waitedFrames_ < SETTLE_FRAMES) {
    return;
  }
  done_ = true;
  if (!PutWalker(*walker, kind_)) {
    failure_ = UNKNOWN_PLACE_EXIT;
  }
}

}  // namespace app
