// The free ride's chat between the game and another player (a protocol client of the real room
// server core in this process): the sender is the one the server stamped, peer text shows as
// plain capped text, a line typed outside a room stays, own lines never count as unread, the
// badge tops out at "99+", the rows show the newest lines, and the players count.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/net/LoopbackServer.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkService.h"
#include "game/multiplayer/ChatRelay.h"
#include "game/multiplayer/OnlineFreeRideUI.h"
#include "game/online/PhotonMatchmaker.h"
#include "game/online/RemoteCallNames.h"
#include "tests/engine/net/NetTestClient.h"
#include "tests/game/missions/MissionTesting.h"

namespace game::testing {
namespace {

// The relay and the other player must use the same view number, because remote calls are addressed
// by it.
constexpr int32_t VIEW = 802;

// Puts the game and a second player on one in-process server. The constructor wires the chat
// offline, Meet brings both into a room, and from then on Step moves both sides. Tests that skip
// Meet see the chat as it is without a room.
class ChatTest : public MissionTest {
 protected:
  ChatTest() {
    // The factory has to be in place before the first Connect, since it is what leads the service
    // to the local server.
    service.SetTransportFactory([this] { return server.CreateTransport(); });
    engine::SceneObject& root = world.Create("Chat");
    // The object stays off while its parts are wired. Its components are then enabled once, with
    // every field set.
    root.SetActive(false);
    root.AddComponent<engine::NetworkIdentity>().SetSceneViewId(VIEW);
    relay = &root.AddComponent<ChatRelay>();
    ui = &root.AddComponent<OnlineFreeRideUI>();
    ui->relay = relay;
    ui->chatUI = &Group(root, "ChatUI");
    ui->newMessagesUI = &Group(root, "Badge");
    ui->newMessagesText = &world.Create("BadgeText", &root.transform).AddComponent<engine::Text>();
    ui->emptyChatUI = &Group(root, "Empty");
    ui->playersInRoomText = &world.Create("Count", &root.transform).AddComponent<engine::Text>();
    ui->messageField = &world.Create("Field", &root.transform).AddComponent<engine::InputField>();
    ui->chatButton = &world.Create("Send", &root.transform).AddComponent<engine::Button>();
    // The rows are not handed to the panel, which collects them into chatHolder itself. Their
    // order matters: index 2, the last one made, is the bottom row with the newest line.
    for (int i = 0; i < 3; ++i) {
      engine::SceneObject& line = world.Create("Row", &root.transform);
      auto& row = line.AddComponent<ChatMessageHolder>();
      row.name = &world.Create("Name", &line.transform).AddComponent<engine::Text>();
      row.message = &world.Create("Message", &line.transform).AddComponent<engine::Text>();
    }
    root.SetActive(true);
    // The chat starts closed, so arriving lines count as unread.
    ui->chatUI->Owner().SetActive(false);
  }
  // The game's frame comes first and the other player's poll second, so what the game sends can be
  // picked up in the same round. Before Meet there is no other player to poll.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.Step();
      if (peer) {
        peer->Poll();
      }
    }
  }
  // Gives up silently after 300 frames, so the caller's next check is what reports a wait that
  // failed.
  void StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 300 && !done(); ++i) {
      Step();
    }
  }
  // The game opens the room and becomes player 1, then Bob joins as player 2. The tests rely on
  // these numbers. Each request waits for the state it needs, as answers arrive only while frames
  // are stepped.
  void Meet() {
    service.Connect(PhotonMatchmaker::Settings(), PhotonMatchmaker::GAME_VERSION);
    StepUntil([&] { return service.IsConnected() && !service.InRoom(); });
    service.CreateRoom(PhotonMatchmaker::GenerateRoomOptions(RoomType::GENERIC, "ride", 4),
                       PhotonMatchmaker::Lobby());
    StepUntil([&] { return service.InRoom(); });
    peer = std::make_unique<engine::testing::NetTestClient>(server);
    engine::ConnectTarget target;
    target.appId = "citydrive";
    target.gameVersion = PhotonMatchmaker::GAME_VERSION;
    target.contentVersion = engine::NetworkService::ContentVersion();
    // The nickname is set before Bob joins, so the game can already show it with his first line.
    peer->client.SetLocalPlayerProperties(
        {{PhotonPlayerHolder::NICKNAME_PROPERTY, engine::NetValue("Bob")}});
    peer->client.Connect(target);
    StepUntil([&] { return peer->client.IsConnected(); });
    // The room type, the map name and the size of 4 repeat those of the room the game created, so
    // that the random match finds it.
    peer->client.JoinRandomRoom(PhotonMatchmaker::GenerateRoomProperties(RoomType::GENERIC, "ride"),
                                4, engine::MatchMode::RANDOM, PhotonMatchmaker::Lobby());
    StepUntil([&] { return peer->client.InRoom(); });
    // Bob is in the room by his own account. Two more frames let the game learn of it too.
    Step(2);
  }
  // The other player says `text`, naming `claimed` as its sender.
  void OtherSays(const std::string& text, int32_t claimed = 2) {
    peer->client.SendRemoteCall(
        VIEW, std::string(RemoteCallNames::CHAT), engine::RemoteTarget::ALL,
        {engine::NetValue(text), engine::NetValue(engine::PlayerRef{claimed})});
    Step(3);
  }
  void Type(const std::string& text) { ui->messageField->SetText(text); }

  // Declared before the peer, the server is destroyed after it, so the peer never outlives the
  // server it was made with.
  engine::LoopbackServer server;
  engine::NetworkService& service = engine::NetworkService::Current();
  std::unique_ptr<engine::testing::NetTestClient> peer;
  ChatRelay* relay = nullptr;
  OnlineFreeRideUI* ui = nullptr;
};

