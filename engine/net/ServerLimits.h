// What the room server admits from one client. Every request is checked against these before it
// touches a room; a request past a limit is refused (or the client cut), never trusted. The
// defaults admit the game's own traffic with room to spare: player properties re-saved five
// times a second, tuning texts in 255-character pieces, ten car records a second per player.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

struct ServerLimits {
  // Transport: the biggest packet a peer may send, and what it may have queued.
  size_t maxPacketBytes = 16 * 1024;
  size_t maxWaitingBytes = 256 * 1024;
  int maxPeersPerAddress = 4;
  // What may wait for one peer's acknowledgement; a peer that stops acknowledging would
  // otherwise hold the server's memory for as long as it stays connected.
  size_t maxQueuedBytes = 1024 * 1024;

  // Server-wide.
  int maxClients = 2000;
  int maxRooms = 500;
  int maxPlayersPerRoom = 64;  // also what a room of "0 = no limit" holds

  // Per client and second, with a burst allowance of twice the rate.
  double messagesPerSecond = 120;
  double bytesPerSecond = 64 * 1024;
  // Messages dropped within one second past which the client is cut as a flood.
  int floodDropLimit = 60;

  // Message contents.
  size_t maxNameLength = 64;  // room, template, operation, user names and property keys
  size_t maxTextLength = 1024;
  int maxProperties = 64;  // per table, after the merge
  int maxViewsPerSpawn = 16;
  int maxSpawnsPerPlayer = 64;
  int maxValuesPerCall = 16;  // remote call arguments, instantiation data
  int maxStreamEntries = 64;
  int maxStreamValues = 128;  // per identity and tick
};

}  // namespace engine
