// One row of the race panel's racer list: avatar, name, place number, the distance to the
// player, and a marker for a racer who left.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class PlayerUI final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(PlayerUI)

  engine::Ref<engine::Image> avatar;
  engine::Ref<engine::Text> name;
  engine::Ref<engine::SceneObject> disconnected;
  engine::Ref<engine::CanvasGroup> group;
  engine::Ref<engine::Text> number;
  engine::Ref<engine::Text> distance;

  PlayerUI() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("avatar", &PlayerUI::avatar);
    v("name", &PlayerUI::name);
    v("disconnected", &PlayerUI::disconnected);
    v("number", &PlayerUI::number);
    v("distance", &PlayerUI::distance);
  }
  CITYDRIVE_COPY_BY_FIELDS(PlayerUI, engine::Component)

 protected:
  void OnCreated() override;
};

}  // namespace game
