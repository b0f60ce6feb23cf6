/*
 * Keeps the cars on their way and shows them in panels, one endless routine driving both.
 * DeliverCar adds an entry or renews its bought moment, UpdateDeliveringUI pairs entry i with
 * panel i, and an entry leaves the list once OnCarDelivered reports it settled. The noted moment
 * feeds the countdown text, while arrival is asked of CarManager on each pass.
 */
#include "game/ownership/CarManagerUI.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/ui/Sprite.h"
#include "game/core/GameTimer.h"
#include "game/core/GlobalEvents.h"
#include "game/ownership/CarManager.h"
#include "game/persistence/ExtendedPrefs.h"
#include "game/persistence/HashedKey.h"
#include "game/ui/UIPopup.h"

namespace game {

void CarManagerUI::OnEnabled() {
  localization = engine::FindComponent<TextLocalizationManager>();
  // Emptied first because this runs at each enabling and would otherwise list every panel twice.
  // deliveringCars is left alone, so cars already on their way keep their entries.
  deliveringUIs.clear();
  for (CarDeliveringUI* panel : Owner().GetComponentsInChildren<CarDeliveringUI>(true)) {
    deliveringUIs.emplace_back(panel);
  }
  dialog = Owner().GetComponentInChildren<DealerCarDialogUI>(true);
  carManager = engine::FindComponent<CarManager>();
  if (dialog) {
    dialog->Owner().SetActive(false);
  }
  if (speedUpDialog) {
    speedUpDialog->Owner().SetActive(false);
  }
  GlobalEvents::onPlayerInCarStateChanged.Add(this, &CarManagerUI::OnPlayerInCarStateChanged);
  StartRoutine(RefreshPanels());
}

void CarManagerUI::OnDisabled() {
  GlobalEvents::onPlayerInCarStateChanged.Remove(this, &CarManagerUI::OnPlayerInCarStateChanged);
}

CarManager* CarManagerUI::Manager() {
  // The manager may be created after this interface when the scene loads.
  if (!carManager) {
    carManager = engine::FindComponent<CarManager>();
  }
  return carManager.Get();
}

void CarManagerUI::ShowDealerDialog(const CarState& car) {
  lastCarState = car;
  if (dialog) {
    dialog->Show(car);
  }
}

void CarManagerUI::HideDealerDialog() {
  if (dialog) {
    dialog->Hide();
  }
}

void CarManagerUI::HideDealerDialogOf(const CarState& car) {
  if (dialog && dialog->lastCar && dialog->lastCar->id == car.id) {
    dialog->Hide();
  }
}

void CarManagerUI::OnPlayerInCarStateChanged(bool inCar, EnterExitCar* /*car*/) {
  if (inCar) {
    HideDealerDialog();
  }
}

void CarManagerUI::DeliverCar(const CarState& car) {
  int64_t bought = CarManager::GetBoughtDate(car);
  // Covers both -1 (never bought) and a stored 0. A car that is not available keeps the value as
  // read.
  if (bought < 1 && car.Available()) {
    bought = GameTimer::Now();
    engine::Log::Warning(engine::Format(
        "CarManagerUI: car \"{0}\" is bought but has no valid bought moment; its delivery starts "
        "now",
        car.id));
    ExtendedPrefs::SetLong(HashedKey("car_bought_" + car.id), bought);
  }
  auto it = std::find_if(deliveringCars.begin(), deliveringCars.end(),
                         [&car](const auto& entry) { return entry.first.id == car.id; });
  if (it == deliveringCars.end()) {
    deliveringCars.emplace_back(car, bought);
  } else {
    // A car handed over again keeps its place, and so its panel; only the moment its countdown
    // runs from changes.
    it->second = bought;
  }
}

bool CarManagerUI::OnCarDelivered(const CarState& car) {
  CarManager* manager = Manager();
  if (!manager) {
    return false;
  }
  const CarManager::Delivery delivery = manager->SpawnDeliveredCar(car);
  if (delivery == CarManager::Delivery::SPAWNED && !deliveredTextId.empty()) {
    UIPopup::ShowPopup(deliveredTitleId, deliveredTextId, true, UIPopup::NOTICE_SECONDS,
                       UIPopup::NOTICE_FADE_SECONDS);
  }
  // IMPOSSIBLE counts as settled too, so a car with no place or model leaves the list instead of
  // being tried and logged every half second.
  return delivery != CarManager::Delivery::BLOCKED;
}

void CarManagerUI::ShowPanel(CarDeliveringUI& panel, const CarState& car, int64_t bought) {
  if (panel.image) {
    panel.image->sprite =
        engine::Sprite::Whole(car.icon, CarState::ICON_WIDTH, CarState::ICON_HEIGHT);
  }
  if (panel.nameText) {
    panel.nameText->text = car.DisplayName(localization.Get());
  }
  if (panel.timeText) {
    panel.timeText->text = CarManager::RemainingTimeText(car, bought);
  }
  if (panel.button) {
    // The panel is filled again on each pass; without this, listeners would pile up and one click
    // would run them all.
    panel.button->onClick.RemoveAllListeners();
    // The car is captured by copy, since the reference leads into deliveringCars, whose entries
    // move or go while the button lives on.
    panel.button->onClick.AddListener([this, car] { ShowDealerDialog(car); });
  }
}

void CarManagerUI::UpdateDeliveringUI() {
  std::vector<CarState> delivered;
  for (size_t i = 0; i < deliveringCars.size(); ++i) {
    // With 2 panels and 3 cars, the third is neither shown nor checked for arrival until an
    // earlier entry leaves the list.
    if (i >= deliveringUIs.size()) {
      continue;
    }
    const auto& [car, bought] = deliveringCars[i];
    const bool arrived = CarManager::IsCarDelivered(car);
    CarDeliveringUI* panel = deliveringUIs[i].Get();
    if (panel) {
      panel->Owner().SetActive(!arrived);
      if (!arrived) {
        ShowPanel(*panel, car, bought);
      }
    }
    if (arrived) {
      delivered.push_back(car);
    }
  }
  for (size_t i = deliveringCars.size(); i < deliveringUIs.size(); ++i) {
    if (CarDeliveringUI* panel = deliveringUIs[i].Get()) {
      panel->Owner().SetActive(false);
    }
  }
  // Spawning and erasing wait until the loop over deliveringCars is done, because erasing there
  // would shift the indexes. `delivered` holds copies, so `car.id` stays valid while entries are
  // removed. Later cars move up to their new panels on the next pass.
  for (const CarState& car : delivered) {
    if (OnCarDelivered(car)) {
      std::erase_if(deliveringCars, [&car](const auto& entry) { return entry.first.id == car.id; });
    }
  }
}

engine::Routine CarManagerUI::RefreshPanels() {
  while (true) {
    UpdateDeliveringUI();
    co_await engine::WaitSeconds{PANELS_REFRESH_SECONDS};
  }
}

}  // namespace game
