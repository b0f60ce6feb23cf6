// The matchmaker against the real room server core in this process: events in order, the
// join-or-create road, room switching, and the pending request across connection ends. The
// other players are protocol clients of the same server.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/NetworkService.h"
#include "game/online/PhotonMatchmaker.h"
#include "game/online/PhotonMatchmakerBehaviour.h"
#include "tests/engine/net/NetTestClient.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

using Lines = std::vector<std::string>;

// Turns each event into one line of text, with the actor number added when the event carries a
// player, so that a test can compare a whole sequence at once.
class RecordingMatchmaker : public PhotonMatchmakerBehaviour {
 public:
  CITYDRIVE_COMPONENT(RecordingMatchmaker)
  Lines events;
  std::function<void(MatchmakerEventType)> onEvent;

  void OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerEventArgument& arg) override {
    std::string line = MatchmakerEventTypeName(e);
    if (arg.player.IsValid()) {
      line += " " + std::to_string(arg.player.ActorNumber());
    }
    events.push_back(line);
    // The line is stored before the callback runs, so events raised by a request made inside the
    // callback are listed after the one that triggered it.
    if (onEvent) {
      onEvent(e);
    }
  }
  using PhotonMatchmakerBehaviour::OnMatchmakerEvent;
};

// Runs the matchmaker and the other clients against one server in this process. Members are
// destroyed in reverse order, so the peers go before the server they were created with.
class MatchmakerTest : public ::testing::Test {
 protected:
  MatchmakerTest() {
    // The service gets its transport from this fixture's server. The lambda runs later, at
    // connection time, when the server member has been built.
    service.SetTransportFactory([this] { return server.CreateTransport(); });
  }

  RecordingMatchmaker& Add(const std::string& name) {
    return world.Create(name).AddComponent<RecordingMatchmaker>();
  }
  // Steps the world and then polls each peer, so both sides of an exchange advance. It gives up
  // quietly after 120 rounds, so callers must still check the state they waited for.
  void StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 120 && !done(); ++i) {
      world.Step();
      for (auto& p : peers) {
        p->Poll();
      }
    }
  }
  void Connect(PhotonMatchmakerBehaviour& m) {
    m.Connect(PhotonMatchmaker::GAME_VERSION);
    StepUntil([&] { return service.State() == engine::ClientState::ON_MASTER; });
  }
  // Connects with the same app id and game version as the matchmaker's clients. The peer stays in
  // the list so that StepUntil keeps polling it, and the returned reference survives growth of the
  // vector because the vector holds pointers.
  engine::testing::NetTestClient& Peer() {
    peers.push_back(std::make_unique<engine::testing::NetTestClient>(server));
    engine::ConnectTarget target;
    target.appId = "citydrive";
    target.gameVersion = PhotonMatchmaker::GAME_VERSION;
    peers.back()->client.Connect(target);
    peers.back()->Poll();
    peers.back()->Poll();
    return *peers.back();
  }

  engine::testing::HeadlessWorld world;
  engine::LoopbackServer server;
  engine::NetworkService& service = engine::NetworkService::Current();
  std::vector<std::unique_ptr<engine::testing::NetTestClient>> peers;
};

TEST_F(MatchmakerTest, FirstConnectionWithoutRequestFailsToJoinAfterConnected) {
  engine::LogCapture log;
  RecordingMatchmaker& m = Add("m");
  Connect(m);
  // No request was pending, so there is nothing to send on reaching the master, and the failure
  // follows straight after CONNECTED.
  EXPECT_EQ(m.events, (Lines{"CONNECTED", "FAIL_TO_JOIN_ROOM"}));
  EXPECT_TRUE(log.Contains("Connected to master"));
  EXPECT_TRUE(log.Contains("Failed to join room. Empty temp state! Exit matchmaker."));
}

TEST_F(MatchmakerTest, NoMatchCreatesTheRoomOfTheRequestAndOthersOfAnotherMapNeverJoinIt) {
  engine::LogCapture log;
  RecordingMatchmaker& m = Add("m");
  // The request is made inside the CONNECTED event. It has to count as pending by the time the
  // matchmaker looks for one, or FAIL_TO_JOIN_ROOM would follow as in the test above.
  m.onEvent = [&](MatchmakerEventType e) {
    if (e == MatchmakerEventType::CONNECTED) {
      m.JoinRace(RoomType::SPRINT_RACE, "harbour", 4);
    }
  };
  Connect(m);
  StepUntil([&] { return service.InRoom(); });
  ASSERT_TRUE(service.InRoom());
  // The random join finds no room and the matchmaker goes on to create one. That miss shows in the
  // log but raises no failure event.
  EXPECT_EQ(m.events, (Lines{"CONNECTED", "ROOM_JOINED"}));
  EXPECT_TRUE(log.Contains("Joining race SPRINT_RACE map harbour"));
  EXPECT_TRUE(log.Contains("Failed to join room. SPRINT_RACE map harbour"));
  EXPECT_TRUE(log.Contains("Creating race SPRINT_RACE map harbour"));
  std::optional<PhotonRoomHolder> room = PhotonMatchmaker::Room();
  ASSERT_TRUE(room);
  EXPECT_EQ(room->Type(), RoomType::SPRINT_RACE);
  EXPECT_EQ(room->Map(), "harbour");
  EXPECT_EQ(room->PhotonRoom->MaxPlayers(), 4);
  // The request is cleared once it has led to a room, so a later connection does not repeat it.
  EXPECT_EQ(m.tempRoomType, RoomType::UNDEFINED);

  struct Case {
    const char* map;
    int max;
    bool joins;
  };
  // The first two peers differ in map or in player limit and must miss. The matching one comes
  // last, so the room is still as the matchmaker left it when they ask.
  for (Case c : {Case{"docks", 4, false}, Case{"harbour", 8, false}, Case{"harbour", 4, true}}) {
    engine::testing::NetTestClient& other = Peer();
    other.client.JoinRandomRoom(
        PhotonMatchmaker::GenerateRoomProperties(RoomType::SPRINT_RACE, c.map), c.max,
        engine::MatchMode::RANDOM, PhotonMatchmaker::Lobby());
    // Waits for an answer newer than "master", be it a join or a refusal. Without it InRoom could
    // be read before the server has replied.
    StepUntil([&] { return !other.events.empty() && other.events.back() != "master"; });
    EXPECT_EQ(other.client.InRoom(), c.joins) << c.map << " " << c.max;
  }
  // Actor number 2 shows that the two refused peers took no number in this room.
  EXPECT_EQ(m.events.back(), "PLAYER_CONNECTED 2");
}

