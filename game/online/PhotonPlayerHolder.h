// A player of the networking service with typed access to the game's player properties: car,
// nickname, game-services id, race distance and the tuning text in pieces. Each player writes
// its own properties, so a value of the wrong type, a non-finite distance or over-long text
// reads as the default (logged once); the tuning pieces join up to the first missing or
// malformed piece, and at most MAX_TUNING_PIECES of them.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "engine/net/NetworkPlayer.h"
#include "engine/net/PropertyTable.h"

namespace game {

class PhotonPlayerHolder {
 public:
  static constexpr const char* CAR_PROPERTY = "player_car";
  static constexpr const char* NICKNAME_PROPERTY = "nickname";
  static constexpr const char* GOOGLE_PLAY_ID_PROPERTY = "gp_id";
  static constexpr const char* PASSED_DISTANCE_PROPERTY = "passed_distance";
  static constexpr const char* TUNING_STATE_PROPERTY = "tuning_state";
  static constexpr const char* DEFAULT_NICKNAME = "Blaster!";
  // Bytes per tuning piece; pieces are cut on code-point boundaries.
  static constexpr size_t TUNING_PIECE_LENGTH = 255;
  static constexpr int MAX_TUNING_PIECES = 64;
  static constexpr size_t MAX_NAME_BYTES = 64;
  static constexpr size_t MAX_ID_BYTES = 128;

  engine::NetworkPlayer Player;
  std::string carId;
  std::string nickname = DEFAULT_NICKNAME;
  std::string tuningState;
  std::string googlePlayId;
  float passedDistance = 0;

  static PhotonPlayerHolder With(const engine::NetworkPlayer& player);
  // "tuning_state_part{i}".
  static std::string TuningPieceKey(int index);

  // Read from the player's properties.
  std::string Car() const;
  std::string Nickname() const;
  std::string GooglePlayID() const;
  float PassedDistance() const;
  std::string TuningState() const;

  // Writes every property to the player, and removes tuning pieces of a longer earlier text.
  // Only the local player can be written: for another one, logs and does nothing.
  PhotonPlayerHolder& Save();
  engine::PropertyTable GenerateProperties() const;
  std::map<std::string, std::string> SaveTuningState() const;

 private:
  const engine::PropertyTable& Properties() const { return Player.CustomProperties(); }
  std::string ReadText(const char* key, const std::string& fallback, size_t maxBytes) const;
};

}  // namespace game
