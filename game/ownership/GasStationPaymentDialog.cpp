/*
 * Shows a station's refuel cost and relays the pay button's click to its listeners; the panel
 * group is looked up again on each call.
 */
#include "game/ownership/GasStationPaymentDialog.h"

#include "engine/core/TextFormat.h"
#include "game/ownership/GasStation.h"

namespace game {

void GasStationPaymentDialog::Attach(const GasStation& station) {
  if (engine::Text* text = priceText.Get()) {
    // The cost is copied as text, so a later change to it needs another Attach.
    text->text = engine::ToInvariantString(station.RefuelCost);
  }
}

void GasStationPaymentDialog::OnButtonClick() {
  onClick.Invoke();
}

GUIGroup* GasStationPaymentDialog::Group() const {
  return group ? group.Get() : Owner().GetComponent<GUIGroup>();
}

void GasStationPaymentDialog::SetVisible(bool visible) {
  if (GUIGroup* panel = Group()) {
    panel->SetVisible(visible);
  }
}

bool GasStationPaymentDialog::IsVisible() const {
  const GUIGroup* panel = Group();
  return panel != nullptr && panel->IsShown();
}

}  // namespace game
