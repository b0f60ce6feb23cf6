// Feeds arbitrary properties (the game's keys, values of any type) to the player and room reads.
// Whatever another client wrote, they must give valid, capped UTF-8, a finite distance and a
// room type of the enumeration.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Utf16.h"
#include "game/online/PeerText.h"
#include "game/online/PhotonPlayerHolder.h"
#include "game/online/PhotonRoomHolder.h"

namespace {

// An input byte modulo the table's length picks the key, so the values land under names from the
// game and not under random text.
const char* const KEYS[] = {"room_type",
                            "room_map",
                            "player_car",
                            "nickname",
                            "gp_id",
                            "passed_distance",
                            "tuning_state_part0",
                            "tuning_state_part1",
                            "tuning_state_part2",
                            "tuning_state_part3"};

// Passes only if the trip to UTF-16 and back gives the same bytes; a malformed sequence cannot
// survive it, since UTF-16 has no form for stray bytes.
bool ValidUtf8(const std::string& text) {
  return engine::ToUtf8(engine::ToUtf16(text)) == text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto state = std::make_shared<engine::PlayerState>();
  size_t at = 0;
  // Each pass takes a key byte, a kind byte, a length byte and then the payload. It advances by at
  // least three, so the loop ends.
  while (at + 2 <= size) {
    const char* key = KEYS[data[at] % std::size(KEYS)];
    uint8_t kind = data[at + 1] % 4;
    size_t length = at + 2 < size ? data[at + 2] : 0;
    at += 3;
    // When the length byte was missing, `at` is now one past `size`, and the unsigned subtraction
    // would wrap without the test. With 10 bytes, `at` 3 and a stated length of 200, only 7 are
    // taken.
    length = std::min(length, size > at ? size - at : 0);
    std::string bytes(reinterpret_cast<const char*>(data + std::min(at, size)), length);
    at += length;
    float f = 0;
    // A payload under four bytes leaves the rest of `f` zero; four or more can give any bit
    // pattern, NaN and infinity included.
    std::memcpy(&f, bytes.data(), std::min(bytes.size(), sizeof f));
    switch (kind) {
      case 0:
        state->properties.Set(key, engine::NetValue(bytes));
        break;
      case 1:
        state->properties.Set(key, engine::NetValue(f));
        break;
      case 2:
        state->properties.Set(key, engine::NetValue(static_cast<int32_t>(length)));
        break;
      default:
        state->properties.Set(key, engine::NetValue(length % 2 == 0));
    }
  }
  using game::PhotonPlayerHolder;
  PhotonPlayerHolder h = PhotonPlayerHolder::With(engine::NetworkPlayer(state));
  if (!std::isfinite(h.passedDistance) || !ValidUtf8(h.nickname) || !ValidUtf8(h.carId) ||
      !ValidUtf8(h.googlePlayId) || !ValidUtf8(h.tuningState) ||
      h.nickname.size() > PhotonPlayerHolder::MAX_NAME_BYTES ||
      h.tuningState.size() >
          PhotonPlayerHolder::TUNING_PIECE_LENGTH * PhotonPlayerHolder::MAX_TUNING_PIECES) {
    std::abort();
  }
  game::RoomType type = game::PhotonRoomHolder::TypeOf(state->properties);
  std::string map = game::PhotonRoomHolder::MapOf(state->properties);
  // The type must come back unchanged through its integer, so a value that RoomTypeFromInt maps
  // elsewhere stops the run.
  if (game::RoomTypeFromInt(static_cast<int32_t>(type)) != type || !ValidUtf8(map) ||
      game::RoomTypeName(type).empty()) {
    std::abort();
  }
  // ValidUtf8 accepts a newline in the nickname, so ForLog itself has to keep the name on one log
  // line.
  std::string logged = game::PeerText::ForLog(h.nickname);
  if (logged.find('\n') != std::string::npos) {
    std::abort();
  }
  return 0;
}
