// The service in a headless world, against the real room server core: callbacks reach the
// scene's receivers, networked objects are made and cleaned up, calls and streams reach the
// components of an identity. The other players are protocol clients on the same server.
#include "engine/net/NetworkService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/EmbeddedServer.h"
#include "engine/net/EnetClientTransport.h"
#include "engine/net/LoopbackServer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "tests/engine/net/NetTestClient.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

using testing::NetTestClient;
using Lines = std::vector<std::string>;

const LobbyDescriptor LOBBY{LobbyType::ASYNC_RANDOM, ""};

// Writes down every callback it hears as "<name>:<event>".
class Recorder : public NetworkReceiver {
 public:
  CITYDRIVE_COMPONENT(Recorder)
  std::string name;
  // Recorders of one test share a list, which makes the order between them visible. While this is
  // null, Note() drops the line.
  Lines* log = nullptr;

 protected:
  void Note(const std::string& what) {
    if (log) {
      log->push_back(name + ":" + what);
    }
  }
  void OnConnectedToMaster() override { Note("master"); }
  void OnJoinRandomFailed(ErrorCode code, const std::string&) override { Note("random-failed"); }
  void OnCreateRoomFailed(ErrorCode, const std::string&) override { Note("create-failed"); }
  void OnJoinedRoom() override { Note("joined"); }
  void OnLeftRoom() override { Note("left"); }
  void OnPlayerEntered(const NetworkPlayer& p) override {
    // The fallback shows up in the line when a player enters without a nickname, so a test that
    // expects "entered 2 Bee" also proves that the properties came along with the player.
    Note("entered " + std::to_string(p.ActorNumber()) + " " +
         p.CustomProperties().GetText("nickname", "Blaster!"));
  }
  void OnPlayerLeft(const NetworkPlayer& p) override {
    Note("player-left " + std::to_string(p.ActorNumber()));
  }
  void OnMasterClientSwitched(const NetworkPlayer& p) override {
    Note("master-switched " + std::to_string(p.ActorNumber()));
  }
  void OnConnectionFailed(DisconnectCause cause) override {
    Note(std::string("failed ") + DisconnectCauseName(cause));
  }
  void OnDisconnected() override { Note("disconnected"); }
};

// A networked car: observes itself, streams a position and a speed, and has two remote calls.
class CarSync : public NetworkReceiver {
 public:
  CITYDRIVE_COMPONENT(CarSync)
  CarSync() {
    // Binds each name to a method. The method's parameters then decide which arguments are
    // accepted: a call to "Chat" needs a text and a player, and one that does not fit is refused
    // with a warning.
    DefineRemoteCall("Honk", &CarSync::Honk);
    DefineRemoteCall("Chat", &CarSync::Chat);
  }
  void Honk() { ++honks; }
  // `from` is an ordinary argument, not the sender the network reports, so it can name somebody
  // who is no longer valid. Such a player is written as "late from 0 (gone)".
  void Chat(std::string text, NetworkPlayer from) {
    chats.push_back(text + " from " + std::to_string(from.ActorNumber()) +
                    (from.IsValid() ? "" : " (gone)"));
  }

  Vector3 position;
  float speed = 0;
  int honks = 0;
  Lines chats;
  int reads = 0;
  // These three are taken in OnCreated(), so a test can tell whether ownership was known by then
  // and not merely some time later.
  bool networkedAtCreate = false;
  bool mineAtCreate = false;
  int ownerAtCreate = 0;
  // Taken from the call info, which separates who made the object from who owns it.
  NetworkPlayer instantiatedBy;
  int instantiatedCalls = 0;

 protected:
  void OnCreated() override {
    // The identity must already be on the object, which is why it is added before this component
    // wherever a car is put together.
    NetworkIdentity* identity = Owner().GetComponent<NetworkIdentity>();
    networkedAtCreate = identity->IsNetworked();
    mineAtCreate = identity->IsMine();
    ownerAtCreate = identity->OwnerActor();
    // Without this the identity would not know whose OnSerializeView() to run for its streams.
    identity->AddObserved(*this);
  }
  void OnNetworkInstantiated(const NetworkCallInfo& info) override {
    instantiatedBy = info.sender;
    ++instantiatedCalls;
  }
  void OnSerializeView(NetworkStream& stream, const NetworkCallInfo&) override {
    // One method serves both directions, so the order of these calls is the order of the values in
    // the stream: position first, then speed. Changing it means changing the streams the tests
    // build by hand. Two values per car are also why the expected lines end in "=2".
    stream.Serialize(position);
    stream.Serialize(speed);
    // Counts received streams only; writing one leaves the counter as it was.
    if (stream.IsReading()) {
      ++reads;
    }
  }
};

