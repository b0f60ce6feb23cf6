// The real room server on ENet over UDP on 127.0.0.1 (ephemeral ports), with real clients: once
// directly, and once through a relay that delays every packet by 100 ms +- 20 ms and drops 3%.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/EmbeddedServer.h"
#include "engine/net/EnetClientTransport.h"
#include "engine/net/LossyRelay.h"
#include "engine/net/RemoteCallRegistry.h"
#include "engine/net/WireCodec.h"
#include "tests/engine/net/NetTestClient.h"

namespace engine {
namespace {

using testing::NetTestClient;
using Lines = std::vector<std::string>;

// Runs an EmbeddedServer and several NetTestClient objects in one process, each test once per
// value of a bool that decides whether a LossyRelay stands between them. A test adjusts `settings`
// first, then calls StartServer, then Connect or Meet; from there the clients are driven by
// polling, mostly through PollUntil. What a client went through is read as text lines such as
// "player-left:2" with Heard and Take, and the server's reasons are read from LogCapture. The
// cases range from ordinary room traffic to clients that the server has to cut.
const LobbyDescriptor LOBBY{LobbyType::ASYNC_RANDOM, ""};

class EnetTransportTest : public ::testing::TestWithParam<bool> {
 protected:
  EnetTransportTest() {
    Log::SetConsoleEnabled(false);
    RemoteCallRegistry::Register("Chat");
  }
  // Closes the clients first, then the relay they talk through, then the server. The resets are
  // explicit so that all three are gone before the console is switched on again.
  ~EnetTransportTest() override {
    clients.clear();
    relay.reset();
    server.reset();
    Log::SetConsoleEnabled(true);
  }

  // Limits must be set before this call, since `settings` is handed over here. Port 0 lets the
  // system pick a free port, which Port() then reports. A failed ASSERT leaves only this helper;
  // the calling test runs on.
  void StartServer() {
    server = std::make_unique<EmbeddedServer>(settings);
    ASSERT_TRUE(server->Start("127.0.0.1", 0));
    ASSERT_NE(server->Port(), 0);
    if (GetParam()) {
      relay = std::make_unique<LossyRelay>(server->Port(), RelayConditions{});
      ASSERT_TRUE(relay->Start());
    }
  }
  uint16_t ClientPort() const { return relay ? relay->Port() : server->Port(); }
  // The vector holds pointers, so the returned reference stays valid when later clients make it
  // grow.
  NetTestClient& Add() {
    clients.push_back(
        std::make_unique<NetTestClient>([] { return std::make_unique<EnetClientTransport>(); }));
    return *clients.back();
  }
  // Only begins connecting; the caller has to poll until the state it needs is reached. A `port`
  // of 0 means the relay if there is one, else the server, while any other port bypasses the
  // relay.
  NetTestClient& Connect(uint16_t port = 0, int timeoutMs = 5000) {
    NetTestClient& c = Add();
    ConnectTarget target;
    target.host = "127.0.0.1";
    target.port = port ? port : ClientPort();
    target.timeoutMs = timeoutMs;
    target.gameVersion = "1.0";
    c.client.Connect(target);
    return c;
  }
  // Polls every client until `done` holds; false after ten seconds.
  bool PollUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      for (auto& c : clients) {
        c->Poll();
      }
      // Checked after a full round of polling, so even a condition that already holds costs each
      // client one poll.
      if (done()) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Two clients in one room: the first created it, the second joined at random.
  void Meet(NetTestClient*& a, NetTestClient*& b) {
    a = &Connect();
    ASSERT_TRUE(PollUntil([&] { return a->client.State() == ClientState::ON_MASTER; }));
    RoomCreation options;
    options.customProperties = {{"room_map", NetValue("map_undefined")}};
    options.lobbyKeys = {"room_map"};
    options.maxPlayers = 20;
    a->client.CreateRoom(options, LOBBY);
    ASSERT_TRUE(PollUntil([&] { return a->client.InRoom(); }));
    b = &Connect();
    // Captures the pointer by value: the handler lives as long as the client, which outlasts the
    // test's local variables.
    b->onEvent = [b](const ClientEvent& e) {
      if (e.kind == ClientEvent::Kind::CONNECTED_TO_MASTER) {
        b->client.JoinRandomRoom({{"room_map", NetValue("map_undefined")}}, 20, MatchMode::RANDOM,
                                 LOBBY);
      }
    };
    // Waits for both sides, as `b` can be in the room before `a` has been told of it.
    ASSERT_TRUE(PollUntil([&] { return b->client.InRoom() && a->Heard("entered:2"); }));
  }

