// Makes a drivable car model the networked copy the networking service instantiates by name: a
// network identity on the root, the networked car controller (which moves another player's
// body colliders and thumbs to the remote-car layer), and the owner's name tag above the roof
// (shown on other players' cars only), a world-space canvas with the nickname and a neutral
// picture, turned to the live camera by its billboard.
#pragma once

#include "engine/core/SceneObject.h"

namespace game {

class NetworkCarFitting {
 public:
  static constexpr const char* NAME_TAG = "NameTag";
  // Canvas units per metre of the tag.
  static constexpr float TAG_SCALE = 0.01f;

  static void Fit(engine::SceneObject& root, float roofHeight);
};

}  // namespace game
