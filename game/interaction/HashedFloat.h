// A float kept in the preference store under the hashed form of a logical key, as the per-car
// fuel level and distance are. A write the store refuses is logged and keeps the old value.
#pragma once

#include <string_view>

namespace game {

class HashedFloat {
 public:
  static float Get(std::string_view logicalKey, float defaultValue);
  // False when the store refused the write.
  static bool Set(std::string_view logicalKey, float value);
};

}  // namespace game
