#include "game/racing/PlayerUI.h"

#include "engine/core/SceneObject.h"

namespace game {

PlayerUI::PlayerUI(const PlayerUI& other)
    : Component(other),
      avatar(other.avatar),
      name(other.name),
      disconnected(other.disconnected),
      number(other.number),
      distance(other.distance) {}

void PlayerUI::OnCreated() {
  group = Owner().GetComponent<engine::CanvasGroup>();
}

}  // namespace game
