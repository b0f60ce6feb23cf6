// The fuel gauge of the car HUD. Every UI pass raises onGasolineChanged with the shown tank's
// level (1 with no tank or a disabled one), which the scene binds to the gauge's fill. The
// low-fuel indicator pulses between 1 and maxScale times its authored scale while the level is
// 0.01 or less.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "game/interaction/Gasoline.h"

namespace game {

class GasolineUI final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(GasolineUI)

  engine::Ref<engine::RectTransform> indicator;
  float maxScale = 1.2f;
  engine::Event<float> onGasolineChanged;
  engine::Vector3 originalScale;
  float timer = 0;
  bool forwardTimer = true;

  // The tank shown; set by the city scene controller.
  Gasoline* GetGasoline() const { return gasoline_.Get(); }
  void SetGasoline(Gasoline* tank) { gasoline_ = tank; }
  // The level to show: the tank's, or 1 with no tank or a disabled one.
  float ShownLevel() const;
  // After a watched reward video: +0.2 (not clamped, stored with the tank's next save), then the
  // bus's onWatchedRefuelReward, also without a tank.
  void RefuelByAdReward();

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnUiPass() override;

 private:
  engine::Ref<Gasoline> gasoline_;
};

}  // namespace game
