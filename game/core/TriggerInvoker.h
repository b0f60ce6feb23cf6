// A trigger that fires authored events for accepted colliders only: by tag (the other object's
// tag equals tagName; the mask is ignored) or by layer (the other object's layer is in mask;
// the tag is ignored).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/LayerMask.h"

namespace engine {
class Collider;
}

namespace game {

class TriggerInvoker final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(TriggerInvoker)

  enum class Type { TAG = 0, LAYER = 1 };

  engine::Event<engine::Collider&> enter;
  engine::Event<engine::Collider&> stay;
  engine::Event<engine::Collider&> exit;
  Type type = Type::TAG;
  std::string tagName = "Player";
  engine::LayerMask mask = engine::LayerMask::Everything();

  bool Accepts(const engine::Collider& other) const;

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