class NetworkServiceTest : public ::testing::Test {
 protected:
  NetworkServiceTest() : server(ServerSettings{}) {
    Log::SetConsoleEnabled(false);
    TemplateLibrary::Register("TestNetCar", [](SceneObject& root) {
      // The order matters: CarSync looks for the identity when it is created.
      root.AddComponent<NetworkIdentity>();
      root.AddComponent<CarSync>();
    });
    // Gives the service transports of the test's own in-process server, so Connect() works with
    // default settings and without a port.
    service.SetTransportFactory([this] { return server.CreateTransport(); });
  }

  // Connects the world's service and puts it into a fresh room it created.
  void HostRoom() {
    service.Connect({}, "1.0");
    StepUntil([&] { return service.State() == ClientState::ON_MASTER; });
    RoomCreation options;
    options.maxPlayers = 20;
    service.CreateRoom(options, LOBBY);
    StepUntil([&] { return service.InRoom(); });
    // StepUntil() gives up without a word, so the outcome is checked here.
    ASSERT_TRUE(service.InRoom());
  }
  // Steps until `done` holds, at most a second of frames.
  void StepUntil(const std::function<bool()>& done) {
    // Tries the condition before each step, so nothing moves if it already holds. Callers must
    // check afterwards whether it was met or the 60 rounds ran out.
    for (int i = 0; i < 60 && !done(); ++i) {
      Step();
    }
  }
  NetTestClient& Peer(const std::string& nickname = "") {
    peers.push_back(std::make_unique<NetTestClient>(server));
    NetTestClient& peer = *peers.back();
    if (!nickname.empty()) {
      // Set before connecting, so the nickname is already there when the others hear that this
      // player entered.
      peer.client.SetLocalPlayerProperties({{"nickname", NetValue(nickname)}});
    }
    ConnectTarget target;
    target.appId = "citydrive";
    target.gameVersion = "1.0";
    peer.client.Connect(target);
    // The in-process server needs no real waiting, so fixed polls take its place: two after the
    // connect request and one after the join.
    peer.Poll();
    peer.Poll();
    // Without an open room the peer stays connected outside one. Otherwise it joins by name, and
    // the first peer after HostRoom() becomes actor 2, the service being actor 1.
    if (service.CurrentRoom()) {
      peer.client.JoinRoom(service.CurrentRoom()->Name());
      peer.Poll();
    }
    return peer;
  }
  // Steps the world and lets the peers answer, a few rounds.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // The world goes first, so what it sends in a frame can reach the peers in the same round.
      // What they send in answer waits for the next world step, which is why the tests usually
      // step twice.
      world.Step();
      for (auto& p : peers) {
        p->Poll();
      }
    }
  }
  Recorder& AddRecorder(const std::string& name, Lines& log) {
    Recorder& r = world.Create(name).AddComponent<Recorder>();
    r.name = name;
    r.log = &log;
    return r;
  }

  engine::testing::HeadlessWorld world;
  LoopbackServer server;
  // Members are built in the order of their declaration, so the world exists before its service is
  // looked up.
  NetworkService& service = NetworkService::Current();
  // Declared after the server and so destroyed before it.
  std::vector<std::unique_ptr<NetTestClient>> peers;
};

TEST_F(NetworkServiceTest, EveryEnabledReceiverHearsEachCallbackInCreationOrder) {
  Lines log;
  AddRecorder("a", log);
  // Sits between the two others, so the test also shows that skipping a disabled receiver does not
  // disturb the order.
  Recorder& off = AddRecorder("off", log);
  AddRecorder("b", log);
  off.SetEnabled(false);
  service.Connect({}, "1.0");
  EXPECT_TRUE(log.empty()) << "callbacks come from the poll only";
  StepUntil([&] { return service.IsConnected(); });
  // Nobody has made a room yet, so the random join has to fail.
  service.JoinRandomRoom({{"room_map", NetValue("m")}}, 20, MatchMode::RANDOM, LOBBY);
  // Two enabled recorders with two events each make four lines.
  StepUntil([&] { return log.size() >= 4; });
  EXPECT_EQ(log, (Lines{"a:master", "b:master", "a:random-failed", "b:random-failed"}));
}

