// The keyboard and pad actions of the game's own controls, bound on first use unless bound
// already: interact F / pad Y (taps the nearest thumb's control), horn H / pad left stick,
// lights L / pad d-pad up, left blinker Z, right blinker X, hazard V / pad d-pad down, a strike
// with the weapon in hand R / pad X (not E: Q and E set the sun's pace); entering and leaving is
// EnterExitKey's G / pad Start. On-screen controls carry a TouchEmulator with these names, so keys
// and pad press the same controls a finger does.
#pragma once

#include <string_view>

namespace engine {
class InputActions;
}

namespace game {

class GameKeys {
 public:
  static constexpr std::string_view INTERACT = "interact";
  static constexpr std::string_view HORN = "horn";
  static constexpr std::string_view LIGHTS = "lights";
  static constexpr std::string_view LEFT_BLINKER = "left-blinker";
  static constexpr std::string_view RIGHT_BLINKER = "right-blinker";
  static constexpr std::string_view HAZARD = "hazard";
  static constexpr std::string_view FIRE = "fire";
  // The mission panel's Start and Leave buttons.
  static constexpr std::string_view MISSION_START = "mission-start";
  static constexpr std::string_view MISSION_LEAVE = "mission-leave";

  static void BindDefaults(engine::InputActions& actions);
};

}  // namespace game
