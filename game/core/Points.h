// An authored list of places (transforms of marker objects). SpawnPoints is a Points that marks
// start and spawn places; races, online modes and the car spawn look for it among their children.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class Points : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(Points)

  // The places' objects, in authored order; empty by default.
  std::vector<engine::Ref<engine::SceneObject>> points;
};

class SpawnPoints final : public Points {
 public:
  CITYDRIVE_COMPONENT(SpawnPoints)
};

}  // namespace game
