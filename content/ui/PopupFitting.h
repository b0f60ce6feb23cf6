// Wires the scene-wide popup onto existing UI objects: the popup on `holder`, an object that
// stays active (enabling the popup switches its panel off, so it must not sit on the panel), and
// the timed run with its opacity group on `panel`, which starts hidden.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/ui/UIPopup.h"

namespace game {

class PopupFitting {
 public:
  static UIPopup& FitPopup(engine::SceneObject& holder, engine::SceneObject& panel,
                           engine::Text& title, engine::Text& message);
};

}  // namespace game
