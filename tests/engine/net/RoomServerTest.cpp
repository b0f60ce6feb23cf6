// The room server core driven by real protocol clients over the in-process loopback.
#include "engine/net/RoomServer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/net/LoopbackServer.h"
#include "engine/net/RemoteCallRegistry.h"
#include "engine/net/WireCodec.h"
#include "tests/engine/net/NetTestClient.h"

namespace engine {
namespace {

using testing::NetTestClient;
using Lines = std::vector<std::string>;

// The lobby that nearly all rooms here are made in; a random join that names another lobby does
// not find them.
const LobbyDescriptor LOBBY{LobbyType::ASYNC_RANDOM, ""};

PropertyTable RoomKeys(int type, const char* map) {
  return {{"room_type", NetValue(int32_t{type})}, {"room_map", NetValue(map)}};
}

// Only the properties named in lobbyKeys can be matched by a random join. One set without being
// listed here stays out of the search.
RoomCreation Room(int type, const char* map, int maxPlayers) {
  RoomCreation options;
  options.customProperties = RoomKeys(type, map);
  options.lobbyKeys = {"room_type", "room_map"};
  options.maxPlayers = maxPlayers;
  return options;
}

// Holds one in-process server and the clients connected to it. Time is the plain number in now,
// which moves only when a test adds to it, so rate limits and log intervals give the same result
// on each run. A test sends requests, calls Pump to carry them across, then compares the events a
// client took down.
class RoomServerTest : public ::testing::Test {
 protected:
  RoomServerTest() {
    Log::SetConsoleEnabled(false);
    // The server refuses a call whose name is not registered, so the names that the tests send in
    // earnest are registered before any client exists.
    RemoteCallRegistry::Register("Chat");
    RemoteCallRegistry::Register("StartCountDown");
    // Fixed, so that what the server draws at random repeats from run to run.
    settings.randomSeed = 7;
  }
  ~RoomServerTest() override {
    // The clients were built on the server, so they go while it still lives, and before the
    // console is turned back on, which keeps anything logged on the way out quiet.
    clients.clear();
    Log::SetConsoleEnabled(true);
  }

  // Builds the server at first use, not in the constructor, so a test can change settings first.
  // Those changes belong before the first Add or Connect. The clock lambda reads now at each call
  // and so follows later changes.
  LoopbackServer& Server() {
    if (!server) {
      server = std::make_unique<LoopbackServer>(settings, [this] { return now; });
    }
    return *server;
  }
  // The returned reference stays valid as more clients are added, since the vector may move its
  // pointers but not the clients they own.
  NetTestClient& Add(const std::string& address = "127.0.0.1") {
    clients.push_back(std::make_unique<NetTestClient>(Server(), address));
    return *clients.back();
  }
  // Pumps before returning, so the caller gets a client that has already heard the server's
  // answer, be it "master" or a refusal. The user name counts the clients: p1, p2 and so on.
  NetTestClient& Connect(const std::string& version = "1.0",
                         const std::string& address = "127.0.0.1", int32_t contentVersion = 0) {
    NetTestClient& c = Add(address);
    ConnectTarget target;
    target.gameVersion = version;
    target.contentVersion = contentVersion;
    target.userName = "p" + std::to_string(clients.size());
    c.client.Connect(target);
    Pump();
    return c;
  }
  // Polls every client until the loopback is quiet.
  void Pump() {
    // A fixed eight rounds, with no check for quiet. A request, its answer and whatever an onEvent
    // handler sends next must fit in them, and a longer exchange would need another Pump.
    for (int round = 0; round < 8; ++round) {
      for (auto& c : clients) {
        c->Poll();
      }
    }
  }
  // The creator of a room gets actor number 1 and is its master client; those who come through
  // Joiner are numbered 2, 3 and on.
  NetTestClient& Creator(RoomCreation options = Room(1, "m1", 20)) {
    NetTestClient& c = Connect();
    c.client.CreateRoom(options, LOBBY);
    Pump();
    EXPECT_TRUE(c.client.InRoom());
    return c;
  }
  NetTestClient& Joiner(const NetTestClient& host) {
    NetTestClient& c = Connect();
    c.client.JoinRoom(host.client.Room()->Name());
    Pump();
    EXPECT_TRUE(c.client.InRoom());
    return c;
  }
  // Take empties a client's list of events as it returns it, so the next Take holds only what
  // comes after this.
  void ClearAll() {
    for (auto& c : clients) {
      c->Take();
    }
  }

