// Three citydrive-server processes sharing a room directory on a throwaway redis-server, met by
// bot players of the game's client library: matchmaking spans the servers through redirects the
// client follows on its own, a new room goes to the least-loaded server, a name is claimed once,
// a killed server takes only its own rooms, and Redis going away keeps every running room.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/EnetClientTransport.h"
#include "engine/net/redis/RedisRoomDirectory.h"
#include "game/online/OnlineVersion.h"
#include "game/online/RemoteCallNames.h"
#include "server/RedisProcess.h"
#include "server/ServerProcess.h"
#include "tests/engine/net/NetTestClient.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
using testing::NetTestClient;

// The number of servers, and in the killed-server test also the number of players in a room: one
// owner and a guest by way of each other server.
constexpr int SERVERS = 3;

// Everything runs on the test's own thread. The bots advance while PollUntil polls them, so each
// wait goes through it. Redis and the servers are real processes, started afresh for each test.
class ScaleOutTest : public ::testing::Test {
 protected:
  // The order matters: the servers are given the Redis address on their command line, so Redis
  // starts first, and the test's own directory client then watches for their listings. After a
  // skip TearDown still runs, on empty lists.
  void SetUp() override {
    if (std::string(CITYDRIVE_REDIS_SERVER).empty()) {
      GTEST_SKIP() << "redis-server is not installed (scripts/setup installs it)";
    }
    Log::SetConsoleEnabled(getenv("CITYDRIVE_TEST_LOG") != nullptr);
    ASSERT_TRUE(redis.Start()) << "redis-server came up";
    for (int i = 0; i < SERVERS; ++i) {
      // All the bots run on one machine and so share an address, hence the raised limit of peers
      // per address.
      servers.push_back(std::make_unique<citydrive::ServerProcess>(
          CITYDRIVE_SERVER_BINARY,
          std::vector<std::string>{"--directory", redis.Url(), "--max-peers-per-address", "64"}));
      ASSERT_NE(servers.back()->Port(), 0) << "server " << i << " printed its port";
    }
    directory = std::make_unique<RedisRoomDirectory>(
        RedisRoomDirectory::Address{"127.0.0.1", redis.Port()});
    // Placement compares the servers' listings, so a test that began earlier could see a room
    // placed among fewer than three.
    ASSERT_TRUE(PollUntil([&] { return directory->Servers().size() == SERVERS; }))
        << "every server listed itself";
  }
  void TearDown() override {
    bots.clear();
    servers.clear();
    Log::SetConsoleEnabled(true);
  }

