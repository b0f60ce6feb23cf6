/*
 * Gives the disconnect causes and error codes fixed lower-case texts. The strings are literals, so
 * callers may keep the pointers and must not free them.
 */
#include "engine/net/NetCodes.h"

namespace engine {

const char* DisconnectCauseName(DisconnectCause cause) {
  // No default case, so a compiler that checks enum switches can point out a cause added without a
  // name.
  switch (cause) {
    case DisconnectCause::NONE:
      return "none";
    case DisconnectCause::CLIENT_DISCONNECT:
      return "client disconnect";
    case DisconnectCause::CANNOT_CONNECT:
      return "cannot connect";
    case DisconnectCause::TIMEOUT:
      return "timeout";
    case DisconnectCause::SERVER_DISCONNECT:
      return "server disconnect";
    case DisconnectCause::VERSION_MISMATCH:
      return "version mismatch";
    case DisconnectCause::SERVER_FULL:
      return "server full";
    case DisconnectCause::INVALID_ADDRESS:
      return "invalid address";
  }
  // Reached by a number outside the enum, such as 42 cast to a cause.
  return "unknown";
}

const char* ErrorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::OK:
      return "ok";
    case ErrorCode::NO_MATCH:
      return "no match";
    case ErrorCode::ROOM_NOT_FOUND:
      return "room not found";
    case ErrorCode::ROOM_FULL:
      return "room full";
    case ErrorCode::ROOM_CLOSED:
      return "room closed";
    case ErrorCode::NAME_TAKEN:
      return "name taken";
    case ErrorCode::ROOM_LIMIT:
      return "room limit";
    case ErrorCode::INVALID_REQUEST:
      return "invalid request";
    case ErrorCode::NOT_ALLOWED:
      return "not allowed";
    case ErrorCode::RATE_LIMITED:
      return "rate limited";
    case ErrorCode::UNKNOWN_OPERATION:
      return "unknown operation";
    // Reads the same as the disconnect cause of that name, so the text alone does not tell the two
    // apart.
    case ErrorCode::VERSION_MISMATCH:
      return "version mismatch";
  }
  // Also keeps the result non-null for a code this build does not know.
  return "unknown";
}

}  // namespace engine