TEST_F(ChatTest, TheSenderIsTheOneTheServerStampedAndPeerTextShowsPlainAndCapped) {
  Meet();
  EXPECT_TRUE(ui->emptyChatUI->Owner().ActiveSelf());
  OtherSays("hello", 1);  // claims to be the game's own player
  ASSERT_EQ(ui->chatMessages.size(), 1u);
  // The call named player 1 as its sender, yet the entry carries Bob's number 2.
  EXPECT_EQ(ui->chatMessages[0].player.Player.ActorNumber(), 2);
  EXPECT_EQ(ui->chatHolder[2]->name->text, "Bob");
  EXPECT_EQ(ui->chatHolder[2]->message->text, "hello");
  EXPECT_FALSE(ui->emptyChatUI->Owner().ActiveSelf());
  EXPECT_EQ(ui->newMessages, 1) << "the forged sender does not hide it from the badge";

  // The text holds a line break and a control character, and the run of 300 letters takes it over
  // the limit. All three must be dealt with in one message.
  OtherSays("line\nbreak\x01 " + std::string(300, 'x'));
  const std::string shown = ui->chatMessages.back().message;
  EXPECT_EQ(shown.find('\n'), std::string::npos);
  EXPECT_EQ(shown.find('\x01'), std::string::npos);
  // What remains is plain ASCII, so the size in bytes equals the number of characters.
  EXPECT_EQ(shown.size(), static_cast<size_t>(OnlineFreeRideUI::MAX_MESSAGE_CHARS));
  // Each \xc3 opens a two-byte UTF-8 character that is never completed. Even for such malformed
  // input the result must stay within 800 bytes.
  EXPECT_EQ(OnlineFreeRideUI::ShownText(std::string(250, '\xc3') + "x").size() <= 800, true);
  // The first letter takes two bytes but counts as one character, so one fewer than the limit may
  // follow it.
  EXPECT_EQ(OnlineFreeRideUI::ShownText("é" + std::string(300, 'e')),
            "é" + std::string(OnlineFreeRideUI::MAX_MESSAGE_CHARS - 1, 'e'))
      << "cut on a character boundary";
}

TEST_F(ChatTest, OwnLinesAreSentAsTypedAndNeverUnreadAndBlankOnesNotAtAll) {
  Meet();
  // A line of spaces is neither sent nor removed from the field.
  Type("   ");
  ui->SendChatMessage();
  Step(3);
  EXPECT_TRUE(ui->chatMessages.empty());
  EXPECT_EQ(ui->messageField->GetText(), "   ");
  Type("  hi there ");
  ui->SendChatMessage();
  // The field is emptied at the moment of sending, before the line has come back through the room.
  EXPECT_EQ(ui->messageField->GetText(), "");
  EXPECT_FALSE(ui->chatButton->interactable) << "a second line waits a moment";
  // The player's own line takes its place in the history only once it arrives, so the test waits
  // for it.
  StepUntil([&] { return !ui->chatMessages.empty(); });
  ASSERT_EQ(ui->chatMessages.size(), 1u);
  EXPECT_EQ(ui->chatMessages[0].message, "  hi there ");
  EXPECT_EQ(ui->newMessages, 0) << "the player's own line";
  // The other player receives the text with both outer spaces kept, and with player 1 as the
  // sender.
  EXPECT_TRUE(peer->Heard("call:Chat:1:text \"  hi there \":player 1"));
  // This is 66 frames, enough for the pause between two lines to end.
  Seconds(1.1f);
  EXPECT_TRUE(ui->chatButton->interactable);
}

// Meet is not called, so there is no room. The line must not be lost, the button must stay usable,
// and the player count shows a dash because there is nothing to count.
TEST_F(ChatTest, ALineTypedOutsideARoomStaysInTheField) {
  Type("anyone?");
  ui->SendChatMessage();
  EXPECT_EQ(ui->messageField->GetText(), "anyone?");
  EXPECT_TRUE(ui->chatButton->interactable);
  Step();
  EXPECT_EQ(ui->playersInRoomText->text, "-");
}

TEST_F(ChatTest, TheBadgeCountsUnreadUpTo99PlusAndOpeningClearsIt) {
  Meet();
  EXPECT_EQ(ui->playersInRoomText->text, "1") << "one other player";
  // All 150 lines are sent without a frame between them, so they reach the game as a burst.
  for (int i = 0; i < 150; ++i) {
    peer->client.SendRemoteCall(
        VIEW, std::string(RemoteCallNames::CHAT), engine::RemoteTarget::ALL,
        {engine::NetValue("m" + std::to_string(i)), engine::NetValue(engine::PlayerRef{2})});
  }
  Step(5);
  // The counter holds the true number, and only its text is cut to "99+". It also goes on past the
  // limit of the history, which drops old lines.
  EXPECT_EQ(ui->newMessages, 150);
  EXPECT_EQ(ui->newMessagesText->text, "99+");
  EXPECT_TRUE(ui->newMessagesUI->Owner().ActiveSelf());
  EXPECT_EQ(ui->chatMessages.size(), OnlineFreeRideUI::MAX_MESSAGES) << "the history is capped";
  EXPECT_EQ(ui->chatHolder[2]->message->text, "m149") << "the newest at the bottom";
  // Three rows show the last three lines, m147 to m149, from top to bottom.
  EXPECT_EQ(ui->chatHolder[0]->message->text, "m147");
  ui->ShowChat();
  EXPECT_EQ(ui->newMessages, 0);
  EXPECT_FALSE(ui->newMessagesUI->Owner().ActiveSelf());
  // The chat is open now, so a line that arrives is taken as read at once.
  OtherSays("seen");
  EXPECT_EQ(ui->newMessages, 0) << "read while the chat is open";
}

}  // namespace
}  // namespace game::testing
