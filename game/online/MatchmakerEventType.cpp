/*
 * Gives each matchmaker event its enumerator's spelling, as a string literal that the caller must
 * not free.
 */
#include "game/online/MatchmakerEventType.h"

namespace game {

const char* MatchmakerEventTypeName(MatchmakerEventType type) {
  switch (type) {
    case MatchmakerEventType::FAIL_TO_JOIN_ROOM:
      return "FAIL_TO_JOIN_ROOM";
    case MatchmakerEventType::FAIL_TO_CREATE_ROOM:
      return "FAIL_TO_CREATE_ROOM";
    case MatchmakerEventType::ROOM_JOINED:
      return "ROOM_JOINED";
    case MatchmakerEventType::PLAYER_CONNECTED:
      return "PLAYER_CONNECTED";
    case MatchmakerEventType::PLAYER_DISCONNECTED:
      return "PLAYER_DISCONNECTED";
    case MatchmakerEventType::SWITCH_ROOM_STARTED:
      return "SWITCH_ROOM_STARTED";
    case MatchmakerEventType::SWITCH_ROOM_FAIL:
      return "SWITCH_ROOM_FAIL";
    case MatchmakerEventType::CONNECTED:
      return "CONNECTED";
    case MatchmakerEventType::DISCONNECTED:
      return "DISCONNECTED";
    case MatchmakerEventType::CONNECTION_LOST:
      return "CONNECTION_LOST";
  }
  // Reached only by a number outside the enumerators, such as a bad cast. The switch has no
  // default case, so a compiler that checks switches can point out a newly added enumerator
  // without a name.
  return "?";
}

}  // namespace game
