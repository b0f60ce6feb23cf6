// What two builds must share to play together, beside the game's version text "1.0" and the
// engine's wire protocol: the networked content (the templates instantiated by name, their
// instantiation data and the stream records). Raise it with any change to one of them.
#pragma once

#include <cstdint>

namespace game {

struct OnlineVersion {
  // 2: stream records quantised and thinned, the shared sun; 3: the networked car templates, their
  // record and shared sounds and lamps, the free ride's scene identity.
  static constexpr int32_t CONTENT = 3;
};

}  // namespace game
