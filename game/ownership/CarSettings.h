// The car catalogue, the data asset "Cars" ({"cars": [entries]} in the content folder). Entry i
// belongs to the i-th garage place, the i-th dealer place and the i-th main-menu toggle. Loaded
// on first use and kept for the process; a missing or malformed asset is logged, leaves no
// catalogue, and is tried again at the next access.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/ownership/CarState.h"

namespace engine {
class SceneObject;
}

namespace game {

class CarSettings {
 public:
  static constexpr std::string_view FILE_NAME = "Cars";
  static constexpr std::string_view FOLDER_PATH = "Assets/Resources";
  static constexpr std::string_view SETTINGS_FILE = "Cars";
  static constexpr std::string_view SETTINGS_PATH = "Assets/Resources/Cars.asset";

  std::vector<CarState> cars;

  // The loaded catalogue, or null when the asset cannot be read.
  static const CarSettings* Instance();
  // Drops the held catalogue; the next Instance loads the asset again.
  static void Unload();
  // Reads a catalogue from its JSON text; null (logged, naming where it failed) when malformed.
  static std::unique_ptr<CarSettings> FromJsonText(std::string_view text);

  // Null for an empty id or when no entry has it; the first of equal ids otherwise.
  const CarState* FindCarById(std::string_view id) const;
  // The entry's place in `cars`; -1 when it is not one of them (compared by id).
  int IndexOf(const CarState& car) const;

  // The player's default car in the catalogue, or else the entry `ownCar` was made from; null
  // when neither is known.
  static const CarState* PlayerCar(const engine::SceneObject* ownCar);
};

}  // namespace game
