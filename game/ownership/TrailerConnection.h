// The tow hitch on a car's root: Connect snaps a trailer onto the anchor and binds it with its
// joint; Disconnect releases it. Unhitched by the player it rolls back half a metre; a caller
// that gives a new parent places the trailer itself, so there is no roll-back then. A hitch that
// is disabled or destroyed first lets its trailer go to the scene root, so it is never lost
// with the car.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/ConfigurableJoint.h"

namespace game {

class Trailer;

class TrailerConnection final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(TrailerConnection)
  static constexpr float MOVE_TRAILER_TIME = 0.3f;
  static constexpr float ROLL_BACK_DISTANCE = 0.5f;

  engine::Ref<engine::SceneObject> anchor;
  engine::Ref<Trailer> trailer;
  engine::Ref<engine::ConfigurableJoint> trailerJoint;

  TrailerConnection() = default;
  TrailerConnection(const TrailerConnection& other)
      : engine::Component(other), anchor(other.anchor) {}

  bool IsTrailerConnected() const { return static_cast<bool>(trailer); }
  void Connect(Trailer& newTrailer);
  void Disconnect();
  void Disconnect(engine::Transform* newParent);

 protected:
  void OnCreated() override;
  void OnDisabled() override;

 private:
  void Release(engine::Transform* newParent, bool rollBack);
  engine::Routine RollBack(engine::Ref<engine::SceneObject> moved);
};

}  // namespace game

// Each holds a Ref to the other: including both makes both complete wherever either is used.
#include "game/ownership/Trailer.h"
