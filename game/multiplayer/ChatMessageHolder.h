// One row of the free ride's chat: the sender's picture and name and the message.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class ChatMessageHolder final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(ChatMessageHolder)

  engine::Ref<engine::Image> avatar;
  engine::Ref<engine::Text> name;
  engine::Ref<engine::Text> message;
};

}  // namespace game
