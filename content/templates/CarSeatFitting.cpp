/*
 * Gives the car root its seat, points the seat at the model's get-out node if there is one, and
 * adds a horn that stays silent until it is started.
 */
#include "content/templates/CarSeatFitting.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Scene.h"
#include "engine/math/Quaternion.h"
#include "game/interaction/Horn.h"

namespace game {

EnterExitCar& CarSeatFitting::FitSeat(engine::SceneObject& root) {
  EnterExitCar& seat = *root.GetOrAddComponent<EnterExitCar>();
  if (engine::Transform* point = root.transform.Find(GET_OUT_POINT)) {
    point->SetLocalRotation(engine::Quaternion::Identity());
    seat.getOutPosition = &point->Owner();
  }
  // A Horn child already on the model is kept as it is, so a repeated call adds no second one.
  if (root.transform.Find(HORN) == nullptr) {
    engine::SceneObject& horn = root.GetScene().CreateObject(HORN, &root.transform);
    auto& source = horn.AddComponent<engine::AudioSource>();
    source.clip = engine::ClipSynth::Horn();
    source.loop = true;
    source.playOnAwake = false;
    source.spatialBlend = 1;
    horn.AddComponent<Horn>();
  }
  return seat;
}

}  // namespace game
