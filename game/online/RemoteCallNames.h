// The operation names the game calls remotely. The room server relays only names it knows, so
// this one list serves both ends: the game registers it with the networking service, and
// citydrive-server admits it with no flags.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

class RemoteCallNames {
 public:
  static constexpr std::string_view START_COUNT_DOWN = "StartCountDown";
  static constexpr std::string_view ON_RACE_START = "OnRaceStart";
  static constexpr std::string_view ON_ITEM_PICKED_UP = "OnItemPickedUp";
  static constexpr std::string_view CHAT = "Chat";

  static std::vector<std::string> All();
  // Lists every name with the process's remote-call registry (an in-process server reads it).
  static void Register();
};

}  // namespace game
