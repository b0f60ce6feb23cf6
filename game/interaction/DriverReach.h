// What the seated driver can reach: the scanner on the car camera's rig shows the car's part and
// cabin controls only while the car stands, so nothing is drawn over the car while it drives.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/interaction/PlayerBehaviour.h"
#include "kits/vehicle/CarCamera.h"

namespace game {

class DriverReach final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(DriverReach)

  // km/h: the controls go above the first and come back below the second.
  static constexpr float MOVING_SPEED = 4;
  static constexpr float STANDING_SPEED = 2;

  engine::Ref<PlayerBehaviour> scanner;
  engine::Ref<kits::CarCamera> camera;

 protected:
  void OnFrame() override;
};

}  // namespace game
