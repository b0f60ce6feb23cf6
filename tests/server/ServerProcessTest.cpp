// The citydrive-server binary as players meet it: started on a loopback port,
// bot players of the game's client library play a room through it while garbage datagrams and
// a flood of connections and packets hit the same port. The bots lose nothing, the attackers
// are cut, and the server's memory stays flat.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/EnetClientTransport.h"
#include "game/online/OnlineVersion.h"
#include "game/online/RemoteCallNames.h"
#include "server/ServerProcess.h"
#include "tests/engine/net/NetTestClient.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
using testing::NetTestClient;

// Random datagrams from fresh sockets: neither ENet nor the protocol.
void SendGarbage(uint16_t port, int count, uint32_t seed) {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(1400);
  for (int i = 0; i < count; ++i) {
    size_t size = 1 + random() % bytes.size();
    for (size_t k = 0; k < size; ++k) {
      bytes[k] = static_cast<uint8_t>(random());
    }
    sendto(fd, bytes.data(), size, 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
  }
  close(fd);
}

class ServerProcessTest : public ::testing::Test {
 protected:
  ServerProcessTest() { Log::SetConsoleEnabled(false); }
  ~ServerProcessTest() override {
    bots.clear();
    Log::SetConsoleEnabled(true);
  }

  NetTestClient& Bot(const std::string& name) {
    bots.push_back(
        std::make_unique<NetTestClient>([] { return std::make_unique<EnetClientTransport>(); }));
    NetTestClient& bot = *bots.back();
    ConnectTarget target;
    target.port = server.Port();
    target.gameVersion = "1.0";
    target.contentVersion = game::OnlineVersion::CONTENT;
    target.userName = name;
    bot.client.Connect(target);
    return bot;
  }
  void PollAll() {
    for (auto& bot : bots) {
      bot->Poll();
    }
  }
  bool PollUntil(const std::function<bool()>& done, int seconds = 10) {
    auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
      PollAll();
      if (done()) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  // Every player here comes from one address; the game's calls need no flag.
  citydrive::ServerProcess server{CITYDRIVE_SERVER_BINARY, {"--max-peers-per-address", "16"}};
  std::vector<std::unique_ptr<NetTestClient>> bots;
};

TEST_F(ServerProcessTest, BotsLoseNothingWhileTheServerIsAttackedAndItsMemoryStaysFlat) {
  ASSERT_NE(server.Port(), 0) << "the server printed its port";
  constexpr int BOTS = 4;
  constexpr int CALLS = 150;  // per bot, over about ten seconds
  const std::string chat(game::RemoteCallNames::CHAT);
  for (int i = 0; i < BOTS; ++i) {
    Bot("bot" + std::to_string(i));
  }
  ASSERT_TRUE(PollUntil([&] {
    for (auto& bot : bots) {
      if (bot->client.State() != ClientState::ON_MASTER) {
        return false;
      }
    }
    return true;
  }));
  RoomCreation room;
  room.name = "attacked";
  bots[0]->client.CreateRoom(room, {});
  ASSERT_TRUE(PollUntil([&] { return bots[0]->client.InRoom(); }));
  for (int i = 1; i < BOTS; ++i) {
    bots[i]->client.JoinRoom("attacked");
  }
  ASSERT_TRUE(PollUntil([&] {
    for (auto& bot : bots) {
      if (!bot->client.InRoom() || bot->client.Room()->PlayerCount() != BOTS) {
        return false;
      }
    }
    return true;
  }));
  for (auto& bot : bots) {
    bot->Take();
  }
  // Warm-up done: the memory from here on must stay flat.
  long before = server.ResidentKb();

  std::atomic<bool> attacking{true};
  std::thread garbage([&] {
    for (uint32_t round = 0; attacking; ++round) {
      SendGarbage(server.Port(), 2000, round);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  // Flooders: well-formed clients far over the rate, connecting again once cut.
  std::vector<std::unique_ptr<NetTestClient>> flooders;
  int cuts = 0;
  for (int i = 0; i < 3; ++i) {
    flooders.push_back(
        std::make_unique<NetTestClient>([] { return std::make_unique<EnetClientTransport>(); }));
  }
  auto reconnect = [&](NetTestClient& f) {
    ConnectTarget target;
    target.port = server.Port();
    target.gameVersion = "1.0";
    target.contentVersion = game::OnlineVersion::CONTENT;
    f.client.Connect(target);
  };
  for (auto& f : flooders) {
    reconnect(*f);
  }

  auto start = Clock::now();
  int sent = 0;
  while (sent < CALLS || Clock::now() - start < std::chrono::seconds(10)) {
    if (sent < CALLS) {
      for (int i = 0; i < BOTS; ++i) {
        bots[i]->client.SendRemoteCall(
            5, chat, RemoteTarget::OTHERS,
            {NetValue(int32_t{i}), NetValue(int32_t{sent}), NetValue(std::string(200, 'c'))});
        bots[i]->client.Flush();
      }
      ++sent;
    }
    for (auto& f : flooders) {
      if (f->client.State() == ClientState::ON_MASTER) {
        for (int k = 0; k < 100; ++k) {
          f->SendRaw({0x92, 0x7F, 0x00});  // a message of no known type, over and over
        }
        f->client.Flush();
      }
      f->Poll();
      if (f->client.State() == ClientState::DISCONNECTED) {
        ++cuts;
        f->Take();
        reconnect(*f);
      }
    }
    PollAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  attacking = false;
  garbage.join();

  // Every bot hears every call of the other three, in each sender's order.
  ASSERT_TRUE(PollUntil([&] {
    for (auto& bot : bots) {
      if (static_cast<int>(bot->events.size()) < (BOTS - 1) * CALLS) {
        return false;
      }
    }
    return true;
  }));
  for (int i = 0; i < BOTS; ++i) {
    std::map<int, int> next;
    for (const std::string& line : bots[i]->events) {
      ASSERT_EQ(line.rfind("call:Chat:", 0), 0u) << line;
      // call:Chat:<actor>:int <sender>:int <n>:...
      int sender = std::stoi(line.substr(line.find("int ") + 4));
      int n = std::stoi(line.substr(line.find("int ", line.find("int ") + 4) + 4));
      EXPECT_EQ(n, next[sender]++) << "bot " << i << " from " << sender;
    }
    EXPECT_TRUE(bots[i]->client.InRoom());
  }
  EXPECT_GT(cuts, 0) << "the flooders were cut";
  EXPECT_TRUE(server.Alive());
  long after = server.ResidentKb();
  RecordProperty("resident_kb_before", static_cast<int>(before));
  RecordProperty("resident_kb_after", static_cast<int>(after));
  // Flat: what the attack left behind is the allocator's working set (more of it under the
  // sanitizers), not a queue per attacker; without the caps it grew by tens of megabytes.
  EXPECT_LT(after, before + before * 3 / 10 + 8 * 1024)
      << "before " << before << " KB, after " << after << " KB";
}

}  // namespace
}  // namespace engine
