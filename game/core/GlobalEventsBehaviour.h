// A scene component through which buttons and other authored events raise bus events without
// code: each operation forwards to one raise of GlobalEvents. It has no fields.
#pragma once

#include "engine/core/Component.h"

namespace kits {
class CarController;
}

namespace game {

class EnterExitCar;

class GlobalEventsBehaviour final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(GlobalEventsBehaviour)

  void OnPlayerEnterCar(EnterExitCar* car);
  void OnPlayerExitCar(EnterExitCar* car);
  void OnCarHorn(kits::CarController* car);
  void SetInteractiveUIVisible(bool value);
  void OnRestartPressed();
  // `scene` is a build index.
  void SwitchScene(int scene);
};

}  // namespace game
