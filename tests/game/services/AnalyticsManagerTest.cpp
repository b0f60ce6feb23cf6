/*
 * Checks that events raised on the static GlobalEvents bus reach the analytics service as named
 * events, in the order raised and with their parameters. The fixture makes an in-memory recorder
 * the current service, a manager component listens from the moment it is added, and the tests read
 * the recorder.
 */
#include "game/services/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/services/MemoryAnalytics.h"
#include "game/core/GlobalEvents.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

class AnalyticsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Analytics::SetCurrent(analytics); }
  void TearDown() override { engine::Analytics::SetCurrent(nullptr); }

  std::shared_ptr<engine::MemoryAnalytics> analytics = std::make_shared<engine::MemoryAnalytics>();
  engine::testing::HeadlessWorld world;
};

TEST_F(AnalyticsManagerTest, EachBusRaiseSendsOneEventWithItsParameters) {
  world.Create("Analytics").AddComponent<AnalyticsManager>();
  GlobalEvents::OnRefuelCarInGasStation();
  GlobalEvents::OnPlayerArrested("speed_limit_reached");
  GlobalEvents::OnRestartPressed();
  auto events = analytics->Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "refuel_gas_station");
  EXPECT_EQ(events[1].name, "player_arrested");
  EXPECT_EQ(std::get<std::string>(events[1].parameters.at("reason")), "speed_limit_reached");
  EXPECT_EQ(events[2].name, "restart_pressed");
}

TEST_F(AnalyticsManagerTest, DisablingAndReenablingLeavesOneSubscriptionPerEvent) {
  auto& manager = world.Create("Analytics").AddComponent<AnalyticsManager>();
  manager.SetEnabled(false);
  GlobalEvents::OnPlayerDrowned();
  EXPECT_TRUE(analytics->Events().empty());
  manager.SetEnabled(true);
  GlobalEvents::OnPlayerDrowned();
  // The raise while disabled is lost, not sent later, and a second subscription left over from
  // re-enabling would make this 2.
  EXPECT_EQ(analytics->Events().size(), 1u);
}

}  // namespace
}  // namespace game
