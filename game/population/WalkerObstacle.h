// Makes the walking player something the pedestrians step round: switches the navigation
// obstacle on the same object on while he stands on an area of `areaMask` (the pavements), and
// off elsewhere, so that cars in the road brake for him instead of steering round him.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshObstacle.h"

namespace game {

class WalkerObstacle final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(WalkerObstacle)

  // Metres off the mesh (up or down, and across) that still count as standing on it.
  static constexpr float STAND_REACH = 0.5f;
  static constexpr float STAND_ACROSS = 0.05f;

  uint32_t areaMask = 0;

  template <class V>
  static void Fields(V&& v) {
    v("areaMask", &WalkerObstacle::areaMask);
  }

 protected:
  void OnCreated() override;
  void OnLateFrame() override;
  void OnDisabled() override;

 private:
  bool OnArea() const;

  engine::Ref<engine::NavMeshObstacle> obstacle_;
};

}  // namespace game
