// A zone that adds or removes an additional scene when a collider on `mask` enters it: LOAD
// loads scene `sceneIndex` additively in the background unless it is loaded (or a load of it is
// under way, so several entries load it once); UNLOAD unloads it unless it is not loaded (or an
// unload is under way). Leaving the zone does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

namespace engine {
class Collider;
}

namespace game {

class AdditionalSceneZone final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(AdditionalSceneZone)

  enum class ZoneType { LOAD = 0, UNLOAD = 1 };

  engine::LayerMask mask;
  ZoneType type = ZoneType::LOAD;
  // A build index.
  int sceneIndex = 0;

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
