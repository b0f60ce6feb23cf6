// The numbered vocabulary shared by the client, the server and the wire: why a connection ended,
// why a room operation failed, how random matching picks, what kind of lobby scopes it, and who
// hears a remote call. Values travel as integers, so they never change meaning.
#pragma once

#include <cstdint>

namespace engine {

enum class DisconnectCause : int32_t {
  NONE = 0,
  CLIENT_DISCONNECT = 1,  // the game asked
  CANNOT_CONNECT = 2,     // no answer from the server address
  TIMEOUT = 3,            // the connection went silent
  SERVER_DISCONNECT = 4,  // the server closed it (malformed traffic, a flood, shutdown)
  VERSION_MISMATCH = 5,   // another protocol or game version
  SERVER_FULL = 6,        // the server's player limit or per-address cap
  INVALID_ADDRESS = 7,    // the server address did not resolve
};

// Room operations, named in operation-failed answers.
enum class RoomOperation : int32_t { JOIN_RANDOM = 1, CREATE = 2, JOIN = 3 };

enum class ErrorCode : int32_t {
  OK = 0,
  NO_MATCH = 1,  // no open, non-full room matched a random join
  ROOM_NOT_FOUND = 2,
  ROOM_FULL = 3,
  ROOM_CLOSED = 4,
  NAME_TAKEN = 5,
  ROOM_LIMIT = 6,       // the server holds its maximum of rooms
  INVALID_REQUEST = 7,  // a value out of the server's limits
  NOT_ALLOWED = 8,      // ownership or membership refused it
  RATE_LIMITED = 9,
  UNKNOWN_OPERATION = 10,  // a remote call name the server does not know
  VERSION_MISMATCH = 11,   // the room was made by a build of another content version
};

// How a random join picks among matching rooms.
enum class MatchMode : int32_t { FILL = 0, SERIAL = 1, RANDOM = 2 };

// The lobby a room is listed in. It only scopes matching; clients never join it.
enum class LobbyType : int32_t { DEFAULT = 0, QUERY = 2, ASYNC_RANDOM = 3 };

enum class RemoteTarget : int32_t { ALL = 0, OTHERS = 1, MASTER = 2 };

enum class RoomFlag : int32_t { OPEN = 0, VISIBLE = 1 };

// How a packet travels: reliable and ordered, or unreliable but never older than the last one.
enum class Delivery { RELIABLE, SEQUENCED };

// View ids: an actor's instantiations take ids in its own block of VIEWS_PER_ACTOR; ids below
// the first block belong to scene-placed identities, owned by the master client.
constexpr int32_t VIEWS_PER_ACTOR = 1000;
constexpr bool IsSceneViewId(int32_t viewId) {
  return viewId > 0 && viewId < VIEWS_PER_ACTOR;
}
constexpr int32_t ViewIdBlockOwner(int32_t viewId) {
  return viewId / VIEWS_PER_ACTOR;
}

const char* DisconnectCauseName(DisconnectCause cause);
const char* ErrorCodeName(ErrorCode code);

}  // namespace engine
