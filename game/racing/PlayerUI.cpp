/*
 * Looks up the row's canvas group, which is not an authored field.
 */
#include "game/racing/PlayerUI.h"

#include "engine/core/SceneObject.h"

namespace game {

void PlayerUI::OnCreated() {
  group = Owner().GetComponent<engine::CanvasGroup>();
}

}  // namespace game
