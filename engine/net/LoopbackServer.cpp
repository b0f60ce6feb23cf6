/*
 * Joins clients to the server core by direct calls. A client's Connect, Send and Disconnect run
 * the core inside the call, while everything bound for the client is queued in its endpoint's
 * inbox until Poll drains it. The hub maps client ids to endpoints and is the link the core
 * answers through. Transports hold the hub weakly, so one that outlives the server finds no hub
 * and stops delivering.
 */
#include "engine/net/LoopbackServer.h"

#include <deque>
#include <unordered_map>

namespace engine {

struct LoopbackEndpoint {
  std::deque<TransportEvent> inbox;
  ClientId id = 0;
  bool open = false;
};

struct LoopbackServer::Hub final : ServerLink {
  std::unique_ptr<RoomServer> server;
  std::unordered_map<ClientId, std::shared_ptr<LoopbackEndpoint>> endpoints;
  ClientId nextId = 1;

  void Send(ClientId client, const std::vector<uint8_t>& bytes, Delivery) override {
    auto it = endpoints.find(client);
    if (it != endpoints.end()) {
      it->second->inbox.push_back({TransportEvent::Kind::RECEIVED, bytes, DisconnectCause::NONE});
    }
  }
  void Close(ClientId client) override {
    auto it = endpoints.find(client);
    if (it != endpoints.end()) {
      it->second->open = false;
      it->second->inbox.push_back(
          {TransportEvent::Kind::DISCONNECTED, {}, DisconnectCause::SERVER_DISCONNECT});
      // The transport still shares the endpoint, so the DISCONNECTED event just queued can be
      // polled after this erase.
      endpoints.erase(it);
    }
  }
};

namespace {

class LoopbackTransport final : public ClientTransport {
 public:
  LoopbackTransport(std::weak_ptr<LoopbackServer::Hub> hub, std::string address)
      : hub_(std::move(hub)), address_(std::move(address)) {}
  ~LoopbackTransport() override { Disconnect(); }

  void Connect(const std::string&, uint16_t, int) override {
    Disconnect();
    endpoint_ = std::make_shared<LoopbackEndpoint>();
    auto hub = hub_.lock();
    if (!hub) {
      endpoint_->inbox.push_back(
          {TransportEvent::Kind::DISCONNECTED, {}, DisconnectCause::CANNOT_CONNECT});
      return;
    }
    endpoint_->id = hub->nextId++;
    endpoint_->open = true;
    // Registered before Accept, because Send and Close look the client up by id and would drop an
    // answer given during that call.
    hub->endpoints[endpoint_->id] = endpoint_;
    endpoint_->inbox.push_back({TransportEvent::Kind::CONNECTED, {}, DisconnectCause::NONE});
    hub->server->Accept(endpoint_->id, address_);
  }
  void Send(const std::vector<uint8_t>& bytes, Delivery) override {
    auto hub = hub_.lock();
    if (hub && endpoint_ && endpoint_->open) {
      hub->server->Receive(endpoint_->id, bytes.data(), bytes.size());
    }
  }
  void Disconnect() override {
    if (!endpoint_) {
      return;
    }
    auto hub = hub_.lock();
    if (hub && endpoint_->open) {
      // Erased before Closed, so whatever the core sends to this id while handling the departure
      // finds no endpoint.
      hub->endpoints.erase(endpoint_->id);
      hub->server->Closed(endpoint_->id);
    }
    endpoint_.reset();
  }
  void Poll(std::vector<TransportEvent>& events) override {
    if (!endpoint_) {
      return;
    }
    while (!endpoint_->inbox.empty()) {
      events.push_back(std::move(endpoint_->inbox.front()));
      endpoint_->inbox.pop_front();
    }
    // A closed endpoint is let go only after its inbox has been drained, so its last events still
    // reach the client.
    if (!endpoint_->open) {
      endpoint_.reset();
    }
  }

 private:
  std::weak_ptr<LoopbackServer::Hub> hub_;
  std::string address_;
  std::shared_ptr<LoopbackEndpoint> endpoint_;
};

}  // namespace

LoopbackServer::LoopbackServer(ServerSettings settings, RoomServer::Clock clock)
    : hub_(std::make_shared<Hub>()) {
  // The core is given the hub as its link, so the hub has to exist first.
  hub_->server = std::make_unique<RoomServer>(std::move(settings), *hub_, std::move(clock));
}

LoopbackServer::~LoopbackServer() = default;

RoomServer& LoopbackServer::Server() {
  return *hub_->server;
}

std::unique_ptr<ClientTransport> LoopbackServer::CreateTransport(std::string address) {
  return std::make_unique<LoopbackTransport>(hub_, std::move(address));
}

}  // namespace engine