  ServerSettings settings;
  std::unique_ptr<EmbeddedServer> server;
  std::unique_ptr<LossyRelay> relay;
  std::vector<std::unique_ptr<NetTestClient>> clients;
};

TEST_P(EnetTransportTest, TwoClientsMeetAndSeeEachOthersPropertiesAndCalls) {
  StartServer();
  NetTestClient *a, *b;
  Meet(a, b);
  EXPECT_EQ(a->client.Room()->Name(), b->client.Room()->Name());
  a->client.SetLocalPlayerProperties({{"nickname", NetValue("Ann")}});
  b->client.SetRoomProperties({{"weather", NetValue(int32_t{2})}});
  a->client.SendRemoteCall(5, "Chat", RemoteTarget::ALL,
                           {NetValue("hello"), NetValue(PlayerRef{2})});
  // One condition covers all the effects, since they may arrive in any order.
  ASSERT_TRUE(PollUntil([&] {
    return b->client.FindPlayer(1).CustomProperties().GetText("nickname") == "Ann" &&
           a->client.Room()->CustomProperties().GetInt("weather") == 2 &&
           b->Heard("call:Chat:1:text \"hello\":player 2") &&
           // Through the relay the sender's own copy may come after the other's.
           a->Heard("call:Chat:1:text \"hello\":player 2");
  })) << "both hear the call, the sender its own too";
}

TEST_P(EnetTransportTest, TheMasterPassesOnWhenTheMasterDrops) {
  StartServer();
  NetTestClient *a, *b;
  Meet(a, b);
  // Drops the lines from the meeting, so the exact lists below hold only what the disconnect
  // caused.
  a->Take();
  b->Take();
  a->client.Disconnect();
  ASSERT_TRUE(PollUntil([&] { return b->client.IsMasterClient(); }));
  EXPECT_EQ(b->Take(), (Lines{"player-left:1", "master-switched:2"}));
  EXPECT_EQ(a->Take(), (Lines{"disconnected", "clean-up"}));
}

TEST_P(EnetTransportTest, StreamsArriveInOrderAndForeignOnesAreRefused) {
  StartServer();
  NetTestClient *a, *b;
  Meet(a, b);
  LogCapture log;
  int32_t view = a->client.AllocateViewId();
  a->client.SendInstantiate({"Car", {view}, {}, Quaternion::Identity(), 0, {}});
  ASSERT_TRUE(PollUntil([&] { return b->Heard("instantiated:Car:1001:1"); }));
  // Leaves no other kind of line behind: the parsing below takes every event of `b` for a stream
  // from player 1.
  b->Take();
  // Streams are sequenced, not reliable: on a lossy line some ticks never arrive, so both keep
  // sending until a later tick has arrived and the foreign one has been refused.
  Lines heard;
  auto later = [&] {
    for (const std::string& line : b->events) {
      // Skips the nine characters of "stream:1:" and reads up to the next colon, so
      // "stream:1:7:1001=7" gives 7.
      if (std::stoi(line.substr(std::string("stream:1:").size())) >= 5) {
        return true;
      }
    }
    return false;
  };
  // PollUntil would not do, because sending has to go on while waiting. At 20 ms a tick, the 200
  // ticks bound the wait to roughly four seconds.
  for (int tick = 1; tick <= 200 && !(later() && log.Contains("does not own")); ++tick) {
    // `view` was allocated by `a`, so this stream from `b` is the foreign one.
    b->client.SendSerialize(tick, {{view, {NetValue(Vector3{6, 6, 6})}}});
    a->client.SendSerialize(tick, {{view, {NetValue(float(tick))}}});
    b->client.Flush();
    a->Poll();
    b->Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(later());
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "does not own"));
  EXPECT_FALSE(a->Heard("stream:2:1:1001=1"));
  heard = b->Take();
  int last = 0;
  for (const std::string& line : heard) {
    int tick = std::stoi(line.substr(std::string("stream:1:").size()));
    // Gaps are allowed, repeats and steps back are not: 1, 2, 5 passes, while 1, 5, 4 fails.
    EXPECT_GT(tick, last) << "no stream arrives after a newer one";
    last = tick;
  }
}

struct BadPacket {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* logged;
};

TEST_P(EnetTransportTest, ABadPacketCutsOnlyItsSender) {
  StartServer();
  NetTestClient *a, *b;
  Meet(a, b);
  // The oversized packet is measured against the default limit, which applies because this test
  // leaves `settings` alone.
  std::vector<BadPacket> cases = {
      {"garbage", {0xC1, 0x00, 0xFF, 0x13, 0x37}, "malformed packet"},
      {"oversized", std::vector<uint8_t>(ServerLimits{}.maxPacketBytes + 100, 0x90),
       "over the cap"},
  };
  for (const BadPacket& c : cases) {
    // A new capture and a new client per case: the warning cannot come from the case before, and
    // the previous sender is already cut off.
    LogCapture log;
    NetTestClient& abuser = Connect();
    ASSERT_TRUE(PollUntil([&] { return abuser.client.State() == ClientState::ON_MASTER; }));
    abuser.SendRaw(c.bytes);
    ASSERT_TRUE(PollUntil([&] { return abuser.Heard("disconnected"); })) << c.name;
    EXPECT_TRUE(abuser.Heard("failed:server disconnect")) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, c.logged)) << c.name;
  }
  a->Take();
  b->Take();
  // Shows that the room still carries calls between the two players who did nothing wrong.
  b->client.SendRemoteCall(5, "Chat", RemoteTarget::ALL, {NetValue("ok")});
  ASSERT_TRUE(PollUntil([&] { return a->Heard("call:Chat:2:text \"ok\""); }));
  EXPECT_TRUE(a->client.InRoom());
}