TEST_F(NetworkServiceTest, PlayersComeAndGoWithTheirPropertiesAndTheMasterPasses) {
  Lines log;
  AddRecorder("r", log);
  HostRoom();
  log.clear();
  NetTestClient& peer = Peer("Bee");
  Step(2);
  EXPECT_EQ(log, (Lines{"r:entered 2 Bee"}));
  EXPECT_EQ(service.CurrentRoom()->PlayerCount(), 2);
  EXPECT_TRUE(service.IsMasterClient());

  // With two players left behind, the test can tell which of them inherits the room: the one who
  // entered first, actor 2.
  NetTestClient& third = Peer();
  Step(2);
  (void)third;
  log.clear();
  service.LeaveRoom();
  Step(3);
  // Leaving a room leads back to the master, hence the second line.
  EXPECT_EQ(log, (Lines{"r:left", "r:master"}));
  EXPECT_TRUE(peer.client.IsMasterClient());
  EXPECT_TRUE(peer.Heard("master-switched:2"));
}

TEST_F(NetworkServiceTest, AnInstantiationReachesEveryoneWithItsOwnerKnownAtCreation) {
  HostRoom();
  NetTestClient& peer = Peer();
  Step(2);
  peer.Take();
  // The checks that follow run without a step in between, so the object must be complete when this
  // call returns.
  SceneObject* car = service.Instantiate("TestNetCar", {1, 2, 3}, Quaternion::Identity());
  ASSERT_NE(car, nullptr);
  CarSync& sync = *car->GetComponent<CarSync>();
  NetworkIdentity& identity = *car->GetComponent<NetworkIdentity>();
  EXPECT_EQ(sync.instantiatedCalls, 1) << "heard inside the instantiate call";
  EXPECT_TRUE(sync.instantiatedBy.IsLocal());
  EXPECT_TRUE(sync.networkedAtCreate && sync.mineAtCreate);
  EXPECT_EQ(sync.ownerAtCreate, 1);
  // The first view id that actor 1 allocates.
  EXPECT_EQ(identity.ViewId(), 1001);
  EXPECT_EQ(car->transform.Position(), (Vector3{1, 2, 3}));
  Step(2);
  EXPECT_TRUE(peer.Heard("instantiated:TestNetCar:1001:1"));

  // The peer's car appears here, owned by the peer, with the peer's properties already known.
  peer.client.SetLocalPlayerProperties({{"nickname", NetValue("Bee")}});
  // A protocol client has no scene and names the view id itself. The nickname was sent first, so
  // it is known here by the time the car is made.
  peer.client.SendInstantiate({"TestNetCar", {2001}, {5, 0, 5}, Quaternion::Identity(), 0, {}});
  Step(2);
  NetworkIdentity* remote = service.FindIdentity(2001);
  ASSERT_NE(remote, nullptr);
  CarSync& remoteSync = *remote->Owner().GetComponent<CarSync>();
  EXPECT_FALSE(remote->IsMine());
  EXPECT_FALSE(remoteSync.mineAtCreate);
  EXPECT_EQ(remoteSync.ownerAtCreate, 2);
  EXPECT_EQ(remoteSync.instantiatedBy.ActorNumber(), 2);
  EXPECT_EQ(remote->OwnerPlayer().CustomProperties().GetText("nickname"), "Bee");
}

TEST_F(NetworkServiceTest, ALocalCopyOfATemplateIsNotNetworked) {
  HostRoom();
  // Made directly and not through the service, so the identity takes no part in the network and
  // still counts as the local player's own.
  SceneObject& local = engine::Instantiate(*TemplateLibrary::Get("TestNetCar"));
  NetworkIdentity& identity = *local.GetComponent<NetworkIdentity>();
  EXPECT_FALSE(identity.IsNetworked());
  EXPECT_TRUE(identity.IsMine());
}

