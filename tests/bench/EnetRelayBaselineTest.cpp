// The load bench's yardstick relay, driven by a real client fleet over 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "bench/baselines/EnetRelayBaseline.h"
#include "engine/net/EnetClientFleet.h"

namespace bench {

using namespace engine;
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Group(uint32_t group) {
  return {static_cast<uint8_t>(group), static_cast<uint8_t>(group >> 8),
          static_cast<uint8_t>(group >> 16), static_cast<uint8_t>(group >> 24)};
}

class EnetRelayBaselineTest : public ::testing::Test {
 protected:
  static constexpr int CONNECTIONS = 4;

  void SetUp() override {
    ASSERT_TRUE(relay.Start(CONNECTIONS));
    ASSERT_NE(relay.Port(), 0);
    relayThread = std::thread([this] { relay.Run(stop); });
    ASSERT_TRUE(fleet.Connect("127.0.0.1", relay.Port(), CONNECTIONS));
    ASSERT_TRUE(PollUntil([&] { return connected == CONNECTIONS; }));
  }
  void TearDown() override {
    stop = true;
    relayThread.join();
  }

  // Polls the fleet until `done` holds; false after `limit`.
  bool PollUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(3)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      fleet.Poll([&](const EnetClientFleet::Event& e) {
        if (e.kind == EnetClientFleet::Event::Kind::CONNECTED) {
          ++connected;
        } else if (e.kind == EnetClientFleet::Event::Kind::RECEIVED) {
          received[e.connection].push_back(Bytes(e.data, e.data + e.size));
        }
      });
      if (done()) {
        return true;
      }
      fleet.Flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Lets traffic in flight on loopback arrive.
  void Settle() {
    PollUntil([] { return false; }, std::chrono::milliseconds(100));
  }

  EnetRelayBaseline relay;
  std::atomic<bool> stop{false};
  std::thread relayThread;
  EnetClientFleet fleet;
  int connected = 0;
  std::vector<Bytes> received[CONNECTIONS];
};

TEST_F(EnetRelayBaselineTest, RelaysToTheOtherPeersOfTheSenderGroupOnly) {
  // 0, 1 and 2 in group 0; 3 alone in group 5.
  for (int c = 0; c < 3; ++c) {
    fleet.Send(c, Group(0), Delivery::RELIABLE);
  }
  fleet.Send(3, Group(5), Delivery::RELIABLE);
  Settle();  // peers are not ordered among each other: the groups first
  fleet.Send(0, {7, 7, 7}, Delivery::RELIABLE);
  fleet.Send(3, {9}, Delivery::SEQUENCED);
  ASSERT_TRUE(PollUntil([&] { return !received[1].empty() && !received[2].empty(); }));
  Settle();
  EXPECT_EQ(received[1], std::vector<Bytes>{Bytes({7, 7, 7})});
  EXPECT_EQ(received[2], std::vector<Bytes>{Bytes({7, 7, 7})});
  EXPECT_TRUE(received[0].empty()) << "the sender never hears its own packet";
  EXPECT_TRUE(received[3].empty()) << "a group of one relays to nobody";
}

// The load bench's wire figures: every byte that crossed the socket, ENet's headers included.
TEST_F(EnetRelayBaselineTest, TheFleetCountsBytesOnTheWireHeadersIncluded) {
  fleet.Send(0, Group(1), Delivery::RELIABLE);
  fleet.Send(1, Group(1), Delivery::RELIABLE);
  Settle();
  EnetClientFleet::WireCounts before = fleet.Counts();
  const Bytes payload(100, 3);
  fleet.Send(0, payload, Delivery::SEQUENCED);
  ASSERT_TRUE(PollUntil([&] { return !received[1].empty(); }));
  EnetClientFleet::WireCounts after = fleet.Counts();
  EXPECT_GT(after.bytesOut - before.bytesOut, payload.size());
  EXPECT_GT(after.bytesIn - before.bytesIn, payload.size());
  EXPECT_GE(after.datagramsIn - before.datagramsIn, 1u);
  EXPECT_GE(after.datagramsOut - before.datagramsOut, 1u);
}

TEST_F(EnetRelayBaselineTest, DropsWhatComesBeforeTheGroupIsNamed) {
  fleet.Send(0, Group(0), Delivery::RELIABLE);
  Settle();
  // A stream packet first, then a reliable packet of the wrong size: neither names a group.
  fleet.Send(1, Group(0), Delivery::SEQUENCED);
  Settle();  // channels are not ordered among each other
  fleet.Send(1, {1, 2, 3}, Delivery::RELIABLE);
  fleet.Send(1, Group(0), Delivery::RELIABLE);
  fleet.Send(1, {4}, Delivery::RELIABLE);
  ASSERT_TRUE(PollUntil([&] { return !received[0].empty(); }));
  Settle();
  EXPECT_EQ(received[0], std::vector<Bytes>{Bytes({4})});
}

}  // namespace
}  // namespace bench
