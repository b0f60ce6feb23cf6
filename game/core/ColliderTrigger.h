// A trigger volume that reports contacts as events: the collider on its object is made a trigger
// when created, and every enter, stay (each physics step) and exit raises the matching event with
// the other collider. The base of mission, police, pickup, water and network triggers: a
// subclass's hook calls this class's hook first, then adds its own logic.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

namespace engine {
class Collider;
}

namespace game {

class ColliderTrigger : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(ColliderTrigger)

  engine::Delegate<engine::Collider&> onTriggerEnter;
  engine::Delegate<engine::Collider&> onTriggerExit;
  engine::Delegate<engine::Collider&> onTriggerStay;
  // Writes a debug line per contact: "[<this object>] <kind> <other object>".
  bool logCollisions = false;

 protected:
  void OnCreated() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Report(const char* kind, engine::Collider& other,
              const engine::Delegate<engine::Collider&>& event);
};

}  // namespace game
