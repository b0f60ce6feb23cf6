/*
 * Converts room types to names and from integers, both bounded by the size of one name table.
 */
#include "game/online/RoomType.h"

#include <array>

namespace game {

namespace {
// Indexed by the enumerator's value, so the order must follow RoomType: 3 gives LAP_RACE.
constexpr std::array<const char*, 7> NAMES = {"UNDEFINED", "FREE_RIDE",  "SPRINT_RACE", "LAP_RACE",
                                              "PURSUIT",   "TIME_TRIAL", "GENERIC"};
}

std::string RoomTypeName(RoomType type) {
  auto value = static_cast<int32_t>(type);
  if (value >= 0 && value < static_cast<int32_t>(NAMES.size())) {
    return NAMES[static_cast<size_t>(value)];
  }
  return std::to_string(value);
}

RoomType RoomTypeFromInt(int32_t value) {
  if (value >= 0 && value < static_cast<int32_t>(NAMES.size())) {
    return static_cast<RoomType>(value);
  }
  return RoomType::UNDEFINED;
}

}  // namespace game
