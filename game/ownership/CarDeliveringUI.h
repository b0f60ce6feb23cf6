// One delivery panel: a car awaiting delivery with its picture, name and remaining time; its
// button opens the car's dealer dialog.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class CarDeliveringUI final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CarDeliveringUI)

  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Button> button;

  CarDeliveringUI() = default;
  template <class V>
  static void Fields(V&& v) {
    v("image", &CarDeliveringUI::image);
    v("nameText", &CarDeliveringUI::nameText);
    v("timeText", &CarDeliveringUI::timeText);
    v("button", &CarDeliveringUI::button);
  }
  CITYDRIVE_COPY_BY_FIELDS(CarDeliveringUI, Component)
};

}  // namespace game
