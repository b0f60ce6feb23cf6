// The dealer and delivery interface: the dealer dialog and the list of delivery panels, one per
// car awaiting delivery in the order the cars were handed over (each with the bought moment
// noted for it, ticks of the game clock). Every half second the panels show the remaining times
// and a car whose time has passed is spawned at its garage place, once that place is free; until
// then it stays listed and is tried again. The dialog hides when the player gets into a car (a
// walker switched off inside a dealer place reports no exit).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ownership/CarDeliveringUI.h"
#include "game/ownership/CarState.h"
#include "game/ownership/DealerCarDialogUI.h"
#include "game/ui/GUIGroup.h"
#include "game/ui/TextLocalizationManager.h"

namespace game {

class CarManager;
class EnterExitCar;

class CarManagerUI final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CarManagerUI)

  static constexpr float PANELS_REFRESH_SECONDS = 0.5f;

  // Hidden when the interface is enabled; nothing else uses it.
  engine::Ref<GUIGroup> speedUpDialog;
  std::vector<std::pair<CarState, int64_t>> deliveringCars;
  // Found among the children, inactive ones included, when enabled.
  std::vector<engine::Ref<CarDeliveringUI>> deliveringUIs;
  engine::Ref<DealerCarDialogUI> dialog;
  engine::Ref<TextLocalizationManager> localization;
  engine::Ref<CarManager> carManager;
  std::optional<CarState> lastCarState;
  // The notice shown when a car arrives in the garage.
  std::string deliveredTitleId;
  std::string deliveredTextId;

  void ShowDealerDialog(const CarState& car);
  void HideDealerDialog();
  // Hides the dialog only while it shows `car` (a place left after another car was shown).
  void HideDealerDialogOf(const CarState& car);
  // Notes the car with its stored bought moment, adding it when it is not listed yet. An
  // available car with no valid moment (a failed or torn write) starts its delivery now.
  void DeliverCar(const CarState& car);
  // Spawns the delivered car at its garage place; false while the place is taken.
  bool OnCarDelivered(const CarState& car);
  void UpdateDeliveringUI();
  // Bound to the speed-up dialog's button; the dealer dialog's own button grants speed-ups.
  void OnSpeedUpButtonClick() {}

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::Routine RefreshPanels();
  void ShowPanel(CarDeliveringUI& panel, const CarState& car, int64_t bought);
  void OnPlayerInCarStateChanged(bool inCar, EnterExitCar* car);
  CarManager* Manager();
};

}  // namespace game
