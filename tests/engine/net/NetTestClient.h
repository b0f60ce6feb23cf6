// A protocol client for tests that records every event it hears as a short line ("joined",
// "entered:2", "call:Chat:1:text \"hi\"") and keeps the transport it made, so a test can also
// push raw bytes through the same connection.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/LoopbackServer.h"
#include "engine/net/NetworkClient.h"

namespace engine::testing {

class NetTestClient {
 public:
  using Factory = std::function<std::unique_ptr<ClientTransport>()>;

  // Wraps the factory so that each transport it makes leaves a plain pointer in `raw` while the
  // client takes ownership. The lambda holds `this`, so the object has to stay at its address; the
  // tests keep it as a local or behind a unique_ptr.
  explicit NetTestClient(Factory factory)
      : client([this, factory] {
          auto transport = factory();
          raw = transport.get();
          return transport;
        }) {}
  // The factory refers to the server, which must still exist whenever a transport is made.
  NetTestClient(LoopbackServer& server, std::string address = "127.0.0.1")
      : NetTestClient([&server, address] { return server.CreateTransport(address); }) {}

  void Poll() {
    client.Poll([this](const ClientEvent& e) { Record(e); });
  }
  // The lines recorded since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    // The swap hands the lines over without copying them and leaves the record empty.
    out.swap(events);
    return out;
  }
  // Compares whole lines, and a line counts until Take() removes it, however long ago it was
  // heard.
  bool Heard(const std::string& line) const {
    for (const std::string& e : events) {
      if (e == line) {
        return true;
      }
    }
    return false;
  }
  // Bypasses the client's own encoding. The factory must have run first, since `raw` is null until
  // then.
  void SendRaw(const std::vector<uint8_t>& bytes) { raw->Send(bytes, Delivery::RELIABLE); }

  NetworkClient client;
  // Not owned. It is declared after `client`, so its null is written once the client is built; a
  // pointer set during the client's construction would be lost.
  ClientTransport* raw = nullptr;
  std::vector<std::string> events;
  // The entering player's properties, as they stood when "entered" was heard.
  std::vector<PropertyTable> enteredProperties;
  std::function<void(const ClientEvent&)> onEvent;

 private:
  void Record(const ClientEvent& e) {
    using Kind = ClientEvent::Kind;
    std::string actor = std::to_string(e.player.ActorNumber());
    std::string code = std::to_string(static_cast<int>(e.code));
    switch (e.kind) {
      case Kind::CONNECTED_TO_MASTER:
        events.push_back("master");
        break;
      case Kind::JOIN_RANDOM_FAILED:
        events.push_back("random-failed:" + code);
        break;
      case Kind::CREATE_ROOM_FAILED:
        events.push_back("create-failed:" + code);
        break;
      case Kind::JOIN_ROOM_FAILED:
        events.push_back("join-failed:" + code);
        break;
      case Kind::JOINED_ROOM:
        events.push_back("joined");
        break;
      case Kind::LEFT_ROOM:
        events.push_back("left");
        break;
      case Kind::PLAYER_ENTERED:
        // Take() leaves this list alone, so it grows by one table for each player who enters.
        enteredProperties.push_back(e.player.CustomProperties());
        events.push_back("entered:" + actor);
        break;
      case Kind::PLAYER_LEFT:
        events.push_back("player-left:" + actor);
        break;
      case Kind::MASTER_SWITCHED:
        events.push_back("master-switched:" + actor);
        break;
      case Kind::ROOM_PROPERTIES_CHANGED:
        events.push_back("room-props:" + actor);
        break;
      case Kind::PLAYER_PROPERTIES_CHANGED:
        events.push_back("player-props:" + actor);
        break;
      case Kind::CONNECTION_FAILED:
        events.push_back(std::string("failed:") + DisconnectCauseName(e.cause));
        break;
      case Kind::DISCONNECTED:
        events.push_back("disconnected");
        break;
      case Kind::CLEAN_UP:
        events.push_back("clean-up");
        break;
      case Kind::INSTANTIATED:
        // Name, view id and the actor who made it, as in "instantiated:Car:1001:1".
        events.push_back("instantiated:" + e.spawn->templateName + ":" + std::to_string(e.viewId) +
                         ":" + actor);
        break;
      case Kind::DESTROYED:
        events.push_back("destroyed:" + std::to_string(e.viewId));
        break;
      case Kind::REMOTE_CALL: {
        // The arguments follow in order in their printed form, so `call:Chat:1:text "hello":player
        // 2` shows types as well as values.
        std::string line = "call:" + *e.operation + ":" + actor;
        for (const NetValue& v : *e.args) {
          line += ":" + v.ToString();
        }
        events.push_back(line);
        break;
      }
      case Kind::SERIALIZED: {
        std::string line = "stream:" + actor + ":" + std::to_string(e.tick);
        for (const wire::StreamEntry& entry : *e.entries) {
          // Writes how many values a view sent, not the values: a position and a speed for view
          // 1001 at tick 5 from actor 1 give "stream:1:5:1001=2".
          line += ":" + std::to_string(entry.viewId) + "=" + std::to_string(entry.values.size());
        }
        events.push_back(line);
        break;
      }
    }
    // Runs after the line was recorded, so a handler that asks Heard() already finds it.
    if (onEvent) {
      onEvent(e);
    }
  }
};

}  // namespace engine::testing
