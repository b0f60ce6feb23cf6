/*
 * Keeps the free ride's chat and shows it. The relay's listener calls Chat, which stores the line,
 * drops the oldest beyond the limit and redraws the rows and the badge from chatMessages and
 * newMessages. SendChatMessage only hands a line to the relay: the own line enters the list when
 * it comes back through that listener. The relay is bound while the panel is enabled, and
 * OnStartMission empties the chat for a new session.
 */
#include "game/multiplayer/OnlineFreeRideUI.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/net/NetworkService.h"
#include "game/core/GlobalEvents.h"
#include "game/online/NetworkUtility.h"
#include "game/online/PeerText.h"
#include "game/online/PhotonMatchmakerBehaviour.h"

namespace game {

namespace {

// True for the empty string too, since all_of holds when there is nothing to test.
bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  });
}

void Visible(const engine::Ref<GUIGroup>& group, bool visible) {
  if (group) {
    group->SetVisible(visible);
  }
}

// Bytes enough for the longest shown message.
constexpr size_t MAX_MESSAGE_BYTES = 4 * OnlineFreeRideUI::MAX_MESSAGE_CHARS;

}  // namespace

std::string OnlineFreeRideUI::BadgeText(int count) {
  return count >= 100 ? "99+" : std::to_string(count);
}

std::string OnlineFreeRideUI::ShownText(std::string_view text) {
  // Two cuts: 800 bytes bound the work, then 200 characters bound what is shown.
  return PeerText::FirstChars(PeerText::Printable(text, MAX_MESSAGE_BYTES), MAX_MESSAGE_CHARS);
}

void OnlineFreeRideUI::OnCreated() {
  OnlineMissionUI::OnCreated();
  chatHolder.clear();
  for (ChatMessageHolder* row : Owner().GetComponentsInChildren<ChatMessageHolder>(true)) {
    chatHolder.emplace_back(row);
  }
  if (messageField) {
    messageField->SetCharacterLimit(MAX_MESSAGE_CHARS);
  }
}

void OnlineFreeRideUI::OnEnabled() {
  OnlineMissionUI::OnEnabled();
  if (relay) {
    // The listener holds a Ref and looks the panel up at each call, so a relay that outlives the
    // panel does not reach a dead object.
    engine::Ref<OnlineFreeRideUI> self(this);
    relay->SetListener([self](const std::string& text, const engine::NetworkPlayer& sender) {
      if (OnlineFreeRideUI* ui = self.Get()) {
        ui->Chat(text, sender);
      }
    });
  }
}

void OnlineFreeRideUI::OnDisabled() {
  OnlineMissionUI::OnDisabled();
  if (relay) {
    relay->SetListener(nullptr);
  }
  if (chatButton) {
    // UnlockSendLater may not run to its end once the panel is off, so the button is freed here.
    chatButton->interactable = true;
  }
}

void OnlineFreeRideUI::SendChatMessage() {
  if (!messageField) {
    return;
  }
  const std::string text = messageField->GetText();
  if (Blank(text)) {
    return;
  }
  const std::string sent =
      PeerText::FirstChars(PeerText::Clean(text, MAX_MESSAGE_BYTES), MAX_MESSAGE_CHARS);
  // Outside a room the line stays in the field for the player to send again.
  if (!relay || !relay->Send(sent)) {
    return;
  }
  if (PhotonPlayerHolder* local = PhotonMatchmakerBehaviour::CurrentPlayer()) {
    GlobalEvents::OnChatMessageSent(text, *local);
  }
  messageField->SetText("");
  if (chatButton) {
    chatButton->interactable = false;
    // Without an active panel no routine is started; OnDisabled or ShowChat frees the button then.
    if (IsActiveAndEnabled()) {
      StartRoutine(UnlockSendLater());
    }
  }
}

engine::Routine OnlineFreeRideUI::UnlockSendLater() {
  co_await engine::WaitSeconds{SEND_LOCK_SECONDS};
  if (chatButton) {
    chatButton->interactable = true;
  }
}

