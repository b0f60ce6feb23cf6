// A trigger that fires authored events for every contact, unfiltered: onEnter, onStay (each
// physics step while overlapping) and onExit, with the other collider.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Collider;
}

namespace game {

class ColliderEventTrigger final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(ColliderEventTrigger)

  engine::Event<engine::Collider&> onEnter;
  engine::Event<engine::Collider&> onStay;
  engine::Event<engine::Collider&> onExit;

 protected:
  void OnTriggerEnter(engine::Collider& other) override { onEnter(other); }
  void OnTriggerStay(engine::Collider& other) override { onStay(other); }
  void OnTriggerExit(engine::Collider& other) override { onExit(other); }
};

}  // namespace game