TEST_F(NetworkServiceTest, StreamsFlowAtTheTickRateOnlyWhenSomeoneListens) {
  HostRoom();
  SceneObject* car = service.Instantiate("TestNetCar", {}, Quaternion::Identity());
  CarSync& sync = *car->GetComponent<CarSync>();
  sync.position = {4, 5, 6};
  sync.speed = 12.5f;
  Step(30);  // alone in the room: nothing goes out
  NetTestClient& peer = Peer();
  Step(2);
  peer.Take();
  Step(60);  // one second at 60 frames: ten ticks
  int streams = 0;
  for (const std::string& line : peer.Take()) {
    // With position 0, rfind can match only at the start of the line, which makes this a test for
    // the prefix.
    if (line.rfind("stream:1:", 0) == 0) {
      ++streams;
      EXPECT_NE(line.find(":1001=2"), std::string::npos) << line;
    }
  }
  // One tick either way is allowed, because the 60 frames need not begin on a tick.
  EXPECT_GE(streams, 9);
  EXPECT_LE(streams, 11);

  // The peer's stream for its own car is read by the car's observed component here.
  peer.client.SendInstantiate({"TestNetCar", {2001}, {}, Quaternion::Identity(), 0, {}});
  Step(2);
  // Tick 2 goes out before tick 1, so the second packet is already outdated when it arrives and
  // must not overwrite the newer values.
  peer.client.SendSerialize(2, {{2001, {NetValue(Vector3{7, 8, 9}), NetValue(3.0f)}}});
  peer.client.SendSerialize(1, {{2001, {NetValue(Vector3{0, 0, 0}), NetValue(1.0f)}}});
  Step(2);
  CarSync& remote = *service.FindIdentity(2001)->Owner().GetComponent<CarSync>();
  EXPECT_EQ(remote.position, (Vector3{7, 8, 9}));
  EXPECT_EQ(remote.speed, 3.0f) << "the late tick was dropped";
  // Had the late stream been read and then undone, the count would be 2.
  EXPECT_EQ(remote.reads, 1);
}

TEST_F(NetworkServiceTest, RemoteCallsReachTheComponentThatHasThem) {
  HostRoom();
  SceneObject* car = service.Instantiate("TestNetCar", {}, Quaternion::Identity());
  NetworkIdentity& identity = *car->GetComponent<NetworkIdentity>();
  CarSync& sync = *car->GetComponent<CarSync>();
  NetTestClient& peer = Peer();
  Step(2);
  identity.RemoteCall("Honk", RemoteTarget::ALL);
  identity.RemoteCall("Chat", RemoteTarget::ALL, "hi", service.LocalPlayer());
  // Carries the same two arguments that Chat() takes; PlayerRef{2} arrives there as the player
  // with that number.
  peer.client.SendRemoteCall(1001, "Chat", RemoteTarget::ALL,
                             {NetValue("yo"), NetValue(PlayerRef{2})});
  Step(2);
  EXPECT_EQ(sync.honks, 1) << "the sender hears its own call through the server";
  EXPECT_EQ(sync.chats, (Lines{"hi from 1", "yo from 2"}));

  // Starts after the valid calls, so the warnings below belong to the two bad ones.
  LogCapture log;
  // The first bad call has an int where a text belongs, the second has one argument instead of
  // two. Neither may reach Chat(), so the list stays at two entries.
  peer.client.SendRemoteCall(1001, "Chat", RemoteTarget::ALL,
                             {NetValue(int32_t{5}), NetValue(PlayerRef{2})});
  peer.client.SendRemoteCall(1001, "Chat", RemoteTarget::ALL, {NetValue("too few")});
  peer.client.Disconnect();
  Step(2);
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "argument 0 is int, the operation takes text"));
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "1 arguments, the operation takes 2"));
  EXPECT_EQ(sync.chats.size(), 2u);
  // A default player has number 0 and is not valid, yet the call itself still arrives.
  identity.RemoteCall("Chat", RemoteTarget::ALL, "late", NetworkPlayer());
  Step(2);
  EXPECT_EQ(sync.chats.back(), "late from 0 (gone)");
}

