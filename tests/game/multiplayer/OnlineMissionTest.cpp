// The online mission base against the real room server core in this process, the other players
// being protocol clients of it: the room of the mission, the master-only calls in their stage,
// the count-down, the waits that give up, the start index from the room's list when the car is
// made, and the nickname kept for an entry.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkService.h"
#include "game/core/GlobalEvents.h"
#include "game/multiplayer/EnterNicknameDialog.h"
#include "game/multiplayer/OnlineMission.h"
#include "game/multiplayer/OnlineMissionUI.h"
#include "game/online/PhotonMatchmaker.h"
#include "game/online/RemoteCallNames.h"
#include "tests/engine/net/NetTestClient.h"
#include "tests/game/missions/MissionTesting.h"

namespace game::testing {
namespace {

// The mission and the other players address their remote calls to this view, so both sides must
// use the same number.
constexpr int32_t VIEW = 801;

// The full-room mode: the master's "StartCountDown" counts down on everyone and makes the cars.
class CountdownMission : public OnlineMission {
 public:
  CITYDRIVE_COMPONENT(CountdownMission)
  using OnlineMission::OnMatchmakerEvent;
  // The call is registered under its name in the constructor, so it is known before the mission
  // can enter a room.
  CountdownMission() {
    DefineRemoteCall(std::string(RemoteCallNames::START_COUNT_DOWN),
                     &CountdownMission::RemoteStartCountDown);
  }
  void RemoteStartCountDown() {
    // The name is passed along so that a dropped call can be logged with it.
    if (CallFromMaster(RemoteCallNames::START_COUNT_DOWN)) {
      StartCountDown();
      // The car is made here and not on joining. The start index is then taken again from the
      // room's list, after any player who left is gone.
      CreateNetworkPlayer();
    }
  }

 protected:
  void OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerEventArgument& arg) override {
    OnlineMission::OnMatchmakerEvent(e, arg);
    // Each end of the mission disconnects as well, so this event also arrives after a finish. The
    // check on Running keeps a mission that has ended from being failed afterwards.
    if (Running() && e == MatchmakerEventType::DISCONNECTED) {
      FinishMission(false);
    }
  }
  void OnReward() override {}
  void OnMissionReset() override {}
  void OnMissionDisable() override {}
};

// Runs the game against other players on one in-process server. Whoever opens the room first is
// its master, so the order in which a test calls Master and StartAndJoin decides the game's role.
// The helpers step the world and the other players together.
class OnlineMissionTest : public MissionTest {
 protected:
  OnlineMissionTest() {
    service.SetTransportFactory([this] { return server.CreateTransport(); });
  }

