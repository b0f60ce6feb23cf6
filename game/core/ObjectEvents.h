// Fires onEnabled each time it is enabled and onDisabled each time it is disabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class ObjectEvents final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(ObjectEvents)

  engine::Event<> onEnabled;
  engine::Event<> onDisabled;

 protected:
  void OnEnabled() override { onEnabled(); }
  void OnDisabled() override { onDisabled(); }
};

}  // namespace game
