/*
 * Converts between a player's property table and the holder's plain fields. With fills the fields
 * through the typed readers, which look the value up in Player again at each call; Save goes the
 * other way, from the fields through GenerateProperties to the service. The fields are thus a
 * snapshot: a later property change shows in the readers but not in them. Tuning text travels as
 * numbered pieces, split by SaveTuningState and joined again by TuningState.
 */
#include "game/online/PhotonPlayerHolder.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/net/NetworkService.h"
#include "game/online/PeerText.h"

namespace game {

namespace {

// The log key holds the player, the property and the shown text, so a different bad value of the
// same property is logged again. The cut to 80 bytes bounds both the key and the line.
void WarnMalformed(const engine::NetworkPlayer& player, const std::string& key,
                   const engine::NetValue& value) {
  std::string shown = value.ToString().substr(0, 80);
  PeerText::WarnOnce(
      std::to_string(player.ActorNumber()) + ":" + key + ":" + shown,
      "Player " + std::to_string(player.ActorNumber()) + " property \"" + key + "\" = " + shown);
}

}  // namespace

PhotonPlayerHolder PhotonPlayerHolder::With(const engine::NetworkPlayer& player) {
  PhotonPlayerHolder holder;
  // Set first, because the readers below take their values from its properties.
  holder.Player = player;
  holder.carId = holder.Car();
  holder.nickname = holder.Nickname();
  holder.googlePlayId = holder.GooglePlayID();
  holder.passedDistance = holder.PassedDistance();
  holder.tuningState = holder.TuningState();
  return holder;
}

std::string PhotonPlayerHolder::TuningPieceKey(int index) {
  return std::string(TUNING_STATE_PROPERTY) + "_part" + std::to_string(index);
}

std::string PhotonPlayerHolder::ReadText(const char* key, const std::string& fallback,
                                         size_t maxBytes) const {
  const engine::NetValue* value = Properties().Find(key);
  if (!value) {
    return fallback;
  }
  // The size is tested before cleaning, so over-long text gives the fallback and not a shortened
  // name: with a limit of 64, 64 bytes pass and 65 do not.
  if (value->Type() != engine::NetValueType::TEXT || value->AsText().size() > maxBytes) {
    WarnMalformed(Player, key, *value);
    return fallback;
  }
  return PeerText::Clean(value->AsText(), maxBytes);
}

std::string PhotonPlayerHolder::Car() const {
  return ReadText(CAR_PROPERTY, "", MAX_NAME_BYTES);
}

std::string PhotonPlayerHolder::Nickname() const {
  return ReadText(NICKNAME_PROPERTY, DEFAULT_NICKNAME, MAX_NAME_BYTES);
}

std::string PhotonPlayerHolder::GooglePlayID() const {
  return ReadText(GOOGLE_PLAY_ID_PROPERTY, "", MAX_ID_BYTES);
}

float PhotonPlayerHolder::PassedDistance() const {
  const engine::NetValue* value = Properties().Find(PASSED_DISTANCE_PROPERTY);
  if (!value) {
    return 0;
  }
  if (value->Type() != engine::NetValueType::FLOAT || !std::isfinite(value->AsFloat())) {
    WarnMalformed(Player, PASSED_DISTANCE_PROPERTY, *value);
    return 0;
  }
  return value->AsFloat();
}

std::string PhotonPlayerHolder::TuningState() const {
  std::string joined;
  for (int i = 0; i < MAX_TUNING_PIECES; ++i) {
    std::string key = TuningPieceKey(i);
    const engine::NetValue* piece = Properties().Find(key);
    if (!piece) {
      // Joining past a gap would put later text in the wrong place, so reading ends here with what
      // came before.
      break;
    }
    if (piece->Type() != engine::NetValueType::TEXT ||
        piece->AsText().size() > TUNING_PIECE_LENGTH) {
      WarnMalformed(Player, key, *piece);
      break;
    }
    joined += piece->AsText();
  }
  // Cleaned once, after joining, so a character split between two pieces is whole again by then.
  return PeerText::Clean(joined, TUNING_PIECE_LENGTH * MAX_TUNING_PIECES);
}

std::map<std::string, std::string> PhotonPlayerHolder::SaveTuningState() const {
  std::map<std::string, std::string> pieces;
  std::string_view rest = tuningState;
  for (int i = 0; !rest.empty() && i < MAX_TUNING_PIECES; ++i) {
    // With cuts at the full 255 bytes, 600 bytes become pieces of 255, 255 and 90.
    size_t cut = PeerText::CutPoint(rest, TUNING_PIECE_LENGTH);
    // No cut point was found: take the bytes as they are, since a cut of 0 would leave the rest
    // unchanged and fill the remaining pieces with empty text.
    if (cut == 0) {
      cut = rest.size() < TUNING_PIECE_LENGTH ? rest.size() : TUNING_PIECE_LENGTH;
    }
    pieces.emplace(TuningPieceKey(i), std::string(rest.substr(0, cut)));
    rest.remove_prefix(cut);
  }
  return pieces;
}

engine::PropertyTable PhotonPlayerHolder::GenerateProperties() const {
  engine::PropertyTable table;
  table.Set(CAR_PROPERTY, carId);
  table.Set(NICKNAME_PROPERTY, nickname);
  // None removes the key: a player not signed in has no id.
  table.Set(GOOGLE_PLAY_ID_PROPERTY,
            googlePlayId.empty() ? engine::NetValue() : engine::NetValue(googlePlayId));
  table.Set(PASSED_DISTANCE_PROPERTY, passedDistance);
  std::map<std::string, std::string> pieces = SaveTuningState();
  // Keys are rebuilt from the index because the map sorts them as text, with part10 before part2.
  for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
    std::string key = TuningPieceKey(i);
    table.Set(key, pieces[key]);
  }
  return table;
}

PhotonPlayerHolder& PhotonPlayerHolder::Save() {
  engine::NetworkService* service = engine::NetworkService::Find();
  if (!service || !Player.IsValid() || !Player.IsLocal()) {
    engine::Log::Warning("Player properties not saved: no local player");
    return *this;
  }
  engine::PropertyTable table = GenerateProperties();
  // Pieces of a longer earlier text would be appended by readers: remove them.
  int count = static_cast<int>(SaveTuningState().size());
  // Going from three pieces to one removes part1 and part2 and stops at the absent part3.
  for (int i = count; i < MAX_TUNING_PIECES && Properties().Has(TuningPieceKey(i)); ++i) {
    table.Set(TuningPieceKey(i), engine::NetValue());
  }
  service->SetLocalPlayerProperties(table);
  return *this;
}

}  // namespace game