  ServerSettings settings;
  double now = 100;
  std::unique_ptr<LoopbackServer> server;
  std::vector<std::unique_ptr<NetTestClient>> clients;
};

TEST_F(RoomServerTest, ConnectingReachesTheMaster) {
  NetTestClient& a = Connect();
  EXPECT_EQ(a.Take(), (Lines{"master"}));
  EXPECT_EQ(a.client.State(), ClientState::ON_MASTER);
  EXPECT_TRUE(a.client.IsConnected());
  // An actor number belongs to a room, so a client on the master has none yet.
  EXPECT_EQ(a.client.LocalPlayer().ActorNumber(), NetworkPlayer::NO_ACTOR);
}

TEST_F(RoomServerTest, AnotherGameVersionIsRefusedWithItsCause) {
  // Must be set before Connect, which creates the server.
  settings.requiredGameVersion = "1.0";
  NetTestClient& old = Connect("0.9");
  EXPECT_EQ(old.Take(), (Lines{"failed:version mismatch", "disconnected", "clean-up"}));
  EXPECT_FALSE(old.client.IsConnected());
  EXPECT_EQ(old.client.LastCause(), DisconnectCause::VERSION_MISMATCH);
}

TEST_F(RoomServerTest, VersionsNeverMeetWithoutARequiredVersion) {
  NetTestClient& a = Connect("1.0");
  a.client.CreateRoom(Room(1, "m1", 20), LOBBY);
  // The Pump inside this Connect also carries the create request of the first client, so the room
  // exists before the random join asks for one.
  NetTestClient& b = Connect("2.0");
  b.client.JoinRandomRoom(RoomKeys(1, "m1"), 20, MatchMode::RANDOM, LOBBY);
  Pump();
  EXPECT_TRUE(b.Heard("random-failed:" + std::to_string(static_cast<int>(ErrorCode::NO_MATCH))));
}

// Builds with other networked templates would misread each other's objects and streams.
TEST_F(RoomServerTest, ContentVersionsNeverShareARoomAndARefusalSaysWhy) {
  NetTestClient& a = Connect("1.0", "127.0.0.1", 3);
  a.client.CreateRoom(Room(1, "m1", 20), LOBBY);
  Pump();
  NetTestClient& b = Connect("1.0", "127.0.0.1", 4);
  LogCapture log;
  b.client.JoinRoom(a.client.Room()->Name());
  Pump();
  std::string mismatch = std::to_string(static_cast<int>(ErrorCode::VERSION_MISMATCH));
  EXPECT_TRUE(b.Heard("join-failed:" + mismatch));
  EXPECT_TRUE(
      log.Contains(LogLevel::WARNING, "runs content version 3, this game has content version 4"));
  // A join by name can say why it was refused. A random join passes over rooms of another content
  // version, so all it can report is that nothing matched.
  b.client.JoinRandomRoom(RoomKeys(1, "m1"), 20, MatchMode::RANDOM, LOBBY);
  Pump();
  EXPECT_TRUE(b.Heard("random-failed:" + std::to_string(static_cast<int>(ErrorCode::NO_MATCH))));
  EXPECT_EQ(Server().Server().FindRoom(a.client.Room()->Name())->playerCount, 1);
}

TEST_F(RoomServerTest, AServerOfOneContentVersionRefusesAnotherAtTheHello) {
  settings.contentVersion = 3;
  // Server and clients run in one process, so this one capture holds the lines of both ends.
  LogCapture log;
  EXPECT_EQ(Connect("1.0", "127.0.0.1", 3).Take(), (Lines{"master"}));
  NetTestClient& other = Connect("1.0", "127.0.0.1", 4);
  EXPECT_EQ(other.Take(), (Lines{"failed:version mismatch", "disconnected", "clean-up"}));
  // Both ends say it: the server's line and the client's own.
  EXPECT_TRUE(
      log.Contains("net server: client 2 (127.0.0.1): content version 4, the server runs "
                   "content version 3"));
  EXPECT_TRUE(log.Contains("net: the server closed the connection: content version 4"));
}

TEST_F(RoomServerTest, AHelloOfAnotherWireLayoutGetsTheVersionNotMalformed) {
  // Uses Add and a bare Connect because the fixture's Connect would pump and finish the handshake
  // before the raw hello could be sent.
  NetTestClient& old = Add();
  old.client.Connect(ConnectTarget{});
  LogCapture log;
  // A hello as the first wire protocol laid it out (no content version), sent in place of ours.
  std::vector<uint8_t> hello = {0x95, 0x00, 0x01, 0xA3, 'a', 'p', 'p', 0xA3,
                                '1',  '.',  '0',  0xA3, 'b', 'o', 't'};
  // Guards the test itself: if today's decoder accepted these bytes, the check that the log does
  // not say "malformed" would prove nothing.
  ASSERT_EQ(wire::Decode(hello).status, wire::DecodeStatus::MALFORMED);
  old.SendRaw(hello);
  Pump();
  EXPECT_TRUE(
      log.Contains(LogLevel::WARNING, "wire protocol 1, the server speaks wire protocol 3"));
  EXPECT_FALSE(log.Contains("malformed"));
}

struct MatchCase {
  const char* name;
  PropertyTable expected;
  // Zero accepts a room of any maximum; another number must equal the room's own.
  int expectedMax;
  LobbyDescriptor lobby;
  bool joins;
};

TEST_F(RoomServerTest, RandomJoinTakesOnlyAMatchingRoom) {
  std::vector<MatchCase> cases = {
      {"same keys and maximum", RoomKeys(1, "m1"), 20, LOBBY, true},
      {"any maximum", RoomKeys(1, "m1"), 0, LOBBY, true},
      {"no expectations", {}, 0, LOBBY, true},
      {"another map", RoomKeys(1, "m2"), 20, LOBBY, false},
      {"another type", RoomKeys(2, "m1"), 20, LOBBY, false},
      {"another maximum", RoomKeys(1, "m1"), 8, LOBBY, false},
      {"a key that is not lobby-visible", {{"secret", NetValue(1)}}, 20, LOBBY, false},
      {"another lobby", RoomKeys(1, "m1"), 20, {LobbyType::DEFAULT, ""}, false},
  };
  RoomCreation options = Room(1, "m1", 20);
  // The room really has secret = 1, but the key is missing from lobbyKeys, so a seeker that asks
  // for exactly that value must still fail.
  options.customProperties.Set("secret", NetValue(1));
  NetTestClient& host = Creator(options);
  for (const MatchCase& c : cases) {
    NetTestClient& seeker = Connect();
    // Drops the "master" event, so the one event left to hear is the answer to the join.
    seeker.Take();
    seeker.client.JoinRandomRoom(c.expected, c.expectedMax, MatchMode::RANDOM, c.lobby);
    Pump();
    Lines heard = seeker.Take();
    ASSERT_EQ(heard.size(), 1u) << c.name;
    EXPECT_EQ(heard[0] == "joined", c.joins) << c.name << ": " << heard[0];
    if (c.joins) {
      EXPECT_EQ(seeker.client.Room()->Name(), host.client.Room()->Name()) << c.name;
    }
    // Each seeker leaves again, so every case meets the room with just its host inside.
    seeker.client.Disconnect();
    Pump();
  }
}

TEST_F(RoomServerTest, ClosedOrFullRoomsAreNeverJoined) {
  NetTestClient& host = Creator(Room(1, "m1", 2));
  NetTestClient& second = Connect();
  second.client.JoinRandomRoom(RoomKeys(1, "m1"), 2, MatchMode::RANDOM, LOBBY);
  Pump();
  ASSERT_TRUE(second.client.InRoom());
  EXPECT_EQ(host.client.Room()->PlayerCount(), 2);

  NetTestClient& third = Connect();
  third.client.JoinRandomRoom(RoomKeys(1, "m1"), 2, MatchMode::RANDOM, LOBBY);
  Pump();
  EXPECT_FALSE(third.client.InRoom()) << "the room is full";
  // Joining by name gets ROOM_FULL as its answer, while the random join above just found no room
  // to take.
  third.client.JoinRoom(host.client.Room()->Name());
  Pump();
  EXPECT_TRUE(third.Heard("join-failed:" + std::to_string(static_cast<int>(ErrorCode::ROOM_FULL))));

  // Leaving frees a place, so in the next join only the closed flag can keep the third client out.
  second.client.LeaveRoom();
  host.client.SetRoomFlag(RoomFlag::OPEN, false);
  Pump();
  EXPECT_FALSE(host.client.Room()->IsOpen());
  third.client.JoinRandomRoom(RoomKeys(1, "m1"), 2, MatchMode::RANDOM, LOBBY);
  Pump();
  EXPECT_FALSE(third.client.InRoom()) << "the room is closed";
}

TEST_F(RoomServerTest, AFailedRandomJoinBecomesACreateThatOthersJoin) {
  auto joinOrCreate = [](NetTestClient& c) {
    // The handler runs while the client is being polled, so the create goes out within the same
    // Pump as the failed join. For the second client a room is already there, and the handler
    // never acts.
    c.onEvent = [&c](const ClientEvent& e) {
      if (e.kind == ClientEvent::Kind::JOIN_RANDOM_FAILED) {
        c.client.CreateRoom(Room(1, "m1", 20), LOBBY);
      }
    };
    c.client.JoinRandomRoom(RoomKeys(1, "m1"), 20, MatchMode::RANDOM, LOBBY);
  };
  NetTestClient& a = Connect();
  joinOrCreate(a);
  Pump();
  NetTestClient& b = Connect();
  joinOrCreate(b);
  Pump();
  EXPECT_EQ(a.Take(), (Lines{"master", "random-failed:1", "joined", "entered:2"}));
  EXPECT_EQ(b.Take(), (Lines{"master", "joined"}));
  EXPECT_EQ(Server().Server().RoomCount(), 1);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. No
  // name was given in the create request.
  EXPECT_EQ(a.client.Room()->Name().rfind("room-", 0), 0u) << "the server names the room";
}

TEST_F(RoomServerTest, ASecondRoomRequestWhilePendingIsDropped) {
  NetTestClient& a = Connect();
  a.Take();
  EXPECT_TRUE(a.client.CreateRoom(Room(1, "m1", 20), LOBBY));
  // The create has not been pumped, so it is still unanswered. Both further requests are turned
  // down by the client itself, through the return value, and cause no event later.
  EXPECT_FALSE(a.client.JoinRandomRoom({}, 0, MatchMode::RANDOM, LOBBY));
  EXPECT_FALSE(a.client.CreateRoom(Room(1, "m1", 20), LOBBY));
  Pump();
  EXPECT_EQ(a.Take(), (Lines{"joined"}));
  EXPECT_FALSE(a.client.CreateRoom(Room(1, "m1", 20), LOBBY)) << "already in a room";
  ConnectTarget again;
  EXPECT_FALSE(a.client.Connect(again)) << "already connected";
  EXPECT_EQ(Server().Server().RoomCount(), 1);
}

TEST_F(RoomServerTest, LeavingReturnsToTheMasterAndSwitchesRooms) {
  NetTestClient& a = Creator(Room(1, "m1", 20));
  NetTestClient& b = Creator(Room(1, "m2", 20));
  std::string second = b.client.Room()->Name();
  ClearAll();
  // The room can only be joined from the master, so the switch waits for that event. The name is
  // captured by value, and one Pump carries the leave, the return and the new join.
  a.onEvent = [&a, second](const ClientEvent& e) {
    if (e.kind == ClientEvent::Kind::CONNECTED_TO_MASTER) {
      a.client.JoinRoom(second);
    }
  };
  a.client.LeaveRoom();
  Pump();
  EXPECT_EQ(a.Take(), (Lines{"left", "clean-up", "master", "joined"}));
  EXPECT_EQ(a.client.Room()->Name(), second);
  // Numbers are given per room: this client was actor 1 in its own room and comes second into this
  // one.
  EXPECT_EQ(a.client.LocalPlayer().ActorNumber(), 2);
  EXPECT_EQ(Server().Server().RoomCount(), 1) << "the empty room is gone";
}

TEST_F(RoomServerTest, PropertiesMergeAndEveryoneSeesTheSameTable) {
  NetTestClient& a = Creator(Room(1, "m1", 20));
  NetTestClient& b = Joiner(a);
  NetTestClient& c = Joiner(a);
  // Three writes that overlap, sent before any is answered. x is set to 1 and then removed by an
  // empty value, y goes from "a" to "b", and z is added. With the two keys from creation that
  // leaves room_type, room_map, y = "b" and z = 2.5.
  a.client.SetRoomProperties({{"x", NetValue(1)}, {"y", NetValue("a")}});
  b.client.SetRoomProperties({{"y", NetValue("b")}, {"z", NetValue(2.5f)}});
  c.client.SetRoomProperties({{"x", NetValue()}});
  b.client.SetLocalPlayerProperties({{"passed_distance", NetValue(10.0f)}, {"nickname", "B"}});
  b.client.SetLocalPlayerProperties({{"passed_distance", NetValue(20.0f)}});
  Pump();
  PropertyTable expected = RoomKeys(1, "m1");
  expected.Set("y", NetValue("b"));
  expected.Set("z", NetValue(2.5f));
  for (auto* client : {&a, &b, &c}) {
    EXPECT_EQ(client->client.Room()->CustomProperties(), expected)
        << client->client.Room()->CustomProperties().ToString();
    PropertyTable bProps = client->client.FindPlayer(2).CustomProperties();
    EXPECT_EQ(bProps.GetFloat("passed_distance"), 20.0f);
    EXPECT_EQ(bProps.GetText("nickname"), "B") << "a write leaves the keys it does not name";
  }
  // The server's own copy is compared too, since it is what a later joiner depends on.
  EXPECT_EQ(Server().Server().FindRoom(a.client.Room()->Name())->properties, expected);
}

TEST_F(RoomServerTest, PropertiesSetOfflineGoWithTheJoinAndArriveBeforeEntered) {
  NetTestClient& a = Creator(Room(1, "m1", 20));
  NetTestClient& b = Add();
  // Written before there is a connection, so the client has to keep the values and hand them over
  // when it joins.
  b.client.SetLocalPlayerProperties({{"nickname", NetValue("Bee")}, {"player_car", "car_2"}});
  ConnectTarget target;
  target.gameVersion = "1.0";
  b.client.Connect(target);
  Pump();
  b.client.JoinRandomRoom(RoomKeys(1, "m1"), 20, MatchMode::RANDOM, LOBBY);
  Pump();
  ASSERT_EQ(a.enteredProperties.size(), 1u);
  EXPECT_EQ(a.enteredProperties[0].GetText("nickname"), "Bee");
  EXPECT_EQ(a.enteredProperties[0].GetText("player_car"), "car_2");
}

TEST_F(RoomServerTest, ThePlayerListIsInJoinOrderOnEveryClient) {
  NetTestClient& a = Creator();
  NetTestClient& b = Joiner(a);
  NetTestClient& c = Joiner(a);
  for (auto* client : {&a, &b, &c}) {
    std::vector<int32_t> actors;
    // The three clients came in at different times and each built its own list, yet all must read
    // 1, 2, 3, with exactly one local player and actor 1 as master.
    for (const NetworkPlayer& p : client->client.Room()->Players()) {
      actors.push_back(p.ActorNumber());
      EXPECT_EQ(p.IsLocal(), p == client->client.LocalPlayer());
      EXPECT_EQ(p.IsMasterClient(), p.ActorNumber() == 1);
    }
    EXPECT_EQ(actors, (std::vector<int32_t>{1, 2, 3}));
  }
  EXPECT_TRUE(a.client.IsMasterClient());
  EXPECT_FALSE(b.client.IsMasterClient());
}

TEST_F(RoomServerTest, TheLowestActorTakesOverWhenTheMasterLeaves) {
  NetTestClient& a = Creator();
  NetTestClient& b = Joiner(a);
  NetTestClient& c = Joiner(a);
  ClearAll();
  a.client.LeaveRoom();
  Pump();
  // The departure is heard before the switch. Of the remaining actors 2 and 3 the lower takes
  // over, and both clients must agree on it.
  EXPECT_EQ(b.Take(), (Lines{"player-left:1", "master-switched:2"}));
  EXPECT_EQ(c.Take(), (Lines{"player-left:1", "master-switched:2"}));
  EXPECT_TRUE(b.client.IsMasterClient());
  EXPECT_TRUE(c.client.MasterClient() == b.client.LocalPlayer());
  EXPECT_TRUE(c.client.FindPlayer(2).IsMasterClient());

  // A non-master leaving switches nothing.
  c.client.Disconnect();
  Pump();
  EXPECT_EQ(b.Take(), (Lines{"player-left:3"}));
}

wire::Spawn CarSpawn(int32_t viewId) {
  return {"Car", {viewId}, {1, 0, 2}, Quaternion::Identity(), 0, {}};
}

TEST_F(RoomServerTest, InstantiationsAreReplayedToLateJoinersAndDroppedWithTheirOwner) {
  NetTestClient& a = Creator();
  NetTestClient& b = Joiner(a);
  ClearAll();
  // The first id a player allocates is its actor number times 1000 plus 1, hence 1001 and 2001
  // below. The sender does not hear its own instantiation back, so each client lists only the
  // other's car.
  a.client.SendInstantiate(CarSpawn(a.client.AllocateViewId()));
  b.client.SendInstantiate(CarSpawn(b.client.AllocateViewId()));
  Pump();
  EXPECT_EQ(a.Take(), (Lines{"instantiated:Car:2001:2"}));
  EXPECT_EQ(b.Take(), (Lines{"instantiated:Car:1001:1"}));

  // The newcomer gets the cached instantiations after "joined", in the order they were made.
  NetTestClient& late = Joiner(a);
  EXPECT_EQ(late.Take(),
            (Lines{"master", "joined", "instantiated:Car:1001:1", "instantiated:Car:2001:2"}));
  a.client.LeaveRoom();
  Pump();
  // The car of the player who left is gone from the cache and one remains, so the next joiner is
  // told of 2001 only.
  EXPECT_EQ(Server().Server().FindRoom(b.client.Room()->Name())->cachedSpawns, 1);
  // Joins by way of b, because a has left and no longer has a room to take the name from.
  NetTestClient& later = Joiner(b);
  EXPECT_EQ(later.Take(), (Lines{"master", "joined", "instantiated:Car:2001:2"}));
}

TEST_F(RoomServerTest, AnOwnerDestroysItsObjectForEveryone) {
  NetTestClient& a = Creator();
  NetTestClient& b = Joiner(a);
  a.client.SendInstantiate(CarSpawn(a.client.AllocateViewId()));
  Pump();
  ClearAll();
  // Refused, so of the two requests only the owner's leads to a "destroyed" event.
  b.client.SendDestroy(1001);  // not its own
  a.client.SendDestroy(1001);
  Pump();
  EXPECT_EQ(b.Take(), (Lines{"destroyed:1001"}));
  EXPECT_EQ(Server().Server().FindRoom(a.client.Room()->Name())->cachedSpawns, 0);
}

TEST_F(RoomServerTest, RemoteCallsReachTheirTargetsInOneOrderForAll) {
  NetTestClient& a = Creator();
  NetTestClient& b = Joiner(a);
  NetTestClient& c = Joiner(a);
  ClearAll();
  // ALL includes the sender, whose own call takes its place in the server's order. That is why the
  // three clients can be compared with one list.
  a.client.SendRemoteCall(5, "Chat", RemoteTarget::ALL, {NetValue("a1"), NetValue(PlayerRef{1})});
  b.client.SendRemoteCall(5, "Chat", RemoteTarget::ALL, {NetValue("b1")});
  a.client.SendRemoteCall(5, "Chat", RemoteTarget::ALL, {NetValue("a2")});
  Pump();
  Lines expected = {"call:Chat:1:text \"a1\":player 1", "call:Chat:2:text \"b1\"",
                    "call:Chat:1:text \"a2\""};
  EXPECT_EQ(a.Take(), expected);
  EXPECT_EQ(b.Take(), expected);
  EXPECT_EQ(c.Take(), expected);

  // OTHERS leaves out its sender, so b hears nothing. MASTER reaches only a, so c does not hear
  // the call it sent itself.
  b.client.SendRemoteCall(5, "StartCountDown", RemoteTarget::OTHERS, {});
  c.client.SendRemoteCall(5, "StartCountDown", RemoteTarget::MASTER, {});
  Pump();
  EXPECT_EQ(a.Take(), (Lines{"call:StartCountDown:2", "call:StartCountDown:3"}));
  EXPECT_EQ(b.Take(), Lines{});
  EXPECT_EQ(c.Take(), (Lines{"call:StartCountDown:2"}));
}

TEST_F(RoomServerTest, StreamsGoFromTheOwnerToTheOthersInOrder) {
  NetTestClient& a = Creator();
  NetTestClient& b = Joiner(a);
  int32_t view = a.client.AllocateViewId();
  a.client.SendInstantiate(CarSpawn(view));
  Pump();
  ClearAll();
  for (int tick = 1; tick <= 3; ++tick) {
    // View 1001 is the sender's own car, and 7 is a scene identity, which it may stream as master.
    // An event reads stream, sender, tick, then each view with its number of values: 1001=2 and
    // 7=1.
    a.client.SendSerialize(
        tick, {{view, {NetValue(Vector3{1, 2, 3}), NetValue(true)}}, {7, {NetValue(0.5f)}}});
  }
  Pump();
  EXPECT_EQ(a.Take(), Lines{}) << "the owner hears nothing of its own stream";
  EXPECT_EQ(b.Take(),
            (Lines{"stream:1:1:1001=2:7=1", "stream:1:2:1001=2:7=1", "stream:1:3:1001=2:7=1"}));
}

TEST_F(RoomServerTest, SceneIdentitiesPassToTheNewMaster) {
  NetTestClient& a = Creator();
  NetTestClient& b = Joiner(a);
  ClearAll();
  b.client.SendSerialize(1, {{7, {NetValue(1.0f)}}});
  Pump();
  EXPECT_EQ(a.Take(), Lines{}) << "only the master streams scene identities";
  // Joiner pumps, so the leave is handled before the next stream goes out. By then b is master and
  // the same view 7 is accepted from it.
  a.client.LeaveRoom();
  NetTestClient& c = Joiner(b);
  Pump();
  // Drops the events of joining, so that only the stream is left to compare.
  c.Take();
  b.client.SendSerialize(2, {{7, {NetValue(1.0f)}}});
  Pump();
  EXPECT_EQ(c.Take(), (Lines{"stream:2:2:7=1"}));
}

TEST_F(RoomServerTest, DisconnectReturnsBeforeAnyCleanUp) {
  NetTestClient& a = Creator();
  a.Take();
  a.client.Disconnect();
  EXPECT_FALSE(a.client.IsConnected());
  EXPECT_EQ(a.client.Room(), nullptr);
  // The state changes at once, but the events wait for the next Poll, so a caller is never called
  // back from within its own Disconnect.
  EXPECT_EQ(a.Take(), Lines{}) << "nothing is heard inside Disconnect";
  a.Poll();
  EXPECT_EQ(a.Take(), (Lines{"disconnected", "clean-up"}));
  EXPECT_EQ(Server().Server().RoomCount(), 0);
  EXPECT_EQ(Server().Server().ClientCount(), 0);
}

TEST_F(RoomServerTest, LimitsAreAnsweredWithARefusal) {
  // The first creator uses up the only room and one of the two places for its address. The next
  // client still connects but may not create, and the third is refused at the connection.
  settings.limits.maxRooms = 1;
  settings.limits.maxPeersPerAddress = 2;
  settings.limits.maxPlayersPerRoom = 20;
  Creator();
  NetTestClient& b = Connect();
  b.client.CreateRoom(Room(1, "m2", 20), LOBBY);
  Pump();
  EXPECT_TRUE(b.Heard("create-failed:" + std::to_string(static_cast<int>(ErrorCode::ROOM_LIMIT))));

  NetTestClient& third = Connect();
  EXPECT_EQ(third.Take(), (Lines{"failed:server full", "disconnected", "clean-up"}));
  // Places are counted per address, so a client from another one gets in while the first address
  // is full.
  NetTestClient& elsewhere = Connect("1.0", "10.0.0.2");
  EXPECT_EQ(elsewhere.Take(), (Lines{"master"}));
  elsewhere.client.CreateRoom(Room(1, "m3", 21), LOBBY);
  Pump();
  EXPECT_FALSE(elsewhere.client.InRoom()) << "a maximum over the server's cap";
}

// Abuse: each case misbehaves in a room of three; the server logs it, cuts the abuser when the
// packet itself is bad, and the other two players go on exchanging calls.
struct AbuseCase {
  const char* name;
  // Run with the abuser as actor 3. Actor 1 is the master and owns the car with view 1001, and
  // actor 2 looks on.
  std::function<void(NetTestClient& abuser, RoomServerTest& test)> abuse;
  // Text that must appear in a warning.
  const char* logged;
  bool cut;
};

// RoomServerTest is a plain fixture, so the parameter comes in through the second base.
class RoomServerAbuseTest : public RoomServerTest, public ::testing::WithParamInterface<AbuseCase> {
 public:
  void TestBody() override {}
};

// Gives the same bytes on each run. The sum wraps at 256: index 7 gives 7 * 37 + 11 = 270, stored
// as 14. The size must be at least 1, because the first byte is overwritten without a check.
std::vector<uint8_t> Garbage(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  }
  bytes[0] = 0xC1;  // never used by the format
  return bytes;
}

// The first three cases cost the abuser its connection. In the others only the request is refused
// and the abuser stays in the room.
const AbuseCase ABUSE_CASES[] = {
    {"oversized packet",
     [](NetTestClient& c, RoomServerTest&) {
       // One byte more than allowed, the smallest size that has to be refused.
       c.SendRaw(std::vector<uint8_t>(ServerLimits{}.maxPacketBytes + 1, 0x90));
     },
     "over the cap", true},
    {"garbage bytes", [](NetTestClient& c, RoomServerTest&) { c.SendRaw(Garbage(64)); },
     "malformed packet", true},
    {"flood past the rate",
     [](NetTestClient& c, RoomServerTest&) {
       // The clock does not move during the loop, so no allowance comes back and the whole
       // thousand counts against one burst.
       for (int i = 0; i < 1000; ++i) {
         c.client.SetRoomProperties({{"spam", NetValue(i)}});
       }
     },
     "flood", true},
    {"a stream for an object of another player",
     [](NetTestClient& c, RoomServerTest&) {
       c.client.SendSerialize(1, {{1001, {NetValue(Vector3{9, 9, 9})}}});
     },
     "which it does not own", false},
    {"an unknown remote call",
     [](NetTestClient& c, RoomServerTest&) {
       c.client.SendRemoteCall(5, "FormatDisk", RemoteTarget::ALL, {});
     },
     "not a registered operation", false},
    {"properties of another player",
     [](NetTestClient& c, RoomServerTest&) {
       // Encoded by hand because the client's own call writes only to the local player, and this
       // names actor 1.
       c.SendRaw(wire::Encode(wire::SetPlayerProperties{1, {{"nickname", NetValue("x")}}}));
     },
     "not its own player", false},
    {"destroying another player's object",
     [](NetTestClient& c, RoomServerTest&) { c.client.SendDestroy(1001); },
     "is not the player's own", false},
    {"instantiating in another player's id block",
     [](NetTestClient& c, RoomServerTest&) {
       // Id 1002 is still free, as the owner of that block has used only 1001. The refusal must
       // therefore come from the block and not from a duplicate.
       c.SendRaw(wire::Encode(wire::Instantiate{CarSpawn(1002)}));
     },
     "outside the player's block", false},
    {"a text over the cap",
     [](NetTestClient& c, RoomServerTest&) {
       c.client.SetLocalPlayerProperties({{"nickname", NetValue(std::string(5000, 'n'))}});
     },
     "over the cap", false},
    {"an unknown message type",
     [](NetTestClient& c, RoomServerTest&) {
       c.SendRaw({0x92, 0x7F, 0x00});
     },
     "unknown message type", false},
};

TEST_P(RoomServerAbuseTest, TheAbuserIsRefusedAndOthersAreUnaffected) {
  const AbuseCase& c = GetParam();
  LogCapture log;
  NetTestClient& a = Creator();
  a.client.SendInstantiate(CarSpawn(a.client.AllocateViewId()));
  NetTestClient& b = Joiner(a);
  NetTestClient& abuser = Joiner(a);
  Pump();
  ClearAll();

  c.abuse(abuser, *this);
  Pump();
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, c.logged)) << c.name;
  EXPECT_EQ(abuser.client.IsConnected(), !c.cut) << c.name;
  // What the onlooker would hear had the server passed on the abuser's stream for the car, or its
  // unregistered call.
  EXPECT_FALSE(b.Heard("stream:3:1:1001=1")) << c.name;
  EXPECT_FALSE(b.Heard("call:FormatDisk:3")) << c.name;
  EXPECT_EQ(a.client.FindPlayer(1).CustomProperties().GetText("nickname"), "") << c.name;

  // A cut abuser shows up as a departure, so the list is emptied before the chat, which must then
  // be the only event.
  ClearAll();
  a.client.SendRemoteCall(5, "Chat", RemoteTarget::ALL, {NetValue("still here")});
  Pump();
  EXPECT_EQ(b.Take(), (Lines{"call:Chat:1:text \"still here\""})) << c.name;
  EXPECT_TRUE(a.client.InRoom()) << c.name;
  // Still exactly the one car: neither the foreign destroy nor the foreign instantiate has changed
  // the cache.
  EXPECT_EQ(Server().Server().FindRoom(a.client.Room()->Name())->cachedSpawns, 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RoomServerAbuseTest, ::testing::ValuesIn(ABUSE_CASES),
                         [](const ::testing::TestParamInfo<AbuseCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) {
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold. Every other character turns into an
                             // underscore, so "player's" becomes "player_s".
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

// Counts the lines a client logs when the server turns a request down, which shows how many
// answers were sent. Each comparison adds 0 or 1.
int RefusalsHeard(const LogCapture& log) {
  int count = 0;
  for (const LogLine& line : log.Lines()) {
    count += line.text.find("net: the server refused a request") != std::string::npos;
  }
  return count;
}

TEST_F(RoomServerTest, ARequestWithManyRefusedEntriesGetsOneAnswer) {
  NetTestClient& a = Creator();
  a.client.SendInstantiate(CarSpawn(a.client.AllocateViewId()));
  NetTestClient& abuser = Joiner(a);
  Pump();
  LogCapture log;
  std::vector<wire::StreamEntry> entries;
  // Fills one message up to the limit of 64 entries, each for a car the sender does not own. The
  // refusals are summed into one answer that names the first.
  for (int i = 0; i < ServerLimits{}.maxStreamEntries; ++i) {
    entries.push_back({1001, {NetValue(float(i))}});
  }
  abuser.client.SendSerialize(1, entries);
  Pump();
  EXPECT_EQ(RefusalsHeard(log), 1);
  EXPECT_TRUE(log.Contains("64 entries refused, the first a stream for view 1001"));
}

TEST_F(RoomServerTest, RefusalsArePaidFromTheSendersRate) {
  NetTestClient& a = Creator();
  NetTestClient& abuser = Joiner(a);
  Pump();
  LogCapture log;
  const int requests = 150;  // under the burst, under the flood limit once answers are paid
  for (int i = 0; i < requests; ++i) {
    abuser.SendRaw(wire::Encode(wire::SetPlayerProperties{1, {{"nickname", NetValue("x")}}}));
  }
  Pump();
  // The burst holds twice the rate: each answered request took two tokens (the hello and the
  // join took theirs), and past them the requests were dropped with one rate notice.
  int rate = static_cast<int>(ServerLimits{}.messagesPerSecond);
  // With the clock standing still nothing refills: a burst of twice the rate, at two tokens an
  // answer, pays for about as many answers as the rate. The bounds leave room for the tokens spent
  // on connecting and joining.
  EXPECT_LE(RefusalsHeard(log), rate + 1);
  EXPECT_GE(RefusalsHeard(log), rate - 2);
  EXPECT_TRUE(abuser.client.InRoom());
}

TEST_F(RoomServerTest, OnlyTheMasterSetsTheRoomFlags) {
  NetTestClient& a = Creator();
  NetTestClient& b = Joiner(a);
  LogCapture log;
  b.client.SetRoomFlag(RoomFlag::OPEN, false);
  b.client.SetRoomFlag(RoomFlag::VISIBLE, false);
  Pump();
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "only the master client sets the flags"));
  auto room = Server().Server().FindRoom(a.client.Room()->Name());
  EXPECT_TRUE(room->open && room->visible);
  // Joiner itself expects to get in, which proves that the refused request left the room open.
  Joiner(a);

  a.client.SetRoomFlag(RoomFlag::OPEN, false);
  Pump();
  EXPECT_FALSE(Server().Server().FindRoom(a.client.Room()->Name())->open);
  EXPECT_FALSE(b.client.Room()->IsOpen()) << "the members hear the master's change";
}