void OnlineFreeRideUI::Chat(const std::string& message, const engine::NetworkPlayer& sender) {
  chatMessages.push_back({PhotonPlayerHolder::With(sender), ShownText(message)});
  while (chatMessages.size() > MAX_MESSAGES) {
    chatMessages.pop_front();
  }
  RefreshRows();
  // The own line comes back from the relay as well and does not count as unread.
  if (!ChatShown() && !sender.IsLocal()) {
    ++newMessages;
  }
  RefreshBadge();
}

bool OnlineFreeRideUI::ChatShown() const {
  return chatUI && chatUI->Owner().ActiveInHierarchy() && chatUI->IsShown();
}

void OnlineFreeRideUI::ShowChat() {
  if (chatUI) {
    chatUI->Show();
  }
  newMessages = 0;
  RefreshBadge();
  if (chatButton) {
    chatButton->interactable = true;
  }
}

void OnlineFreeRideUI::HideChat() {
  if (chatUI) {
    chatUI->Hide();
  }
}

void OnlineFreeRideUI::OnStartMission() {
  OnlineMissionUI::OnStartMission();
  if (chatUI) {
    chatUI->Owner().SetActive(false);
  }
  chatMessages.clear();
  newMessages = 0;
  RefreshRows();
  RefreshBadge();
}

void OnlineFreeRideUI::RefreshRows() {
  Visible(emptyChatUI, chatMessages.empty());
  const size_t rows = chatHolder.size();
  // The newest messages, the newest in the last row.
  const size_t shown = std::min(rows, chatMessages.size());
  const size_t first = chatMessages.size() - shown;
  const int32_t local = PhotonMatchmakerBehaviour::CurrentPlayer()
                            ? PhotonMatchmakerBehaviour::CurrentPlayer()->Player.ActorNumber()
                            : engine::NetworkPlayer::NO_ACTOR;
  for (size_t i = 0; i < rows; ++i) {
    ChatMessageHolder* row = chatHolder[i].Get();
    if (!row) {
      continue;
    }
    // Rows fill from the bottom. With 5 rows and 3 messages, shown is 3 and first is 0: rows 0 and
    // 1 get index 3, past the end, and are hidden, while rows 2 to 4 show messages 0 to 2. With 8
    // messages first is 3, and the rows show messages 3 to 7.
    const size_t index = i + shown >= rows ? first + (i + shown - rows) : chatMessages.size();
    if (index >= chatMessages.size()) {
      row->Owner().SetActive(false);
      continue;
    }
    const ChatMessage& m = chatMessages[index];
    row->Owner().SetActive(true);
    if (row->name) {
      // The name comes from a peer like the text does, so it is made printable and cut here; the
      // message went through ShownText in Chat.
      row->name->text =
          PeerText::Printable(m.player.Nickname(), PhotonPlayerHolder::MAX_NAME_BYTES);
      row->name->color = m.player.Player.ActorNumber() == local ? playerColor : defaultColor;
    }
    if (row->message) {
      row->message->text = m.message;
    }
    // Without a utility the row keeps its placeholder.
    if (const NetworkUtility* utility = NetworkUtility::Instance(); utility && row->avatar) {
      // The row's picture may be gone by the time the callback runs, so it holds a Ref and checks
      // it.
      engine::Ref<engine::Image> avatar = row->avatar;
      utility->GetAvatar(m.player, [avatar](const engine::Sprite& picture) {
        if (engine::Image* image = avatar.Get()) {
          image->sprite = picture;
        }
      });
    }
  }
}

void OnlineFreeRideUI::RefreshBadge() {
  Visible(newMessagesUI, newMessages > 0);
  if (newMessagesText) {
    newMessagesText->text = BadgeText(newMessages);
  }
}

void OnlineFreeRideUI::OnUiPass() {
  if (!playersInRoomText) {
    return;
  }
  const engine::NetworkService* service = engine::NetworkService::Find();
  const engine::NetworkRoom* room =
      service && service->IsConnected() ? service->CurrentRoom() : nullptr;
  // PlayerCount includes the local player: 4 in the room show as 3, and a player alone sees 0.
  playersInRoomText->text = room ? std::to_string(room->PlayerCount() - 1) : "-";
}

}  // namespace game
