// The dealer dialog of one car: its picture, name and price, and by the car's state the buy
// button (not bought), the delivery count-down with the speed-up button (bought, on its way) or
// the note that it stands in the garage (delivered). The sections follow the stored state
// right away and then every second, for the one car shown last: a new Show replaces the
// previous car's refresh, and a Show during the fade-out of a Hide ends shown.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ProcessState.h"
#include "game/ownership/CarState.h"
#include "game/ui/GUIGroup.h"
#include "game/ui/TextLocalizationManager.h"

namespace game {

class DealerCarDialogUI final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(DealerCarDialogUI)

  static constexpr float REFRESH_SECONDS = 1;

  engine::Ref<engine::Image> carImage;
  engine::Ref<engine::Text> carNameText;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::SceneObject> boughtUI;
  engine::Ref<engine::SceneObject> deliveringUI;
  engine::Ref<engine::SceneObject> priceUI;
  engine::Ref<engine::Button> buyButton;
  engine::Ref<engine::Button> speedUpButton;
  engine::Ref<GUIGroup> group;
  engine::Ref<TextLocalizationManager> localization;
  std::optional<CarState> lastCar;

  // Raised when the player asks to buy a car, or to have its delivery sped up.
  static inline ProcessWideDelegate<const CarState&> onIntentBuyCar;
  static inline ProcessWideDelegate<const CarState&> onIntentSpeedUpDelivery;

  DealerCarDialogUI() = default;
  template <class V>
  static void Fields(V&& v) {
    v("carImage", &DealerCarDialogUI::carImage);
    v("carNameText", &DealerCarDialogUI::carNameText);
    v("priceText", &DealerCarDialogUI::priceText);
    v("timerText", &DealerCarDialogUI::timerText);
    v("boughtUI", &DealerCarDialogUI::boughtUI);
    v("deliveringUI", &DealerCarDialogUI::deliveringUI);
    v("priceUI", &DealerCarDialogUI::priceUI);
    v("buyButton", &DealerCarDialogUI::buyButton);
    v("speedUpButton", &DealerCarDialogUI::speedUpButton);
    v("group", &DealerCarDialogUI::group);
  }
  CITYDRIVE_COPY_BY_FIELDS(DealerCarDialogUI, Component)

  void Show(const CarState& car);
  void Hide();
  bool IsShown() const;
  // Bound to the speed-up button.
  void OnSpeedUpClick();
  // Brings the sections up to the stored state of the car shown now.
  void Refresh();

 protected:
  void OnCreated() override;

 private:
  engine::Routine RefreshEverySecond();
  static void SetShown(const engine::Ref<engine::SceneObject>& section, bool shown);

  engine::RoutineHandle refresh_;
};

}  // namespace game
