// The free ride's panel: the online panel plus the number of other players in the room and the
// chat. A line is sent only while in a room (otherwise it stays in the field), cut to
// MAX_MESSAGE_CHARS on a character boundary; a line received shows as plain text (control
// characters and line breaks dropped, cut the same way) with the sender the server stamped. The
// last MAX_MESSAGES lines are kept, and the rows show the newest of them, newest at the bottom.
// Lines from others that arrive while the chat is closed count as unread on its badge.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/multiplayer/ChatMessageHolder.h"
#include "game/multiplayer/ChatRelay.h"
#include "game/multiplayer/OnlineMissionUI.h"
#include "game/online/PhotonPlayerHolder.h"

namespace game {

struct ChatMessage {
  PhotonPlayerHolder player;
  std::string message;
};

class OnlineFreeRideUI final : public OnlineMissionUI {
 public:
  CITYDRIVE_COMPONENT(OnlineFreeRideUI)

  static constexpr int MAX_MESSAGE_CHARS = 200;
  static constexpr size_t MAX_MESSAGES = 100;
  static constexpr float SEND_LOCK_SECONDS = 1;

  engine::Ref<engine::Text> playersInRoomText;
  engine::Ref<GUIGroup> chatUI;
  engine::Ref<GUIGroup> newMessagesUI;
  engine::Ref<engine::Text> newMessagesText;
  engine::Ref<engine::Button> chatButton;
  engine::Ref<GUIGroup> emptyChatUI;
  engine::Ref<engine::InputField> messageField;
  engine::Ref<ChatRelay> relay;
  std::vector<engine::Ref<ChatMessageHolder>> chatHolder;
  std::deque<ChatMessage> chatMessages;
  int newMessages = 0;

  OnlineFreeRideUI() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    OnlineMissionUI::Fields(v);
    v("playersInRoomText", &OnlineFreeRideUI::playersInRoomText);
    v("chatUI", &OnlineFreeRideUI::chatUI);
    v("newMessagesUI", &OnlineFreeRideUI::newMessagesUI);
    v("newMessagesText", &OnlineFreeRideUI::newMessagesText);
    v("chatButton", &OnlineFreeRideUI::chatButton);
    v("emptyChatUI", &OnlineFreeRideUI::emptyChatUI);
    v("messageField", &OnlineFreeRideUI::messageField);
    v("relay", &OnlineFreeRideUI::relay);
  }
  CITYDRIVE_COPY_BY_FIELDS(OnlineFreeRideUI, OnlineMissionUI)

  void SendChatMessage();
  void Chat(const std::string& message, const engine::NetworkPlayer& sender);
  void ShowChat();
  void HideChat();
  void OnStartMission() override;

  // "99+" from 100 on.
  static std::string BadgeText(int count);
  // Text from a peer as shown: printable, at most MAX_MESSAGE_CHARS characters.
  static std::string ShownText(std::string_view text);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUiPass() override;

 private:
  void RefreshRows();
  void RefreshBadge();
  bool ChatShown() const;
  engine::Routine UnlockSendLater();
};

}  // namespace game
