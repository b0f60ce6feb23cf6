// The few player-wide values that are neither money nor car data: the default car (the car the
// player last drove), the online nickname and the charity bonus. The static properties read and
// write the preference store on every access; nothing is cached. A GameState object is a
// snapshot of them, also the shape of its JSON text {"defaultCar", "nickname", "charityBonus"}.
#pragma once

#include <string>
#include <string_view>

namespace game {

struct GameState {
  static constexpr std::string_view DEFAULT_CAR_KEY = "player_car";
  static constexpr std::string_view NICKNAME_KEY = "player_nickname";
  // Stored under its hashed form.
  static constexpr std::string_view CHARITY_BONUS_KEY = "charity_bonus";
  static constexpr std::string_view DEFAULT_NICKNAME = "Player";

  std::string defaultCar;
  std::string nickname{DEFAULT_NICKNAME};
  float charityBonus = 0;

  // Filled from the store.
  GameState();

  // Empty when never set.
  static std::string DefaultCar();
  static void SetDefaultCar(std::string_view carId);
  // "Player" when never set.
  static std::string Nickname();
  static void SetNickname(std::string_view nickname);
  // 0 when never set.
  static float CharityBonus();
  static void SetCharityBonus(float bonus);

  // Writes the three fields through the static setters.
  void Save() const;
  // The JSON text of a freshly read GameState.
  static std::string Serialize();
  // Members missing from `json` keep the fresh-install values; a malformed text is logged and
  // gives those values.
  static GameState Deserialize(std::string_view json);

 private:
  struct Blank {};
  explicit GameState(Blank) {}
};

}  // namespace game
