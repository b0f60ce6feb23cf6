// How a catalogue car is unlocked, stored as a 32-bit integer in the catalogue. Free cars are
// always available and delivered; money cars are bought at a dealer; ad cars stay locked (no
// path unlocks them).
#pragma once

#include <cstdint>

namespace game {

enum class LockType : int32_t {
  NONE = 0,
  MONEY = 1,
  AD = 3,
};

}  // namespace game