TEST_F(RoomServerTest, AnOverlongVersionTextIsNeverLogged) {
  settings.requiredGameVersion = "1.0";
  LogCapture log;
  // The text is sent in full, but each line logged by either end must stay under 400 characters.
  // The server gives the length of the field in its place.
  NetTestClient& c = Connect(std::string(16000, 'v'));
  EXPECT_FALSE(c.client.IsConnected());
  for (const LogLine& line : log.Lines()) {
    EXPECT_LT(line.text.size(), 400u) << line.text.substr(0, 120);
  }
  EXPECT_TRUE(log.Contains("a hello field of 16000 characters over the cap"));
}

TEST_F(RoomServerTest, RefusedConnectionsAreLoggedOncePerSecondWithACount) {
  settings.limits.maxPeersPerAddress = 1;
  Connect();
  LogCapture log;
  // All twenty come at the same instant, so the first is logged and the other 19 are only counted.
  for (int i = 0; i < 20; ++i) {
    Connect();
  }
  auto refusals = [&] {
    int count = 0;
    for (const LogLine& line : log.Lines()) {
      count += line.text.find("refused a connection") != std::string::npos;
    }
    return count;
  };
  EXPECT_EQ(refusals(), 1);
  // Steps past the one-second interval, so the next refusal is logged again and carries the count
  // of 19.
  now += 1.5;
  Connect();
  EXPECT_EQ(refusals(), 2);
  EXPECT_TRUE(log.Contains("(19 more like it since the last such line)"));
}

