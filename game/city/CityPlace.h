// Marks a named place of the city (a garage place, a police post, a mission start): its kind
// and index as the layout gives them, and the localisation id of its title. The game's Parts
// find their places through it and add their own components to the same object.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class CityPlace final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CityPlace)

  std::string kind;
  int index = 0;
  std::string titleId;  // empty: the place has no title
  // How far back from the place, against its facing, a visitor stands to see it; negative
  // stands them before its face (a car for sale, looked at from its dialog's volume).
  float standOff = 14;

  // The active places of `kind` in the loaded scenes, in index order.
  static std::vector<CityPlace*> FindAll(std::string_view kind);
  // Null when there is none.
  static CityPlace* Find(std::string_view kind, int index = 0);
};

}  // namespace game
