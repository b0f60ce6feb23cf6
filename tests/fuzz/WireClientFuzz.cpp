// The client side of the protocol against a hostile server: the input is a run of packets (each
// a 16-bit little-endian length and its bytes) that the server "sends" after the connection
// opens, while the game keeps making requests. Whatever the server says, the client's state
// stays its own: nothing may crash, and a room the client is in has its local player in it.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>

#include "engine/net/NetworkClient.h"
#include "engine/net/WireCodec.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using engine::TransportEvent;

class HostileServer final : public engine::ClientTransport {
 public:
  explicit HostileServer(std::deque<TransportEvent>& script) : script_(script) {}
  void Connect(const std::string&, uint16_t, int) override {
    script_.push_front({TransportEvent::Kind::CONNECTED, {}, engine::DisconnectCause::NONE});
  }
  void Send(const std::vector<uint8_t>& bytes, engine::Delivery) override {
    // What the client sends must always be a message the server can read.
    if (engine::wire::Decode(bytes).status != engine::wire::DecodeStatus::OK) {
      std::abort();
    }
  }
  void Disconnect() override { script_.clear(); }
  void Poll(std::vector<TransportEvent>& events) override {
    // One packet a poll, so the game's requests fall between them.
    if (!script_.empty()) {
      events.push_back(std::move(script_.front()));
      script_.pop_front();
    }
  }

 private:
  std::deque<TransportEvent>& script_;
};

// Reads everything an event hands over, as the networking service does.
void Read(const engine::ClientEvent& e) {
  (void)e.player.CustomProperties().Count();
  (void)e.player.UserName();
  (void)e.player.ToString();
  if (e.spawn) {
    (void)e.spawn->templateName.size();
    (void)e.spawn->viewIds.size();
  }
  if (e.args) {
    for (const engine::NetValue& value : *e.args) {
      (void)value.ToString();
    }
  }
  if (e.entries) {
    for (const engine::wire::StreamEntry& entry : *e.entries) {
      (void)entry.values.size();
    }
  }
}

void Request(engine::NetworkClient& client, int step) {
  using engine::NetValue;
  switch (client.State()) {
    case engine::ClientState::ON_MASTER:
      if (step % 2 == 0) {
        client.CreateRoom({}, {});
      } else {
        client.JoinRandomRoom({}, 0, engine::MatchMode::RANDOM, {});
      }
      break;
    case engine::ClientState::IN_ROOM: {
      if (!client.Room()->FindPlayer(client.LocalPlayer().ActorNumber()).IsValid()) {
        std::abort();
      }
      (void)client.MasterClient();
      client.SetLocalPlayerProperties({{"passed_distance", NetValue(float(step))}});
      int32_t view = client.AllocateViewId();
      if (view != 0) {
        client.SendInstantiate({"Car", {view}, {}, engine::Quaternion::Identity(), 0, {}});
        client.SendSerialize(step, {{view, {NetValue(float(step))}}});
        client.SendRemoteCall(view, "Chat", engine::RemoteTarget::ALL, {NetValue("hi")});
      }
      if (step % 5 == 4) {
        client.LeaveRoom();
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::deque<TransportEvent> script;
  for (size_t at = 0; at + 2 <= size;) {
    size_t length = data[at] | (size_t{data[at + 1]} << 8);
    at += 2;
    length = std::min(length, size - at);
    script.push_back({TransportEvent::Kind::RECEIVED,
                      std::vector<uint8_t>(data + at, data + at + length),
                      engine::DisconnectCause::NONE});
    at += length;
  }
  engine::NetworkClient client([&] { return std::make_unique<HostileServer>(script); });
  engine::ConnectTarget target;
  target.gameVersion = "1.0";
  client.Connect(target);
  for (int step = 0; step < 256 && !script.empty(); ++step) {
    client.Poll(Read);
    Request(client, step);
    client.Flush();
  }
  client.Disconnect();
  client.Poll(Read);
  return 0;
}
