// The dealer's content: the delivery and dealer interface on its own canvas (a list of delivery
// rows at the left, under a heading, and the car dialog at the top centre, clear of the
// joystick), and the volume under each dealer place that opens its dialog.
#pragma once

#include <string_view>

#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "game/ownership/CarManagerUI.h"

namespace game {

class DealerFitting {
 public:
  static constexpr std::string_view BUY_TEXT = "car_buy";
  static constexpr std::string_view PRICE_TEXT = "dealer_price";
  static constexpr std::string_view ARRIVES_TEXT = "dealer_arrives_in";
  static constexpr std::string_view IN_GARAGE_TEXT = "dealer_in_garage";
  static constexpr std::string_view SPEED_UP_TEXT = "car_speed_up";
  static constexpr std::string_view CLOSE_TEXT = "ui_close";
  static constexpr std::string_view DELIVERIES_TEXT = "dealer_deliveries";
  static constexpr std::string_view DELIVERED_TITLE_TEXT = "car_delivered_title";
  static constexpr std::string_view DELIVERED_TEXT = "car_delivered";
  // The volume round a display car: the car and a step around it, with room between places.
  static constexpr engine::Vector3 PLACE_SIZE{5, 2, 9};

  // The interface with `rows` delivery rows.
  static CarManagerUI& FitInterface(engine::Scene& scene, int rows, int sortingOrder);
  // The volume under a dealer place, on `layer`, seeing the colliders on `walker`.
  static void FitPlace(engine::SceneObject& place, int layer, engine::LayerMask walker);
};

}  // namespace game
