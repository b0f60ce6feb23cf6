/*
 * Holds one ENet host with one peer and turns its events into TransportEvents. Connect drops the
 * former connection and only starts the handshake; failures found there wait in `pending`, so the
 * caller learns of them from Poll like other events. Poll delivers `pending`, services the host
 * and then applies the connect deadline. Close is the common way back to idle, with host and peer
 * null.
 */
#include "engine/net/EnetClientTransport.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/net/EnetSupport.h"

namespace engine {

struct EnetClientTransport::Impl {
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  bool connected = false;
  std::chrono::steady_clock::time_point deadline;
  // An event decided outside a poll (a bad address), reported by the next one.
  std::vector<TransportEvent> pending;

  // Works when already idle, since both pointers are then null. With tellServer the peer sends a
  // disconnect notice at once; otherwise it is dropped silently.
  void Close(bool tellServer) {
    if (peer && tellServer) {
      enet_peer_disconnect_now(peer, 0);
    } else if (peer) {
      enet_peer_reset(peer);
    }
    if (host) {
      enet_host_flush(host);
      enet_host_destroy(host);
    }
    host = nullptr;
    peer = nullptr;
    connected = false;
  }
  // Closes nothing itself: Connect calls it only when the host is null, so the next Poll delivers
  // the event and returns.
  void Fail(DisconnectCause cause) {
    pending.push_back({TransportEvent::Kind::DISCONNECTED, {}, cause});
  }
};

EnetClientTransport::EnetClientTransport() : impl_(std::make_unique<Impl>()) {}

EnetClientTransport::~EnetClientTransport() {
  Disconnect();
}

void EnetClientTransport::Connect(const std::string& host, uint16_t port, int timeoutMs) {
  Disconnect();
  // An unreported failure of an earlier attempt would otherwise look like the result of this one.
  impl_->pending.clear();
  if (!enet_support::Initialize()) {
    impl_->Fail(DisconnectCause::CANNOT_CONNECT);
    return;
  }
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) {
    Log::Warning("net: cannot resolve server address \"" + host + "\"");
    impl_->Fail(DisconnectCause::INVALID_ADDRESS);
    return;
  }
  address.port = port;
  impl_->host = enet_host_create(nullptr, 1, enet_support::CHANNEL_COUNT, 0, 0);
  if (!impl_->host) {
    Log::Warning("net: cannot open a client socket");
    impl_->Fail(DisconnectCause::CANNOT_CONNECT);
    return;
  }
  impl_->peer = enet_host_connect(impl_->host, &address, enet_support::CHANNEL_COUNT, 0);
  if (!impl_->peer) {
    impl_->Close(false);
    impl_->Fail(DisconnectCause::CANNOT_CONNECT);
    return;
  }
  auto timeout = static_cast<enet_uint32>(timeoutMs > 0 ? timeoutMs : 5000);
  // The 0 keeps ENet's default retry limit. With minimum and maximum equal, a reliable packet
  // unacknowledged for this long drops the peer, and the setting stays in force after the
  // handshake.
  enet_peer_timeout(impl_->peer, 0, timeout, timeout);
  impl_->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
  // Sends the connect request now instead of at the first poll.
  enet_host_flush(impl_->host);
}

void EnetClientTransport::Send(const std::vector<uint8_t>& bytes, Delivery delivery) {
  // Bytes sent before a poll has seen the connect event are dropped, not queued.
  if (impl_->peer && impl_->connected) {
    enet_support::Send(impl_->peer, bytes, delivery);
  }
}

void EnetClientTransport::Disconnect() {
  impl_->Close(true);
}

void EnetClientTransport::Flush() {
  if (impl_->host) {
    enet_host_flush(impl_->host);
  }
}

void EnetClientTransport::Poll(std::vector<TransportEvent>& events) {
  for (TransportEvent& event : impl_->pending) {
    events.push_back(std::move(event));
  }
  impl_->pending.clear();
  if (!impl_->host) {
    return;
  }
  ENetEvent event;
  while (impl_->host && enet_host_service(impl_->host, &event, 0) > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        impl_->connected = true;
        events.push_back({TransportEvent::Kind::CONNECTED, {}, DisconnectCause::NONE});
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        const uint8_t* data = event.packet->data;
        events.push_back({TransportEvent::Kind::RECEIVED,
                          std::vector<uint8_t>(data, data + event.packet->dataLength),
                          DisconnectCause::NONE});
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        // A loss before the connect event means the server was never reached. After it, the
        // server's close code marks a deliberate close, and other values count as a timeout.
        DisconnectCause cause = !impl_->connected ? DisconnectCause::CANNOT_CONNECT
                                : event.data == enet_support::SERVER_CLOSE
                                    ? DisconnectCause::SERVER_DISCONNECT
                                    : DisconnectCause::TIMEOUT;
        // ENet has already disconnected the peer, so Close must skip it and only free the host.
        impl_->peer = nullptr;
        impl_->Close(false);
        events.push_back({TransportEvent::Kind::DISCONNECTED, {}, cause});
        return;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  // Tested after the events are drained, so a connect event that arrives in this same poll still
  // wins over the deadline.
  if (!impl_->connected && std::chrono::steady_clock::now() > impl_->deadline) {
    impl_->Close(false);
    events.push_back({TransportEvent::Kind::DISCONNECTED, {}, DisconnectCause::CANNOT_CONNECT});
    return;
  }
  if (impl_->host) {
    // Sends what servicing has queued, such as acknowledgements, without waiting for the next
    // poll.
    enet_host_flush(impl_->host);
  }
}

}  // namespace engine