  // Connects a new bot to the server of that index and waits until it is ready for room requests.
  // Take then clears the events of connecting, so later checks see just what follows. The
  // reference stays valid as more bots are added, because the vector holds pointers.
  NetTestClient& Bot(const std::string& name, int server) {
    bots.push_back(
        std::make_unique<NetTestClient>([] { return std::make_unique<EnetClientTransport>(); }));
    NetTestClient& bot = *bots.back();
    // Keeps the latest non-empty text for each bot; an event without text leaves the earlier one
    // in place.
    bot.onEvent = [this, &bot](const ClientEvent& e) {
      if (!e.text.empty()) {
        texts[&bot] = e.text;
      }
    };
    ConnectTarget target;
    target.port = servers[server]->Port();
    target.timeoutMs = 2000;
    target.gameVersion = "1.0";
    target.contentVersion = game::OnlineVersion::CONTENT;
    target.userName = name;
    bot.client.Connect(target);
    EXPECT_TRUE(PollUntil([&] { return bot.client.State() == ClientState::ON_MASTER; })) << name;
    bot.Take();
    return bot;
  }
  // Polls all the bots, not just the one being waited for, since a room's other members must also
  // take in their messages. The condition is tested after each round of polling, and false means
  // the time ran out.
  bool PollUntil(const std::function<bool()>& done, int seconds = 8) {
    auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
      for (auto& bot : bots) {
        bot->Poll();
      }
      if (done()) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // The listing of the server holding `room`, as the directory shows it now.
  std::optional<ServerListing> Holder(const std::string& room) {
    for (ServerListing& server : directory->Servers()) {
      for (const ListedRoom& listed : server.listed) {
        if (listed.name == room) {
          return server;
        }
      }
    }
    return std::nullopt;
  }
  // Waits until the directory shows the room with exactly this many players. Listings trail the
  // rooms themselves, so the tests call this before they rely on what the directory says.
  bool Listed(const std::string& room, int players) {
    return PollUntil([&] {
      std::optional<ServerListing> holder = Holder(room);
      if (!holder) {
        return false;
      }
      for (const ListedRoom& listed : holder->listed) {
        if (listed.name == room && listed.playerCount == players) {
          return true;
        }
      }
      return false;
    });
  }
  // The port is enough to tell the servers apart, as they share one machine. Gives -1 when no
  // listing holds the room.
  int ServerOf(const std::string& room) {
    std::optional<ServerListing> holder = Holder(room);
    for (int i = 0; holder && i < SERVERS; ++i) {
      if (servers[i]->Port() == holder->port) {
        return i;
      }
    }
    return -1;
  }
  // The map is set as a property and also named in lobbyKeys, so JoinRandom can match on it. True
  // means that the bot is in the room and the directory lists it with one player, so ServerOf can
  // be asked straight away.
  bool Create(NetTestClient& bot, const std::string& name, const std::string& map, int max = 0) {
    RoomCreation room;
    room.name = name;
    room.customProperties.Set("map", NetValue(map));
    room.lobbyKeys = {"map"};
    room.maxPlayers = max;
    bot.client.CreateRoom(room, {});
    bool joined = PollUntil([&] { return bot.client.InRoom(); }) && Listed(name, 1);
    bot.Take();
    return joined;
  }
  // Sends the request without waiting; the outcome is read with Answer.
  bool JoinRandom(NetTestClient& bot, const std::string& map) {
    PropertyTable expected;
    expected.Set("map", NetValue(map));
    return bot.client.JoinRandomRoom(expected, 0, MatchMode::FILL, {});
  }
  // Waits for the room request's answer: "joined" or the failure line.
  std::string Answer(NetTestClient& bot) {
    // Stays empty if no answer comes in time, so the caller's comparison fails.
    std::string answer;
    PollUntil([&] {
      for (const std::string& line : bot.events) {
        // The search for "failed:" covers create-failed, join-failed and random-failed alike, with
        // their codes.
        if (line == "joined" || line.find("failed:") != std::string::npos) {
          answer = line;
          return true;
        }
      }
      return false;
    });
    // Clears the events, so the next request's answer cannot be mistaken for this one.
    bot.Take();
    return answer;
  }
  // Asks each client for its own view of the room. InRoom is tested first because Room() is read
  // right after it.
  bool EveryoneSees(const std::vector<NetTestClient*>& room, int players) {
    return PollUntil([&] {
      for (NetTestClient* bot : room) {
        if (!bot->client.InRoom() || bot->client.Room()->PlayerCount() != players) {
          return false;
        }
      }
      return true;
    });
  }

  // Declared first and so destroyed last, after the directory client and the servers that use it.
  citydrive::RedisProcess redis{CITYDRIVE_REDIS_SERVER};
  std::vector<std::unique_ptr<citydrive::ServerProcess>> servers;
  std::unique_ptr<RedisRoomDirectory> directory;
  std::vector<std::unique_ptr<NetTestClient>> bots;
  std::map<NetTestClient*, std::string> texts;
};

TEST_F(ScaleOutTest, MatchmakingSpansTheServersThroughRedirects) {
  NetTestClient& host = Bot("host", 0);
  ASSERT_TRUE(Create(host, "harbour", "harbour", 4));
  EXPECT_EQ(ServerOf("harbour"), 0) << "every server was empty: the room stays where it was asked";

  // By name and at random from the other two servers: each follows a redirect and sees only
  // what it would with one server.
  NetTestClient& byName = Bot("by-name", 1);
  byName.client.JoinRoom("harbour");
  EXPECT_EQ(Answer(byName), "joined");
  NetTestClient& atRandom = Bot("at-random", 2);
  JoinRandom(atRandom, "harbour");
  EXPECT_EQ(Answer(atRandom), "joined");
  ASSERT_TRUE(EveryoneSees({&host, &byName, &atRandom}, 3));
  // Create cleared the host's events, so the list holds exactly the two arrivals, in order. A
  // guest that entered twice because of its redirect would show here.
  EXPECT_EQ(host.events, (std::vector<std::string>{"entered:2", "entered:3"}));

  // Another map's key matches nothing anywhere.
  NetTestClient& elsewhere = Bot("elsewhere", 2);
  JoinRandom(elsewhere, "hills");
  EXPECT_EQ(Answer(elsewhere), "random-failed:1");

  // A full room never matches, by name or at random.
  NetTestClient& fourth = Bot("fourth", 1);
  fourth.client.JoinRoom("harbour");
  EXPECT_EQ(Answer(fourth), "joined");
  // The directory must show the fourth player before the late bot asks server 2, or that server
  // could go by a listing with a free place.
  ASSERT_TRUE(Listed("harbour", 4));
  NetTestClient& late = Bot("late", 2);
  late.client.JoinRoom("harbour");
  EXPECT_EQ(Answer(late), "join-failed:3");
  JoinRandom(late, "harbour");
  EXPECT_EQ(Answer(late), "random-failed:1");

  // Server 0 holds four players: a room asked of it goes to an emptier one.
  NetTestClient& maker = Bot("maker", 0);
  // Set after Bot has returned, so the maker's own first connection is not counted, just one that
  // a redirect would bring.
  maker.onEvent = [&](const ClientEvent& e) {
    EXPECT_NE(e.kind, ClientEvent::Kind::CONNECTED_TO_MASTER) << "the redirect stays unseen";
  };
  ASSERT_TRUE(Create(maker, "hills", "hills"));
  EXPECT_NE(ServerOf("hills"), 0);

  // Two creates racing for one name from two servers: one room.
  NetTestClient& left = Bot("left", 1);
  NetTestClient& right = Bot("right", 2);
  RoomCreation duel;
  duel.name = "duel";
  // Both requests are queued and flushed before any polling, so neither bot has heard an answer
  // when the other asks.
  left.client.CreateRoom(duel, {});
  right.client.CreateRoom(duel, {});
  left.client.Flush();
  right.client.Flush();
  // While the left bot's answer is awaited the right bot is polled too, and its answer waits in
  // its events. Either may win, so the answers are sorted before comparing.
  std::vector<std::string> answers = {Answer(left), Answer(right)};
  std::sort(answers.begin(), answers.end());
  EXPECT_EQ(answers, (std::vector<std::string>{"create-failed:5", "joined"}));
}

TEST_F(ScaleOutTest, ABurstOfCreatesSpreadsOverTheServersThoughTheirListingsLag) {
  // Server 0 holds six players, the others none; three rooms of four are asked of it at once,
  // before any listing can show where the first went.
  std::vector<NetTestClient*> makers;
  for (int i = 0; i < 6; ++i) {
    NetTestClient& bot = Bot("player-" + std::to_string(i), 0);
    if (i < 3) {
      makers.push_back(&bot);
    }
  }
  // The burst starts once the listing counts all six players, so the servers begin from loads of
  // 6, 0 and 0.
  ASSERT_TRUE(PollUntil([&] {
    for (const ServerListing& server : directory->Servers()) {
      if (server.port == servers[0]->Port() && server.load == 6) {
        return true;
      }
    }
    return false;
  }));
  const char* names[] = {"north", "south", "east"};
  for (int i = 0; i < 3; ++i) {
    RoomCreation room;
    room.name = names[i];
    room.maxPlayers = 4;
    makers[i]->client.CreateRoom(room, {});
    // Flushed at once, so the three requests are on their way before any bot is polled again.
    makers[i]->client.Flush();
  }
  ASSERT_TRUE(PollUntil([&] {
    return std::all_of(makers.begin(), makers.end(),
                       [](NetTestClient* m) { return m->client.InRoom(); });
  }));
  ASSERT_TRUE(Listed("north", 1) && Listed("south", 1) && Listed("east", 1));
  // By the listings alone, at 6, 0 and 0, server 0 would never be the emptiest. The expected set
  // has it holding a room as well, so rooms just placed must count before the listings show them.
  std::set<int> holders = {ServerOf("north"), ServerOf("south"), ServerOf("east")};
  EXPECT_EQ(holders, (std::set<int>{0, 1, 2})) << "one room each";
}

TEST_F(ScaleOutTest, AKilledServerLosesOnlyItsOwnRooms) {
  const std::string chat(game::RemoteCallNames::CHAT);
  std::vector<std::vector<NetTestClient*>> rooms(SERVERS);
  const char* names[SERVERS] = {"alpha", "beta", "gamma"};
  for (int i = 0; i < SERVERS; ++i) {
    NetTestClient& owner = Bot(std::string(names[i]) + "-owner", i);
    ASSERT_TRUE(Create(owner, names[i], names[i]));
    // The rest of the test relies on room i being on server i, since killing server 1 is meant to
    // take "beta" and nothing else.
    ASSERT_EQ(ServerOf(names[i]), i) << "each server held the fewest players when asked";
    rooms[i].push_back(&owner);
  }
  for (int i = 0; i < SERVERS; ++i) {
    for (int k = 1; k < SERVERS; ++k) {
      // The guest never asks the holder itself. For "beta" on server 1 the two guests ask servers
      // 2 and 0, so both arrive by redirect.
      NetTestClient& guest = Bot(std::string(names[i]) + "-guest", (i + k) % SERVERS);
      guest.client.JoinRoom(names[i]);
      ASSERT_EQ(Answer(guest), "joined");
      rooms[i].push_back(&guest);
    }
    ASSERT_TRUE(EveryoneSees(rooms[i], SERVERS));
  }

  // By now the redirects have brought all three "beta" players to this server, while the "alpha"
  // and "gamma" guests who first asked here have moved on to servers 0 and 2.
  servers[1]->Kill();
  // Its players hear the disconnect the game handles; they matchmake again elsewhere.
  ASSERT_TRUE(PollUntil([&] {
    for (NetTestClient* bot : rooms[1]) {
      if (bot->client.State() != ClientState::DISCONNECTED) {
        return false;
      }
    }
    return true;
  }));
  // Its listing and its room's name lapse within a few seconds.
  ASSERT_TRUE(PollUntil([&] { return !Holder("beta") && directory->Servers().size() == 2; }));
  // Claim gives back the name of whoever holds the claim, so "test" means that the test got it. It
  // is retried because the claim may lapse later than the listing.
  EXPECT_TRUE(PollUntil([&] { return directory->Claim("beta", "test") == "test"; }))
      << "the dead room's name is free";
  directory->Release("beta", "test");

  // The other rooms kept every player and still relay.
  for (int i : {0, 2}) {
    ASSERT_TRUE(EveryoneSees(rooms[i], SERVERS)) << names[i];
    for (NetTestClient* bot : rooms[i]) {
      // Clears the earlier arrivals, so that one event below means the chat message alone.
      bot->Take();
    }
    // Sent to the others, so the two guests at indexes 1 and 2 are the ones to check.
    rooms[i][0]->client.SendRemoteCall(5, chat, RemoteTarget::OTHERS, {NetValue("still here")});
    rooms[i][0]->client.Flush();
    EXPECT_TRUE(PollUntil([&] {
      return rooms[i][1]->events.size() == 1 && rooms[i][2]->events.size() == 1;
    })) << names[i];
  }
  NetTestClient& again = Bot("again", 0);
  // "gamma" is on server 2 and the bot asks server 0, so redirects must still work between the two
  // servers left.
  JoinRandom(again, "gamma");
  EXPECT_EQ(Answer(again), "joined");
}

TEST_F(ScaleOutTest, RedisGoingAwayKeepsTheRoomsAndRefusesCrossServerJoins) {
  const std::string chat(game::RemoteCallNames::CHAT);
  NetTestClient& owner = Bot("owner", 0);
  ASSERT_TRUE(Create(owner, "alpha", "alpha"));
  NetTestClient& guest = Bot("guest", 1);
  guest.client.JoinRoom("alpha");
  ASSERT_EQ(Answer(guest), "joined");
  ASSERT_TRUE(EveryoneSees({&owner, &guest}, 2));

  // Stopped once both players are in the room. The outsider can still connect to server 1, but
  // that server needs the directory to learn that "alpha" is on server 0.
  redis.Stop();
  NetTestClient& outsider = Bot("outsider", 1);
  outsider.client.JoinRoom("alpha");
  EXPECT_EQ(Answer(outsider), "join-failed:2");
  EXPECT_NE(texts[&outsider].find("unreachable"), std::string::npos) << texts[&outsider];
  JoinRandom(outsider, "alpha");
  EXPECT_EQ(Answer(outsider), "random-failed:1");
  EXPECT_NE(texts[&outsider].find("unreachable"), std::string::npos) << texts[&outsider];
  // The running room plays on.
  owner.Take();
  // Clears the guest's events, so the single event awaited below is the chat message.
  guest.Take();
  owner.client.SendRemoteCall(5, chat, RemoteTarget::OTHERS, {NetValue("no directory")});
  owner.client.Flush();
  EXPECT_TRUE(PollUntil([&] { return guest.events.size() == 1; }));
  EXPECT_EQ(guest.client.Room()->PlayerCount(), 2);

  // Back (empty, as after a restart): the servers list themselves again within a heartbeat.
  ASSERT_TRUE(redis.Start());
  // The servers and this directory client keep the address they were given at the start, so Redis
  // must come back on the same port and they must reconnect by themselves.
  ASSERT_TRUE(PollUntil([&] { return directory->Servers().size() == SERVERS; }));
  // The room has to be listed again with both its players before server 1 can send the outsider to
  // it.
  ASSERT_TRUE(Listed("alpha", 2));
  outsider.client.JoinRoom("alpha");
  EXPECT_EQ(Answer(outsider), "joined");
  EXPECT_TRUE(EveryoneSees({&owner, &guest, &outsider}, 3));
}

// A plain TEST without the fixture: parsing needs neither Redis nor servers.
TEST(RedisDirectoryUrlTest, OnlyRedisHostAndPortAreTaken) {
  struct Case {
    std::string url;
    std::string host;  // empty: refused
    uint16_t port = 0;
  };
  // Both host and port are required, and the port must lie between 1 and 65535. 65536 is one too
  // many and would wrap to 0 in a uint16_t; "63x9" must be refused rather than read as 63.
  const Case cases[] = {
      {"redis://127.0.0.1:6379", "127.0.0.1", 6379},
      {"redis://directory.lan:7000", "directory.lan", 7000},
      {"redis://127.0.0.1", ""},
      {"redis://:6379", ""},
      {"redis://127.0.0.1:0", ""},
      {"redis://127.0.0.1:65536", ""},
      {"redis://127.0.0.1:63x9", ""},
      {"http://127.0.0.1:6379", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by an earlier refusal cannot pass for this one's.
    std::string error;
    auto address = RedisRoomDirectory::ParseUrl(c.url, error);
    if (c.host.empty()) {
      EXPECT_FALSE(address.has_value()) << c.url;
      EXPECT_FALSE(error.empty()) << c.url;
    } else {
      ASSERT_TRUE(address.has_value()) << c.url << ": " << error;
      EXPECT_EQ(address->host, c.host);
      EXPECT_EQ(address->port, c.port);
    }
  }
}

}  // namespace
}  // namespace engine
