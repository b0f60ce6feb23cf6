/*
 * Picks the gauge's colour on each UI pass. With no tank the gradient still runs; only a tank that
 * exists but is disabled or inactive gives the flat colour.
 */
#include "game/interaction/GasolineImageFillGradient.h"

#include "engine/core/SceneObject.h"

namespace game {

void GasolineImageFillGradient::OnCreated() {
  ImageFillGradient::OnCreated();
  ui = Owner().GetComponentInParent<GasolineUI>(true);
}

void GasolineImageFillGradient::OnUiPass() {
  const Gasoline* tank = ui ? ui->GetGasoline() : nullptr;
  if (tank == nullptr || tank->IsActiveAndEnabled()) {
    ImageFillGradient::OnUiPass();
  } else if (image) {
    image->color = disabledColor;
  }
}

}  // namespace game
