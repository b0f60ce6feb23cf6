/*
 * Fills the dealer dialog for one car and keeps it in step with the stored ownership state. Show
 * copies the car into lastCar, rebinds the buy button and starts the routine that calls Refresh,
 * while the two click paths only raise intents and change nothing here. Refresh works from two
 * answers, available and delivered, so a purchase made elsewhere appears without another Show.
 */
#include "game/ownership/DealerCarDialogUI.h"

#include "engine/core/Engine.h"
#include "engine/core/TextFormat.h"
#include "engine/ui/Sprite.h"
#include "game/ownership/CarManager.h"

namespace game {

void DealerCarDialogUI::OnCreated() {
  SetShown(boughtUI, false);
  SetShown(priceUI, false);
  SetShown(deliveringUI, false);
  if (buyButton) {
    buyButton->Owner().SetActive(false);
  }
}

bool DealerCarDialogUI::IsShown() const {
  return group ? group->IsShown() : Owner().ActiveSelf();
}

void DealerCarDialogUI::Show(const CarState& car) {
  lastCar = car;
  if (!group) {
    group = Owner().GetComponent<GUIGroup>();
  }
  localization = engine::FindComponent<TextLocalizationManager>();
  if (group) {
    group->Show();
  } else {
    Owner().SetActive(true);
  }
  if (buyButton) {
    // The listener holds its own copy of the car, so the previous one must go first; otherwise one
    // click would raise the buy intent for both cars.
    buyButton->onClick.RemoveAllListeners();
    buyButton->onClick.AddListener([car] { onIntentBuyCar.Invoke(car); });
  }
  if (carImage) {
    carImage->sprite = engine::Sprite::Whole(car.icon, CarState::ICON_WIDTH, CarState::ICON_HEIGHT);
  }
  if (carNameText) {
    carNameText->text = car.DisplayName(localization.Get());
  }
  if (priceText) {
    priceText->text = engine::ToInvariantString(car.cost);
  }
  // One refresh at a time: the previous car's stops here.
  StopRoutine(refresh_);
  // When the component is inactive or disabled no routine starts, and the sections keep their last
  // state until something calls Refresh.
  if (IsActiveAndEnabled()) {
    refresh_ = StartRoutine(RefreshEverySecond());
  }
}

void DealerCarDialogUI::Hide() {
  if (group) {
    group->Hide();
  } else {
    Owner().SetActive(false);
  }
}

void DealerCarDialogUI::OnSpeedUpClick() {
  if (lastCar) {
    onIntentSpeedUpDelivery.Invoke(*lastCar);
  }
}

void DealerCarDialogUI::Refresh() {
  if (!lastCar) {
    return;
  }
  const CarState& car = *lastCar;
  const bool available = car.Available();
  const bool delivered = CarManager::IsCarDelivered(car);
  SetShown(priceUI, !available);
  if (buyButton) {
    buyButton->Owner().SetActive(!available);
  }
  SetShown(boughtUI, available && delivered);
  // Available but not delivered gives the count-down; available and delivered gives boughtUI; not
  // available gives the price and buy button, whatever delivered says.
  const bool delivering = available && !delivered;
  SetShown(deliveringUI, delivering);
  if (speedUpButton) {
    speedUpButton->Owner().SetActive(delivering);
  }
  if (delivering && timerText) {
    timerText->text = CarManager::RemainingTimeText(car, CarManager::GetBoughtDate(car));
  }
}

engine::Routine DealerCarDialogUI::RefreshEverySecond() {
  while (true) {
    Refresh();
    co_await engine::WaitSeconds{REFRESH_SECONDS};
  }
}

void DealerCarDialogUI::SetShown(const engine::Ref<engine::SceneObject>& section, bool shown) {
  if (engine::SceneObject* object = section.Get()) {
    object->SetActive(shown);
  }
}

}  // namespace game
