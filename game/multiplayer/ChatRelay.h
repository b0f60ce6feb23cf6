// Carries the free ride's chat: the remote call "Chat" (the text and, for peers that send it, a
// player argument) reaches the panel with the sender as the server stamped it; the argument is
// never believed.
#pragma once

#include <functional>
#include <string>

#include "engine/net/NetworkPlayer.h"
#include "engine/net/NetworkReceiver.h"

namespace game {

class ChatRelay final : public engine::NetworkReceiver {
 public:
  CITYDRIVE_COMPONENT(ChatRelay)

  using Listener = std::function<void(const std::string&, const engine::NetworkPlayer&)>;

  ChatRelay();
  ChatRelay(const ChatRelay& other);

  void SetListener(Listener listener) { listener_ = std::move(listener); }
  // Sends the text to everyone in the room, the sender too; false outside a room.
  bool Send(const std::string& text);

 private:
  void Receive(std::string text, engine::NetworkPlayer claimed);

  Listener listener_;
};

}  // namespace game