TEST_F(MatchmakerTest, JoinWhileInARoomLeavesFirstThenJoinsOnTheMaster) {
  RecordingMatchmaker& m = Add("m");
  Connect(m);
  m.CreateRace(RoomType::FREE_RIDE, "map_undefined", 20);
  StepUntil([&] { return service.InRoom(); });
  // Drops the lines of the first connection and room, so the comparison below covers the switch
  // alone.
  m.events.clear();
  m.JoinRace(RoomType::LAP_RACE, "ring", 6);
  // InRoom can still be true for the old room just after the call, so the wait also asks for the
  // three events of the switch.
  StepUntil([&] { return service.InRoom() && m.events.size() >= 3; });
  EXPECT_EQ(m.events, (Lines{"SWITCH_ROOM_STARTED", "CONNECTED", "ROOM_JOINED"}));
  EXPECT_EQ(PhotonMatchmaker::Room()->Type(), RoomType::LAP_RACE);
}

// A request cut short by a disconnect must not be sent by that mission at the next connect, or
// it would take the room meant for another mode.
TEST_F(MatchmakerTest, DisconnectForgetsThePendingRequestSoAStaleOneNeverHijacksTheNextJoin) {
  RecordingMatchmaker& stale = Add("stale");
  RecordingMatchmaker& fresh = Add("fresh");
  Connect(stale);
  stale.JoinRace(RoomType::PURSUIT, "old", 2);
  // No step runs between the join and the disconnect, so the request is cut off before the
  // server's answer can be handled.
  stale.Disconnect();
  StepUntil([&] { return stale.events.back() == "DISCONNECTED"; });
  EXPECT_EQ(stale.tempRoomType, RoomType::UNDEFINED);

  // The request is put straight into the pending fields and JoinRace is not called, so the
  // connection itself has to pick it up and send it.
  fresh.tempRoomType = RoomType::TIME_TRIAL;
  fresh.tempRoomMap = "new";
  fresh.tempMaxPlayers = 3;
  fresh.Connect(PhotonMatchmaker::GAME_VERSION);
  StepUntil([&] { return service.InRoom(); });
  ASSERT_TRUE(service.InRoom()) << engine::ClientStateName(service.State()) << " "
                                << ::testing::PrintToString(fresh.events);
  // The map tells whose request was sent: "old" would mean the first component's.
  EXPECT_EQ(PhotonMatchmaker::Room()->Map(), "new");
}

TEST_F(MatchmakerTest, AFailedConnectionRaisesConnectionLostWithTheCauseAndClearsTheRequest) {
  RecordingMatchmaker& m = Add("m");
  // Asked for before any connection exists, so the request can only wait, and the failure below
  // has something to clear.
  m.JoinRace(RoomType::GENERIC, "x", 2);
  // Replaces the fixture's factory with one that yields no transport, which makes the connection
  // attempt fail.
  service.SetTransportFactory([] { return std::unique_ptr<engine::ClientTransport>(); });
  m.Connect(PhotonMatchmaker::GAME_VERSION);
  StepUntil([&] { return !m.events.empty() && m.events.back() == "DISCONNECTED"; });
  // Guards the index below, which would wrap around with fewer than two events.
  ASSERT_GE(m.events.size(), 2u);
  EXPECT_EQ(m.events[m.events.size() - 2], "CONNECTION_LOST");
  EXPECT_EQ(m.tempRoomType, RoomType::UNDEFINED);
}

TEST_F(MatchmakerTest, PeerNamesAreEscapedInTheLog) {
  engine::LogCapture log;
  RecordingMatchmaker& m = Add("m");
  Connect(m);
  // A player limit of 0 means no limit, which the last check of this test relies on.
  m.CreateRace(RoomType::GENERIC, "g", 0);
  StepUntil([&] { return service.InRoom(); });
  // Built by hand because Peer() connects without setting a user name.
  peers.push_back(std::make_unique<engine::testing::NetTestClient>(server));
  engine::ConnectTarget target;
  target.appId = "citydrive";
  target.gameVersion = PhotonMatchmaker::GAME_VERSION;
  // Written out raw, the line break would let this name start a log line of its own that looks
  // like a genuine mission result.
  target.userName = "eve\nMission [x] : Finish True";
  peers.back()->client.Connect(target);
  peers.back()->Poll();
  peers.back()->Poll();
  peers.back()->client.JoinRoom(service.CurrentRoom()->Name());
  StepUntil([&] { return m.events.back() == "PLAYER_CONNECTED 2"; });
  EXPECT_TRUE(log.Contains("Player connected eve\\nMission [x] : Finish True"));
  // Looks at each captured line, since the name could also reach the log through a message other
  // than the join.
  for (const engine::LogLine& line : log.Lines()) {
    EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
  }
  // No limit: never full once anybody is in it.
  EXPECT_FALSE(PhotonMatchmaker::Room()->Full());
}

}  // namespace
}  // namespace game