TEST_P(EnetTransportTest, AFloodIsCut) {
  settings.limits.messagesPerSecond = 50;
  StartServer();
  NetTestClient *a, *b;
  Meet(a, b);
  LogCapture log;
  // 600 calls go out without a pause against a limit of 50 a second, twelve seconds' worth at
  // once.
  for (int i = 0; i < 600; ++i) {
    b->client.SendRemoteCall(5, "Chat", RemoteTarget::OTHERS, {NetValue(int32_t{i})});
  }
  ASSERT_TRUE(PollUntil([&] { return b->Heard("disconnected"); }));
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "flood"));
  ASSERT_TRUE(PollUntil([&] { return a->Heard("player-left:2"); }));
  EXPECT_TRUE(a->client.InRoom());
}

// A peer that stops acknowledging (it never services its socket again) would keep everything
// sent to it in the server's memory until it timed out.
TEST_P(EnetTransportTest, APeerThatStopsAcknowledgingIsCutAtTheQueueCap) {
  // About 200 KB a second to each player. A player that acknowledges holds what half a second
  // of it in flight (a lossy line's resends) comes to; the stalled one passes the cap soon after.
  settings.limits.maxQueuedBytes = 256 * 1024;
  // Raised so that `a` is not cut for its own traffic: two messages of about 1000 bytes every 10
  // ms make at most some 200 messages and 200 KB a second. At that rate the 262144 bytes allowed
  // to wait for `b` fill in about 1.3 seconds.
  settings.limits.bytesPerSecond = 512 * 1024;
  settings.limits.messagesPerSecond = 400;
  StartServer();
  NetTestClient *a, *b;
  Meet(a, b);
  LogCapture log;
  std::string text(1000, 'x');
  bool gone = false;
  // ENet itself would drop the peer after five seconds without an acknowledgement.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(4500);
  // Polls by hand, because PollUntil would service `b` as well and so acknowledge what it was
  // sent.
  for (int i = 0; !gone && std::chrono::steady_clock::now() < deadline; ++i) {
    a->client.SetRoomProperties({{"note", NetValue(text + std::to_string(i))}});
    a->client.SetRoomProperties({{"more", NetValue(text + std::to_string(i))}});
    a->client.Flush();
    a->Poll();  // b never polls again
    gone = a->Heard("player-left:2");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone) << "the stalled peer left the room well before its timeout";
  EXPECT_TRUE(log.Contains(LogLevel::WARNING, "wait unacknowledged, over the cap of 262144"));
  EXPECT_TRUE(a->client.InRoom());
}

TEST_P(EnetTransportTest, AnAddressPastItsCapIsRefusedWithACause) {
  settings.limits.maxPeersPerAddress = 1;
  StartServer();
  NetTestClient& first = Connect();
  // The first client must hold the only place before the second one tries.
  ASSERT_TRUE(PollUntil([&] { return first.client.State() == ClientState::ON_MASTER; }));
  NetTestClient& second = Connect();
  ASSERT_TRUE(PollUntil([&] { return second.Heard("disconnected"); }));
  // The cause has to come before the disconnect, and nothing else may be reported.
  EXPECT_EQ(second.Take(), (Lines{"failed:server full", "disconnected", "clean-up"}));
  EXPECT_TRUE(first.client.IsConnected());
}

TEST_P(EnetTransportTest, AFailedFirstConnectReportsFailedThenDisconnected) {
  // Find a free port by binding a server there and stopping it again.
  StartServer();
  // Read before the reset, which destroys the server. The port is passed to Connect explicitly, so
  // the attempt goes straight to the closed port even when a relay was started.
  uint16_t port = server->Port();
  server.reset();
  NetTestClient& c = Connect(port, 300);
  ASSERT_TRUE(PollUntil([&] { return c.Heard("disconnected"); }));
  EXPECT_EQ(c.Take(), (Lines{"failed:cannot connect", "disconnected", "clean-up"}));
  EXPECT_EQ(c.client.State(), ClientState::DISCONNECTED);
}

TEST_P(EnetTransportTest, StoppingTheServerReachesItsClients) {
  StartServer();
  NetTestClient& c = Connect();
  ASSERT_TRUE(PollUntil([&] { return c.client.State() == ClientState::ON_MASTER; }));
  // Stop leaves the object in place; the client learns of the end only through its own polling.
  server->Stop();
  ASSERT_TRUE(PollUntil([&] { return c.Heard("disconnected"); }));
  EXPECT_TRUE(c.Heard("failed:server disconnect"));
}

// false gives the direct run and true the one through the relay; the lambda turns the bool into
// the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Network, EnetTransportTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "LossyRelay" : "Direct"; });

}  // namespace
}  // namespace engine
