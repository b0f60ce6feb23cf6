// The gas station's payment dialog: the price of the current refuel and a pay button whose
// click it passes on to whoever listens (the station, while payment is open).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/GUIGroup.h"

namespace game {

class GasStation;

class GasStationPaymentDialog final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(GasStationPaymentDialog)

  engine::Ref<engine::Text> priceText;
  // The dialog's panel group; the one on this object when not set.
  engine::Ref<GUIGroup> group;
  engine::Delegate<> onClick;

  GasStationPaymentDialog() = default;
  // A copy takes the authored values, never the listeners.
  GasStationPaymentDialog(const GasStationPaymentDialog& other)
      : Component(other), priceText(other.priceText), group(other.group) {}

  // Shows the station's refuel cost.
  void Attach(const GasStation& station);
  // Bound to the pay button.
  void OnButtonClick();
  void SetVisible(bool visible);
  bool IsVisible() const;

 private:
  GUIGroup* Group() const;
};

}  // namespace game
