// The fill of the fuel gauge: coloured along its gradient by the fill, or painted disabledColor
// while the gauge's tank is disabled (in races and online modes no fuel is used).
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/interaction/GasolineUI.h"
#include "game/ui/ImageFillGradient.h"

namespace game {

class GasolineImageFillGradient final : public ImageFillGradient {
 public:
  CITYDRIVE_COMPONENT(GasolineImageFillGradient)

  engine::Color disabledColor{0.5f, 0.5f, 0.5f, 1};
  // Found among its parents when created.
  engine::Ref<GasolineUI> ui;

 protected:
  void OnCreated() override;
  void OnUiPass() override;
};

}  // namespace game
