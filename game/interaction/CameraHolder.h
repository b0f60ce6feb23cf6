// Marks the city's car camera, so every car finds the one camera it switches on. It sits on an
// always-active object: the camera's own object is off while the player walks, and cars created
// later (deliveries) look the holder up then.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kits/vehicle/CarCamera.h"

namespace game {

class CameraHolder final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CameraHolder)

  engine::Ref<kits::CarCamera> camera;
};

}  // namespace game
