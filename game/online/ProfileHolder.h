// The name tag above a remote player's car: its billboard shows while the tag is enabled. The
// networked car and the money mode fill the nickname and the picture.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class ProfileHolder final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(ProfileHolder)

  engine::Ref<engine::Text> nicknameText;
  engine::Ref<engine::Image> avatarImage;
  // The world-space canvas of the tag.
  engine::Ref<engine::SceneObject> billboardCanvas;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace game