TEST_F(NetworkServiceTest, ALeavingPlayersObjectsAreDestroyedHere) {
  HostRoom();
  NetTestClient& peer = Peer();
  Step(2);
  peer.client.SendInstantiate({"TestNetCar", {2001}, {}, Quaternion::Identity(), 0, {}});
  Step(2);
  // A Ref turns null when its object is destroyed, so it can still be asked afterwards, which a
  // plain pointer could not.
  Ref<NetworkIdentity> remote = service.FindIdentity(2001);
  ASSERT_TRUE(remote.Get());
  peer.client.LeaveRoom();
  Step(2);
  EXPECT_EQ(remote.Get(), nullptr);
  EXPECT_EQ(service.FindIdentity(2001), nullptr);
}

TEST_F(NetworkServiceTest, DisconnectCleansUpOnALaterPollSkippingWhatTheGameDestroyed) {
  Lines log;
  AddRecorder("r", log);
  HostRoom();
  NetTestClient& peer = Peer();
  Step(2);
  // One object of each kind: `own` is destroyed by the test itself, while the peer's car is left
  // for the service's clean-up.
  SceneObject* own = service.Instantiate("TestNetCar", {}, Quaternion::Identity());
  peer.client.SendInstantiate({"TestNetCar", {2001}, {}, Quaternion::Identity(), 0, {}});
  Step(2);
  Ref<NetworkIdentity> remote = service.FindIdentity(2001);
  ASSERT_TRUE(remote.Get());
  log.clear();

  service.Disconnect();
  engine::Destroy(*own);  // the game's own clean-up, right after asking to disconnect
  EXPECT_TRUE(remote.Get()) << "nothing is destroyed inside Disconnect";
  EXPECT_TRUE(log.empty());
  // The clean-up happens in these steps. It must cope with `own` being gone already and still
  // remove the peer's car.
  Step(2);
  EXPECT_EQ(log, (Lines{"r:disconnected"}));
  EXPECT_EQ(remote.Get(), nullptr);
  EXPECT_FALSE(peer.Heard("destroyed:1001")) << "a destroy after the disconnect is not sent";
}

TEST_F(NetworkServiceTest, DestroyingAnOwnObjectRemovesItEverywhere) {
  HostRoom();
  NetTestClient& peer = Peer();
  Step(2);
  SceneObject* own = service.Instantiate("TestNetCar", {}, Quaternion::Identity());
  Step(2);
  engine::Destroy(*own);
  Step(2);
  EXPECT_TRUE(peer.Heard("destroyed:1001"));
  // Somebody who joins later must not hear of the car either, so the server has to forget the
  // instantiation and not just pass on the destroy.
  NetTestClient& late = Peer();
  Step(2);
  EXPECT_FALSE(late.Heard("instantiated:TestNetCar:1001:1"));
}

TEST_F(NetworkServiceTest, ASceneIdentityIsOwnedByTheMaster) {
  HostRoom();
  SceneObject& sun = world.Create("Sun");
  NetworkIdentity& identity = sun.AddComponent<NetworkIdentity>();
  // A scene identity is not instantiated but gets a fixed id. It belongs to the master, here the
  // service's own player, who created the room.
  identity.SetSceneViewId(7);
  CarSync& sync = sun.AddComponent<CarSync>();
  identity.AddObserved(sync);
  EXPECT_TRUE(identity.IsMine());
  NetTestClient& peer = Peer();
  Step(2);
  peer.Take();
  // Ten ticks in 60 frames are one every six frames, so seven frames hold at least one.
  Step(7);
  bool streamed = false;
  for (const std::string& line : peer.Take()) {
    // View 7 with the two values of CarSync; any matching line is enough.
    streamed |= line.find(":7=2") != std::string::npos;
  }
  EXPECT_TRUE(streamed) << "the master writes the scene identity's stream";
  // Sent by a player who does not own the identity: a remote call reaches it all the same, unlike
  // a stream, which only the owner may write.
  peer.client.SendRemoteCall(7, "Honk", RemoteTarget::ALL, {});
  Step(2);
  EXPECT_EQ(sync.honks, 1);
  EXPECT_EQ(identity.OwnerActor(), 1);
}

