/*
 * Keeps one entry per car id: handing over a listed car refreshes its bought moment in place, so
 * its position and noted CarState stay unchanged.
 */
#include "game/ownership/CarManagerUI.h"

#include <algorithm>

#include "game/ownership/CarManager.h"

namespace game {

void CarManagerUI::DeliverCar(const CarState& car) {
  const int64_t bought = CarManager::GetBoughtDate(car);
  auto it = std::find_if(deliveringCars.begin(), deliveringCars.end(),
                         [&car](const auto& entry) { return entry.first.id == car.id; });
  if (it == deliveringCars.end()) {
    deliveringCars.emplace_back(car, bought);
  } else {
    it->second = bought;
  }
}

}  // namespace game
