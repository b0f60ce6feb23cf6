// A checkpoint of a race: a trigger volume across the road with a direction arrow and a finish
// flag. It raises onWaypointReached when the player's race car drives into it; computer cars
// pass unseen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class RaceWaypoint final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(RaceWaypoint)

  engine::Ref<engine::SceneObject> arrow;
  engine::Ref<engine::SceneObject> finish;
  engine::LayerMask collisionMask = engine::LayerMask::Nothing();  // not read
  engine::Event<> onWaypointReached;

  RaceWaypoint() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("arrow", &RaceWaypoint::arrow);
    v("finish", &RaceWaypoint::finish);
    v("collisionMask", &RaceWaypoint::collisionMask);
    v("onWaypointReached", &RaceWaypoint::onWaypointReached);
  }
  CITYDRIVE_COPY_BY_FIELDS(RaceWaypoint, engine::Component)

  void ShowFinish(bool finishFlag);

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