  // Builds the mission with the given number of start places, which also sets the size of its
  // room. The method shares its name with the class, but Mission::Stage still finds the class,
  // because a name before :: is never looked up as a function.
  CountdownMission& Mission(int places = 3) {
    engine::SceneObject& root = world.Create("online");
    // Kept off until the view number, the places and the panel are set, so the enabling hooks see
    // a finished object.
    root.SetActive(false);
    root.AddComponent<engine::NetworkIdentity>().SetSceneViewId(VIEW);
    engine::SceneObject& grid = world.Create("SpawnPoints", &root.transform);
    auto& spawn = grid.AddComponent<SpawnPoints>();
    for (int i = 0; i < places; ++i) {
      spawn.points.emplace_back(&world.Create("Place" + std::to_string(i), &grid.transform));
    }
    auto& m = root.AddComponent<CountdownMission>();
    m.missionID = "meet";
    m.logs = true;
    m.ui = &panel;
    root.SetActive(true);
    return m;
  }
  OnlineMissionUI& MakePanel() {
    engine::SceneObject& root = world.Create("OnlinePanel");
    auto& ui = root.AddComponent<OnlineMissionUI>();
    ui.mainUI = &Group(root, "MainUI");
    ui.finishUI = &Group(root, "FinishUI");
    ui.failUI = &Group(root, "FailUI");
    ui.countdownUI = &Group(root, "CountdownUI");
    ui.gameUI = &Group(root, "GameUI");
    ui.countdownText = &world.Create("Count", &root.transform).AddComponent<engine::Text>();
    return ui;
  }
  // Returns without a word after 600 frames, about 10 seconds of game time. The check that follows
  // in the test must catch a wait that ran out.
  void StepUntil(const std::function<bool()>& done, int frames = 600) {
    for (int i = 0; i < frames && !done(); ++i) {
      Step();
    }
  }
  // Game time, with the other players polling.
  void Wait(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
  // The other players are polled after each frame, since they receive nothing while the world
  // alone is stepped.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.Step();
      for (auto& p : peers) {
        p->Poll();
      }
    }
  }
  // Connects a player but enters no room. The peers are held by pointer, so a reference returned
  // here stays valid when the list grows.
  engine::testing::NetTestClient& Peer() {
    peers.push_back(std::make_unique<engine::testing::NetTestClient>(server));
    engine::testing::NetTestClient& peer = *peers.back();
    engine::ConnectTarget target;
    target.appId = "citydrive";
    target.gameVersion = PhotonMatchmaker::GAME_VERSION;
    peer.client.Connect(target);
    StepUntil([&] { return peer.client.IsConnected(); });
    return peer;
  }
  // A player who opens the mission's room first, and so is its master.
  engine::testing::NetTestClient& Master(int size = 3) {
    engine::testing::NetTestClient& peer = Peer();
    peer.client.CreateRoom(PhotonMatchmaker::GenerateRoomOptions(RoomType::GENERIC, "meet", size),
                           PhotonMatchmaker::Lobby());
    StepUntil([&] { return peer.client.InRoom(); });
    return peer;
  }
  // The size and the map name must match those of the open room, otherwise the random match does
  // not find it. The default of 3 fits the default places of Mission.
  engine::testing::NetTestClient& Joiner(int size = 3) {
    engine::testing::NetTestClient& peer = Peer();
    peer.client.JoinRandomRoom(PhotonMatchmaker::GenerateRoomProperties(RoomType::GENERIC, "meet"),
                               size, engine::MatchMode::RANDOM, PhotonMatchmaker::Lobby());
    StepUntil([&] { return peer.client.InRoom(); });
    return peer;
  }
  // Sends to everyone without arguments. The three frames carry the call through the server and
  // into the game.
  void Call(engine::testing::NetTestClient& peer, std::string_view operation) {
    peer.client.SendRemoteCall(VIEW, std::string(operation), engine::RemoteTarget::ALL, {});
    Step(3);
  }
  // The service enters the room a little before the mission takes note of it, so both are waited
  // for. The two further frames let the events of the joining settle.
  void StartAndJoin(CountdownMission& m) {
    m.StartMission();
    StepUntil([&] { return service.InRoom() && m.CurrentStage == Mission::Stage::CONNECTED; });
    Step(2);
  }

  // The server comes before the peers, so it outlives them when the fixture is destroyed.
  engine::LoopbackServer server;
  engine::NetworkService& service = engine::NetworkService::Current();
  std::vector<std::unique_ptr<engine::testing::NetTestClient>> peers;
  // This initializer may use the world and Group, because the base fixture is complete before the
  // members of this class are built.
  OnlineMissionUI& panel = MakePanel();
};

// The events are handed over directly, with no connection behind them. A mission that has not
// started must neither change its stage nor write a line.
TEST_F(OnlineMissionTest, EventsBeforeTheStartAreIgnoredAndLogNothing) {
  CountdownMission& m = Mission();
  engine::LogCapture capture;
  m.OnMatchmakerEvent(MatchmakerEventType::CONNECTED);
  m.OnMatchmakerEvent(MatchmakerEventType::ROOM_JOINED);
  EXPECT_FALSE(capture.Contains("Network event"));
  EXPECT_EQ(m.CurrentStage, Mission::Stage::DISABLED);
  const engine::ClientState before = service.State();
  // Restart leaves the room when the mission is online. Here the state of the service must be the
  // same before and after.
  GlobalEvents::onRestartPressed();
  Step(2);
  EXPECT_EQ(service.State(), before) << "restart offline does nothing";
}

TEST_F(OnlineMissionTest, TheStartConnectsAndOpensTheRoomOfTheMissionSizedToItsPlaces) {
  engine::LogCapture capture;
  CountdownMission& m = Mission(3);
  StartAndJoin(m);
  ASSERT_TRUE(service.InRoom());
  EXPECT_EQ(PhotonMatchmaker::Room()->Type(), RoomType::GENERIC);
  EXPECT_EQ(PhotonMatchmaker::Room()->Map(), "meet");
  // The room takes three players because the mission was built with three places.
  EXPECT_EQ(service.CurrentRoom()->MaxPlayers(), 3);
  EXPECT_TRUE(capture.Contains("Stage changed STARTED"));
  EXPECT_TRUE(capture.Contains("Stage changed CONNECTED"));
  EXPECT_TRUE(capture.Contains("Network event ROOM_JOINED"));
  EXPECT_TRUE(capture.Contains("Network event PLAYER_CONNECTED"));
  // The game opened the room and is alone in it, so it takes the first place.
  EXPECT_EQ(m.playerIndex, 0);
}

