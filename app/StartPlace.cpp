#include "app/StartPlace.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/city/CityPlace.h"
#include "game/core/GameController.h"
#include "kits/character/CharacterMotor.h"

namespace app {
namespace {

constexpr float STAND_OFF_METRES = 14;
constexpr float FACE_OFF_METRES = 5;
constexpr int SETTLE_FRAMES = 5;  // the city controller places the walker in its first frames

}  // namespace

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
  engine::Vector3 target;
  engine::Vector3 from;
  if (game::CityPlace* place = game::CityPlace::Find(kind_)) {
    // Places face into their lot: stand back along it.
    engine::Transform& spot = place->OwnerTransform();
    target = spot.Position();
    from = target - spot.Forward() * STAND_OFF_METRES;
  } else if (engine::SceneObject* object = engine::Engine::Current().FindObject(kind_)) {
    // Any other object by name (a person, a pump): stand before its face.
    engine::Transform& spot = object->transform;
    target = spot.Position();
    from = target + spot.Forward() * FACE_OFF_METRES;
  } else {
    engine::Log::Warning("--start-at: the city has no place of kind or object named '" + kind_ +
                         "'");
    return;
  }
  from = from + engine::Vector3{0, 0.1f, 0};
  engine::Transform& body = walker->OwnerTransform();
  body.SetPosition(from);
  engine::Vector3 look = target - from;
  body.SetRotation(engine::Quaternion::LookRotation(engine::Vector3{look.x, 0, look.z}));
  engine::Log::Info("--start-at: the walker stands before the " + kind_);
}

}  // namespace app
