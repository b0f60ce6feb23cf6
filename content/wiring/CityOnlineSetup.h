// The city's online free ride, wired while the scene is built: its panel (the enter prompt, the
// nickname dialog, the "Waiting for players" indicator, the count-down, the in-game bar with
// Leave, the players count and the chat button, the chat with six rows, the result cards), the
// start volume and marker at the free-ride place, eight start places on the street beside it, and
// the mission's scene network identity, which is the same on every client so the mission's remote
// calls meet.
#pragma once

#include <cstdint>
#include <string_view>

#include "content/wiring/CitySetup.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/math/Vector3.h"
#include "game/multiplayer/OnlineFreeRide.h"
#include "game/multiplayer/OnlineFreeRideUI.h"

namespace game {

class CityOnlineSetup {
 public:
  struct Options {
    // The start volume's centre on the street, and which way the start places face.
    engine::Vector3 start;
    float yaw = 0;
    int missionZoneLayer = 0;
    engine::LayerMask playerCar;
    // What occupies a start place.
    engine::LayerMask cars;
  };

  static constexpr std::string_view FREE_RIDE_ID = "online_free_ride";
  static constexpr std::string_view TITLE_TEXT = "mission_online_free_ride_title";
  static constexpr std::string_view NICKNAME_TITLE_TEXT = "online_nickname_title";
  static constexpr std::string_view NICKNAME_HINT_TEXT = "online_nickname_hint";
  static constexpr std::string_view OK_TEXT = "online_ok";
  static constexpr std::string_view CANCEL_TEXT = "online_cancel";
  static constexpr std::string_view WAITING_TEXT = "online_waiting";
  static constexpr std::string_view LEAVE_TEXT = "online_leave";
  static constexpr std::string_view NO_GAME_TITLE_TEXT = "online_no_game_title";
  static constexpr std::string_view NO_GAME_TEXT = "online_no_game";
  static constexpr std::string_view DISCONNECTED_TITLE_TEXT = "online_disconnected_title";
  static constexpr std::string_view DISCONNECTED_TEXT = "online_disconnected";
  static constexpr std::string_view PLAYERS_TEXT = "online_players";
  static constexpr std::string_view CHAT_TEXT = "online_chat";
  static constexpr std::string_view CHAT_EMPTY_TEXT = "online_chat_empty";
  static constexpr std::string_view CHAT_HINT_TEXT = "online_chat_hint";
  static constexpr std::string_view SEND_TEXT = "online_send";
  static constexpr std::string_view CLOSE_TEXT = "ui_close";
  static constexpr int CHAT_ROWS = 6;
  // The scene identity of the free ride's panel, which carries the chat.
  static constexpr int32_t CHAT_VIEW_ID = 802;
  // The scene identity of the free-ride mission on every client.
  static constexpr int32_t FREE_RIDE_VIEW_ID = 801;
  static constexpr int PLACES = 8;

  struct Result {
    OnlineFreeRideUI* panel = nullptr;
    OnlineFreeRide* freeRide = nullptr;
  };

  static Result Wire(engine::Scene& scene, const Options& options, const CityUiKit& ui);
};

}  // namespace game