TEST_F(OnlineMissionTest, OnlyTheMastersCallsInTheirStageCountDownAndStartTheGame) {
  // The master opens the room before the mission starts, so the game joins as player 2 and must
  // wait for calls like any other member. The player who joins after it is the third and fills the
  // room.
  engine::testing::NetTestClient& master = Master();
  CountdownMission& m = Mission();
  StartAndJoin(m);
  engine::testing::NetTestClient& other = Joiner();
  ASSERT_EQ(service.CurrentRoom()->PlayerCount(), 3);
  engine::LogCapture capture;

  Call(other, RemoteCallNames::START_COUNT_DOWN);
  EXPECT_EQ(m.CurrentStage, Mission::Stage::CONNECTED) << "not from the master";
  EXPECT_TRUE(capture.Contains("dropped: not the master"));
  // The sender is right but the stage is wrong. A start call counts only after a count-down has
  // begun.
  Call(master, RemoteCallNames::ON_RACE_START);
  EXPECT_EQ(m.CurrentStage, Mission::Stage::CONNECTED) << "no start before the count-down";

  Call(master, RemoteCallNames::START_COUNT_DOWN);
  ASSERT_EQ(m.CurrentStage, Mission::Stage::COUNTDOWN);
  EXPECT_EQ(panel.countdownText->text, "3");
  EXPECT_TRUE(panel.countdownUI->Owner().ActiveSelf());
  // Emptied so that the refusal looked for next can only come from the second count-down call.
  capture.Clear();
  Call(master, RemoteCallNames::START_COUNT_DOWN);
  EXPECT_TRUE(capture.Contains("Count-down refused in stage COUNTDOWN"));
  Wait(1);
  EXPECT_EQ(panel.countdownText->text, "2");
  // About 3.3 seconds after the call, the steps 3, 2 and 1 are over and the text has reached its
  // end.
  Wait(2.2f);
  EXPECT_EQ(panel.countdownText->text, "GO");
  Step(3);
  EXPECT_EQ(m.CurrentStage, Mission::Stage::COUNTDOWN) << "only the master's call starts";
  master.Take();
  EXPECT_FALSE(master.Heard("call:OnRaceStart:2")) << "a player who is not the master waits";

  // The stage is right now, but the sender is not the master.
  Call(other, RemoteCallNames::ON_RACE_START);
  EXPECT_EQ(m.CurrentStage, Mission::Stage::COUNTDOWN);
  Call(master, RemoteCallNames::ON_RACE_START);
  ASSERT_EQ(m.CurrentStage, Mission::Stage::PLAYING);
  EXPECT_FALSE(m.IsTimerActive()) << "the panel shows no frozen clock";
  EXPECT_TRUE(panel.gameUI->Owner().ActiveSelf());
  // A repeated start during play is dropped with a log line and does not start the game a second
  // time.
  Call(master, RemoteCallNames::ON_RACE_START);
  EXPECT_TRUE(capture.Contains("dropped in stage PLAYING"));
}

TEST_F(OnlineMissionTest, TheMasterCallsOnRaceStartAtGoToEveryoneItself) {
  // With two places, the one joining player fills the room.
  CountdownMission& m = Mission(2);
  StartAndJoin(m);
  engine::testing::NetTestClient& other = Joiner(2);
  m.RemoteCaller();  // no call is running: no one
  // The game is the master: its own count-down call reaches it through the server.
  other.Take();
  // The call goes out to all, including the game, and comes back with the game as its sender. It
  // therefore passes the same master check as a call from another player.
  service.FindIdentity(VIEW)->SendRemoteCall(RemoteCallNames::START_COUNT_DOWN,
                                             engine::RemoteTarget::ALL, {});
  Step(3);
  ASSERT_EQ(m.CurrentStage, Mission::Stage::COUNTDOWN);
  // The count-down runs to its end, and the game then sends the start call itself.
  Wait(4.2f);
  // The 1 is the sender's number, which belongs to the game as the player who opened the room.
  EXPECT_TRUE(other.Heard("call:OnRaceStart:1"));
  EXPECT_EQ(m.CurrentStage, Mission::Stage::PLAYING);
}

TEST_F(OnlineMissionTest, ARoomFullAtTheLastMomentIsNotFailedByTheWaitOnlyByAMasterWhoNeverCalls) {
  engine::testing::NetTestClient& master = Master();
  CountdownMission& m = Mission();
  // The times are chosen around this limit: 4 s of waiting are still within it, and the 4 s that
  // follow the count-down call would pass it if the wait went on.
  m.maxWailingTime = 5;
  StartAndJoin(m);
  Wait(4);
  Call(master, RemoteCallNames::START_COUNT_DOWN);
  ASSERT_EQ(m.CurrentStage, Mission::Stage::COUNTDOWN);
  Wait(4);
  EXPECT_TRUE(m.Running()) << "the wait for players ended with the count-down";
  engine::LogCapture capture;
  // The master stays silent after the count-down. A second wait then ends the mission, so the
  // players are not held in it for good.
  Wait(OnlineMission::START_CALL_WAIT + 0.2f);
  EXPECT_FALSE(m.Running());
  EXPECT_FALSE(m.Success());
  EXPECT_TRUE(capture.Contains("The master never started the game"));
}

