#include "game/persistence/HashedKey.h"

#include "engine/core/Utf16.h"

namespace game {

int32_t KeyHash(std::u16string_view units) {
  // Two interleaved lanes over even and odd code units; a zero unit ends its lane's walk.
  uint32_t h1 = 5381;
  uint32_t h2 = 5381;
  for (size_t i = 0; i < units.size(); i += 2) {
    if (units[i] == 0) {
      break;
    }
    h1 = (h1 * 33u) ^ units[i];
    if (i + 1 >= units.size() || units[i + 1] == 0) {
      break;
    }
    h2 = (h2 * 33u) ^ units[i + 1];
  }
  return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

int32_t KeyHash(std::string_view logicalKey) {
  return KeyHash(engine::ToUtf16(logicalKey));
}

std::string HashedKey(std::string_view logicalKey) {
  return std::to_string(KeyHash(logicalKey));
}

}  // namespace game
