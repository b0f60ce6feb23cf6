/*
 * Passes chat lines between the players of a room and one listener. Send hands a line to the
 * object's network identity for everyone, and the sender's own copy comes back through Receive
 * like the others'. Receive gives the listener the text with RemoteCaller as its sender.
 */
#include "game/multiplayer/ChatRelay.h"

#include "engine/core/Log.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkService.h"
#include "game/online/RemoteCallNames.h"

namespace game {

ChatRelay::ChatRelay() {
  DefineRemoteCall(std::string(RemoteCallNames::CHAT), &ChatRelay::Receive);
}

// The listener is not copied, so a copied relay stays silent until SetListener is called on it.
ChatRelay::ChatRelay(const ChatRelay& other) : NetworkReceiver(other) {}

bool ChatRelay::Send(const std::string& text) {
  const engine::NetworkService* service = engine::NetworkService::Find();
  auto* identity = Owner().GetComponent<engine::NetworkIdentity>();
  if (!service || !service->IsConnected() || !service->InRoom() || !identity ||
      !identity->IsNetworked()) {
    return false;
  }
  identity->RemoteCall(RemoteCallNames::CHAT, engine::RemoteTarget::ALL, text,
                       service->LocalPlayer());
  return true;
}

void ChatRelay::Receive(std::string text, engine::NetworkPlayer) {
  const engine::NetworkPlayer& sender = RemoteCaller();
  if (!sender.IsValid()) {
    return;
  }
  if (listener_) {
    listener_(text, sender);
  }
}

}  // namespace game
