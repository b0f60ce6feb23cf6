// Feeds arbitrary packets from a few clients to the room server core. Each chunk of the input
// is one event: a byte picks the client and what happens (connect, packet, close), two bytes give
// a packet's length. Whatever arrives, the server must neither crash nor break its own state.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/RemoteCallRegistry.h"
#include "engine/net/RoomServer.h"
#include "engine/net/WireCodec.h"

namespace {

struct NullLink final : engine::ServerLink {
  void Send(engine::ClientId, const std::vector<uint8_t>& bytes, engine::Delivery) override {
    // What the server sends must always decode.
    if (engine::wire::Decode(bytes).status != engine::wire::DecodeStatus::OK) {
      __builtin_trap();
    }
  }
  void Close(engine::ClientId) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    engine::Log::SetConsoleEnabled(false);
    engine::RemoteCallRegistry::Register("Chat");
    return true;
  }();
  (void)quiet;
  NullLink link;
  double now = 0;
  engine::ServerSettings settings;
  settings.randomSeed = 1;
  engine::RoomServer server(settings, link, [&] { return now; });
  for (engine::ClientId id = 1; id <= 4; ++id) {
    server.Accept(id, "127.0.0.1");
  }
  size_t at = 0;
  while (at + 3 <= size) {
    uint8_t op = data[at];
    size_t length = (static_cast<size_t>(data[at + 1]) << 8) | data[at + 2];
    at += 3;
    engine::ClientId client = 1 + (op & 3);
    switch ((op >> 2) & 3) {
      case 0:
      case 1: {
        size_t take = length < size - at ? length : size - at;
        server.Receive(client, data + at, take);
        at += take;
        break;
      }
      case 2:
        server.Closed(client);
        server.Accept(client, "127.0.0.1");
        break;
      case 3:
        now += (op >> 4) * 0.1;
        break;
    }
  }
  return 0;
}