TEST_F(OnlineMissionTest, NobodyComingFailsAfterTheWaitAndTheMissionStartsAgainAtOnce) {
  CountdownMission& m = Mission();
  m.maxWailingTime = 2;
  StartAndJoin(m);
  engine::LogCapture capture;
  // Half a second beyond the limit of 2 s, with no other player in the room.
  Wait(2.5f);
  EXPECT_TRUE(capture.Contains("No game found"));
  ASSERT_FALSE(m.Running());
  // A run that never found a game stores no finish time. With no lock to wait for, the mission can
  // be started again as soon as it is disconnected.
  EXPECT_EQ(m.LastFinishedDate(), 0);
  // Leaving the server takes some frames, so the state is waited for and checked afterwards.
  StepUntil([&] { return service.State() == engine::ClientState::DISCONNECTED; });
  EXPECT_EQ(service.State(), engine::ClientState::DISCONNECTED) << "every end disconnects";
  Step(2);
  EXPECT_TRUE(m.Available());
  m.StartMission();
  EXPECT_TRUE(m.Running());
}

TEST_F(OnlineMissionTest, TheStartIndexIsTakenFromTheRoomsListWhenTheCarIsMade) {
  engine::testing::NetTestClient& master = Master();
  // The one who will leave joins before the game does. Its going moves the game up from index 2 to
  // index 1.
  engine::testing::NetTestClient& leaver = Joiner();
  CountdownMission& m = Mission();
  StartAndJoin(m);
  EXPECT_EQ(m.playerIndex, 2) << "third in the room";
  EXPECT_EQ(m.GetPlayerSpawnPosition(), m.spawn->points[2].Get());
  leaver.client.LeaveRoom();
  Step(5);
  // The count-down call makes the car, and that is when the index is taken from the list again.
  Call(master, RemoteCallNames::START_COUNT_DOWN);
  EXPECT_EQ(m.playerIndex, 1) << "second once the other left";
  // An index of 7 with three places must give the last one, index 2, and not read past the end of
  // the list.
  m.playerIndex = 7;
  EXPECT_EQ(m.GetPlayerSpawnPosition(), m.spawn->points[2].Get()) << "beyond: the last place";
}

// With no place to put a car the mission gives up once it is connected, before it has entered a
// room.
TEST_F(OnlineMissionTest, NoStartPlacesFailsTheMissionWhenConnected) {
  CountdownMission& m = Mission(0);
  engine::LogCapture capture;
  m.StartMission();
  StepUntil([&] { return !m.Running(); });
  EXPECT_FALSE(m.Running());
  EXPECT_TRUE(capture.Contains("no start places"));
  EXPECT_FALSE(service.InRoom());
}

TEST_F(OnlineMissionTest, LeavingOnRestartDisconnectsAndTheModeFails) {
  CountdownMission& m = Mission();
  StartAndJoin(m);
  // The restart only asks for the disconnect. The mission fails when the event of it arrives,
  // through the handler in CountdownMission, so several frames may pass before it ends.
  GlobalEvents::onRestartPressed();
  StepUntil([&] { return !m.Running(); });
  EXPECT_FALSE(m.Running());
  EXPECT_EQ(service.State(), engine::ClientState::DISCONNECTED);
}

// NicknameFrom needs no object and no world, so this test does without the fixture.
TEST(EnterNicknameDialogTest, AnEntryIsTrimmedAndKeptOnlyWhenItIsANickname) {
  struct Case {
    const char* entered;
    const char* kept;
  };
  // Spaces at the ends go first, and then the length decides: three characters are kept and two
  // are not, 16 are kept and 17 are not. A control character inside also brings back the stored
  // name. The last name has letters outside ASCII and must come through unchanged.
  for (Case c :
       {Case{"  Zed  ", "Zed"}, Case{"Ab", "Stored"}, Case{"", "Stored"}, Case{"   ", "Stored"},
        Case{"Sixteen_chars_ok", "Sixteen_chars_ok"}, Case{"Seventeen_chars_x", "Stored"},
        Case{"Bad\x01name", "Stored"}, Case{"Grüße", "Grüße"}}) {
    EXPECT_EQ(EnterNicknameDialog::NicknameFrom(c.entered, "Stored"), c.kept) << c.entered;
  }
}

}  // namespace
}  // namespace game::testing
