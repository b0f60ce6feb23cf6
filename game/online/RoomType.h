// The kinds of room the game makes, sent as a 32-bit integer in the room's "room_type".
#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class RoomType : int32_t {
  UNDEFINED = 0,
  FREE_RIDE = 1,
  SPRINT_RACE = 2,
  LAP_RACE = 3,
  PURSUIT = 4,
  TIME_TRIAL = 5,
  GENERIC = 6,
};

// The enumerator's name; a value outside the enumeration prints as its number.
std::string RoomTypeName(RoomType type);
// UNDEFINED for a value outside 0-6.
RoomType RoomTypeFromInt(int32_t value);

}  // namespace game
