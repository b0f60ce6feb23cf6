// What the matchmaker tells the missions; the argument each one carries is in MatchmakerEvent.
#pragma once

#include <cstdint>

namespace game {

enum class MatchmakerEventType : int32_t {
  FAIL_TO_JOIN_ROOM = 0,    // no join was made and no request is pending
  FAIL_TO_CREATE_ROOM = 1,  // the service refused to create a room
  ROOM_JOINED = 2,          // in a room, joined or created
  PLAYER_CONNECTED = 3,     // another player entered (argument: the player)
  PLAYER_DISCONNECTED = 4,  // another player left (argument: the player)
  SWITCH_ROOM_STARTED = 5,  // a join asked while in a room: the room is left first
  SWITCH_ROOM_FAIL = 6,     // never raised
  CONNECTED = 7,            // on the master server
  DISCONNECTED = 8,
  CONNECTION_LOST = 9,  // the connection failed (argument: the cause)
};

const char* MatchmakerEventTypeName(MatchmakerEventType type);

}  // namespace game