TEST_F(NetworkServiceTest, AFailedFirstConnectReportsFailedThenDisconnected) {
  Lines log;
  AddRecorder("r", log);
  // A factory that yields no transport makes the connect fail without any network.
  service.SetTransportFactory([] { return std::unique_ptr<ClientTransport>(); });
  service.Connect({}, "1.0");
  // One step is enough, and it is needed, because callbacks come only from the poll.
  world.Step();
  EXPECT_EQ(log, (Lines{"r:failed cannot connect", "r:disconnected"}));
  EXPECT_EQ(service.State(), ClientState::DISCONNECTED);
}

// The whole way: the world's service and a bot client meet on a real server over UDP.
TEST(NetworkServiceEnetTest, AGameAndABotMeetOverUdp) {
  engine::testing::HeadlessWorld world;
  TemplateLibrary::Register("TestNetCar", [](SceneObject& root) {
    root.AddComponent<NetworkIdentity>();
    root.AddComponent<CarSync>();
  });
  EmbeddedServer server;
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  NetworkService& service = NetworkService::Current();
  NetworkSettings settings;
  // Built after Start(), since the port is not known before.
  settings.serverAddress = "127.0.0.1:" + std::to_string(server.Port());
  NetTestClient bot([] { return std::make_unique<EnetClientTransport>(); });
  // Goes by the clock and not by frames as StepUntil() does, because packets over UDP take real
  // time. The condition is tried once more at the end, so the last round before the deadline still
  // counts.
  auto until = [&](const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      world.Step();
      bot.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };

  ASSERT_TRUE(service.Connect(settings, "1.0"));
  ASSERT_TRUE(until([&] { return service.IsConnected(); }));
  RoomCreation options;
  options.customProperties = {{"room_map", NetValue("map_undefined")}};
  options.lobbyKeys = {"room_map"};
  options.maxPlayers = 20;
  service.CreateRoom(options, LOBBY);
  ASSERT_TRUE(until([&] { return service.InRoom(); }));
  // Made before the bot joins, so the bot can learn of the car only if the server tells newcomers
  // about objects that already exist.
  SceneObject* car = service.Instantiate("TestNetCar", {1, 2, 3}, Quaternion::Identity());
  ASSERT_NE(car, nullptr);
  car->GetComponent<CarSync>()->position = {4, 5, 6};

  ConnectTarget target;
  target.port = server.Port();
  // App id and version are the same as the service's, so that both clients present themselves as
  // the same game.
  target.appId = settings.appId;
  target.gameVersion = "1.0";
  bot.client.Connect(target);
  ASSERT_TRUE(until([&] { return bot.client.IsConnected(); }));
  // Filters on the map value the room was created with, a key the room also lists for the lobby.
  bot.client.JoinRandomRoom({{"room_map", NetValue("map_undefined")}}, 20, MatchMode::RANDOM,
                            LOBBY);
  ASSERT_TRUE(until([&] { return bot.Heard("instantiated:TestNetCar:1001:1"); }));
  // Looks through the record without emptying it and accepts any tick, since the first streams may
  // have been sent before the bot was in the room.
  ASSERT_TRUE(until([&] {
    return std::any_of(bot.events.begin(), bot.events.end(), [](const std::string& line) {
      return line.rfind("stream:1:", 0) == 0 && line.find(":1001=2") != std::string::npos;
    });
  })) << "the car's stream reaches the bot";
  bot.client.SendRemoteCall(1001, "Chat", RemoteTarget::ALL,
                            {NetValue("beep"), NetValue(PlayerRef{2})});
  CarSync& sync = *car->GetComponent<CarSync>();
  ASSERT_TRUE(until([&] { return !sync.chats.empty(); }));
  EXPECT_EQ(sync.chats[0], "beep from 2");
  // Disconnecting is finished by a poll, so one more step follows before the world and the server
  // go away.
  service.Disconnect();
  world.Step();
}

TEST(EmbeddedServerTest, ATakenPortIsLeftToTheServerHoldingIt) {
  Log::SetConsoleEnabled(false);
  EmbeddedServer first;
  ASSERT_TRUE(first.Start("127.0.0.1", 0));
  EmbeddedServer second;
  // Asks for the very port the first server was given. The start must report failure and leave the
  // second server not running, instead of sharing the port.
  EXPECT_FALSE(second.Start("127.0.0.1", first.Port()));
  EXPECT_FALSE(second.IsRunning());
  // There is no fixture here to switch the console back on.
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace engine
