/*
 * Moves three player values between the preference store, a GameState snapshot and JSON text.
 * Reads go straight to the current store, while writes pass through one helper that turns a
 * refused write into a logged warning. Serialize starts from a snapshot read from the store;
 * Deserialize starts from a blank one and leaves the store alone until Save is called.
 */
#include "game/core/GameState.h"

#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/persistence/HashedKey.h"

namespace game {

CITYDRIVE_JSON_RECORD(GameState, defaultCar, nickname, charityBonus)

namespace {

// A refused write keeps the old value; the game goes on.
template <class F>
void Store(std::string_view key, F write) {
  // Only PrefsWriteError is absorbed here; any other exception reaches the setter's caller.
  try {
    write(*engine::Prefs::Current());
  } catch (const engine::PrefsWriteError& e) {
    engine::Log::Warning("GameState: could not store " + std::string(key) + ": " + e.what());
  }
}

const std::string& CharityBonusKey() {
  // Hashed once, on first use, then reused by reads and writes alike.
  static const std::string key = HashedKey(GameState::CHARITY_BONUS_KEY);
  return key;
}

}  // namespace

GameState::GameState()
    : defaultCar(DefaultCar()), nickname(Nickname()), charityBonus(CharityBonus()) {}

std::string GameState::DefaultCar() {
  return engine::Prefs::Current()->GetString(DEFAULT_CAR_KEY, "");
}
void GameState::SetDefaultCar(std::string_view carId) {
  Store(DEFAULT_CAR_KEY, [&](auto& store) { store.SetString(DEFAULT_CAR_KEY, carId); });
}
std::string GameState::Nickname() {
  return engine::Prefs::Current()->GetString(NICKNAME_KEY, std::string(DEFAULT_NICKNAME));
}
void GameState::SetNickname(std::string_view nickname) {
  Store(NICKNAME_KEY, [&](auto& store) { store.SetString(NICKNAME_KEY, nickname); });
}
float GameState::CharityBonus() {
  return engine::Prefs::Current()->GetFloat(CharityBonusKey(), 0);
}
void GameState::SetCharityBonus(float bonus) {
  // The warning names the plain key, although the value is written under the hashed one.
  Store(CHARITY_BONUS_KEY, [&](auto& store) { store.SetFloat(CharityBonusKey(), bonus); });
}

// Each setter handles its own refused write, so one failure does not keep the later fields from
// being stored.
void GameState::Save() const {
  SetDefaultCar(defaultCar);
  SetNickname(nickname);
  SetCharityBonus(charityBonus);
}

std::string GameState::Serialize() {
  return engine::ToJson(GameState());
}

GameState GameState::Deserialize(std::string_view json) {
  // The default constructor would read the store, and members missing from the text would then
  // keep this player's values.
  GameState state{Blank{}};
  std::string problem;
  if (!engine::FromJson(json, state, &problem)) {
    // The stored text is shown in part: the problem names where it broke.
    constexpr size_t SHOWN = 200;
    std::string shown(json.substr(0, SHOWN));
    engine::Log::Error("GameState: cannot read " + shown + (json.size() > SHOWN ? "..." : "") +
                       ": " + problem);
  }
  return state;
}

}  // namespace game