TEST_F(RoomServerTest, TheRateRefillsSoSteadyGameTrafficIsNeverCut) {
  NetTestClient& a = Creator();
  NetTestClient& b = Joiner(a);
  int32_t view = a.client.AllocateViewId();
  a.client.SendInstantiate(CarSpawn(view));
  Pump();
  LogCapture log;
  // Ten seconds of a race: a stream every 0.1 s, properties every 0.2 s, a few calls.
  for (int step = 0; step < 100; ++step) {
    // Moving the clock is what refills the allowance; without it the 100 streams, 50 property
    // writes and 10 calls would all fall on one instant.
    now += 0.1;
    std::vector<NetValue> car(11, NetValue(Vector3{1, 2, 3}));
    a.client.SendSerialize(step + 1, {{view, car}});
    if (step % 2 == 0) {
      PropertyTable save;
      for (int i = 0; i < 4; ++i) {
        // Four long texts in one write, so the traffic is tested with large messages as well as
        // frequent ones.
        save.Set("tuning_state_part" + std::to_string(i), NetValue(std::string(255, 't')));
      }
      save.Set("passed_distance", NetValue(step * 1.5f));
      a.client.SetLocalPlayerProperties(save);
    }
    if (step % 10 == 0) {
      a.client.SendRemoteCall(5, "Chat", RemoteTarget::ALL, {NetValue("hi")});
    }
    Pump();
  }
  EXPECT_TRUE(a.client.InRoom());
  // Stricter than still being in the room: even a notice about the rate, with no cut, fails the
  // test.
  EXPECT_FALSE(log.Contains("rate"));
  // The last of the hundred streams arrived, with all eleven values.
  EXPECT_TRUE(b.Heard("stream:1:100:1001=11"));
}

}  // namespace
}  // namespace engine
