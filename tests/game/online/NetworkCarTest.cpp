// The networked car's record and its following of another player's car: records that fail a
// check are dropped whole, the shown car keeps up with a moving car at road speeds without
// jumping, a car whose updates stop jumps back to its last pose, and rotations blend the short
// way.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/net/NetworkStream.h"
#include "game/online/NetworkCarController.h"
#include "game/online/NetworkCarRecord.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

using engine::NetValue;
using engine::Quaternion;
using engine::Vector3;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Goes through Write so that the values have the order Read expects: position at 0, rotation at 1,
// velocity at 2, then a position and a rotation for each wheel. Wheel i starts at 3 + 2i, so index
// 10 is the rotation of wheel 3.
std::vector<NetValue> GoodValues() {
  NetworkCarRecord r;
  r.position = {10, 0.5f, -20};
  r.velocity = {0, 0, 12};
  for (NetworkCarRecord::Wheel& w : r.wheels) {
    w.localPosition = {0.8f, 0.3f, 1.3f};
  }
  engine::NetworkStream out;
  r.Write(out);
  return out.TakeValues();
}

TEST(NetworkCarRecordTest, AGoodRecordReadsBackAndSmallRotationErrorsAreRenormalised) {
  std::vector<NetValue> values = GoodValues();
  // A length of 1.05 is close enough to 1 to be accepted, and scaling it back gives w = 1. The
  // test below shows that a length of 2 is refused.
  values[1] = NetValue(Quaternion{0, 0, 0, 1.05f});
  values.emplace_back(int32_t{7});  // the next component's value
  engine::NetworkStream in(values);
  std::optional<NetworkCarRecord> r = NetworkCarRecord::Read(in);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->position, (Vector3{10, 0.5f, -20}));
  EXPECT_FLOAT_EQ(r->rotation.w, 1);
  EXPECT_EQ(r->wheels[3].localPosition, (Vector3{0.8f, 0.3f, 1.3f}));
  EXPECT_EQ(in.Remaining(), 1) << "the record takes its eleven values and no more";
}

TEST(NetworkCarRecordTest, ARecordFailingACheckIsDroppedWholeAndTakesItsValues) {
  struct Case {
    const char* what;
    size_t index;
    NetValue value;
  };
  // Each row spoils one value of an otherwise good record, so a refusal can only come from that
  // value.
  const std::vector<Case> cases = {
      {"NaN position", 0, NetValue(Vector3{NaN, 0, 0})},
      {"infinite position", 0, NetValue(Vector3{0, INF, 0})},
      {"position outside the world", 0, NetValue(Vector3{6000, 0, 0})},
      {"zero rotation", 1, NetValue(Quaternion{0, 0, 0, 0})},
      {"rotation far from unit", 1, NetValue(Quaternion{0, 0, 0, 2})},
      {"NaN rotation", 1, NetValue(Quaternion{NaN, 0, 0, 1})},
      {"speed beyond the cap", 2, NetValue(Vector3{0, 0, 200})},
      {"infinite speed", 2, NetValue(Vector3{-INF, 0, 0})},
      {"wheel far away", 5, NetValue(Vector3{0, 50, 0})},
      {"NaN wheel rotation", 10, NetValue(Quaternion{0, NaN, 0, 1})},
      {"a value of another type", 4, NetValue(3.5f)},
      {"text for a vector", 0, NetValue("hello")},
  };
  for (const Case& c : cases) {
    std::vector<NetValue> values = GoodValues();
    values[c.index] = c.value;
    engine::NetworkStream in(values);
    std::string why;
    EXPECT_FALSE(NetworkCarRecord::Read(in, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    // The rest of the record must be taken even when the first value is bad. Otherwise the next
    // component in the stream would read the leftovers as its own.
    EXPECT_EQ(in.Remaining(), 0) << c.what;
  }
  std::vector<NetValue> shortRecord = GoodValues();
  // Seven values end after the second wheel, so Read must notice the missing ones and name that as
  // the reason.
  shortRecord.resize(7);
  engine::NetworkStream in(shortRecord);
  std::string why;
  EXPECT_FALSE(NetworkCarRecord::Read(in, &why));
  EXPECT_NE(why.find("short record"), std::string::npos) << why;
}

// Builds a record whose wheels keep their defaults. The time is not part of it and goes to Apply
// separately.
NetworkCarRecord At(Vector3 position, Vector3 velocity,
                    Quaternion rotation = Quaternion::Identity()) {
  NetworkCarRecord r;
  r.position = position;
  r.velocity = velocity;
  r.rotation = rotation;
  return r;
}

class FollowTest : public ::testing::Test {
 protected:
  FollowTest() { car = &world.Create("Car").AddComponent<NetworkCarController>(); }
  engine::testing::HeadlessWorld world;
  NetworkCarController* car = nullptr;
};

// A car driving straight at `kmh`, sent at `rate` a second, shown at 60 frames a second: the
// largest backward step of the shown car along the road.
float LargestStepBack(NetworkCarController& car, float kmh, int rate) {
  // Kilometres per hour to metres per second: 90 km/h becomes 25 m/s.
  const float v = kmh / 3.6f;
  const float frame = 1.0f / 60;
  car.OwnerTransform().SetPosition({});
  car.Apply(At({}, {0, 0, v}), 0);
  float worst = 0;
  float last = 0;
  // Frames between two updates: 6 at a rate of 10 and 3 at 20. The division is whole, so the rate
  // has to divide 60 for updates to come as often as asked.
  int framesPerUpdate = 60 / rate;
  for (int i = 1; i <= 600; ++i) {
    const double now = i * frame;
    if (i % framesPerUpdate == 0) {
      // The record holds the exact place for this moment. At 250 km/h and 20 updates a second, two
      // records lie about 3.5 m apart, which the following has to bridge smoothly.
      car.Apply(At({0, 0, static_cast<float>(v * now)}, {0, 0, v}), now);
    }
    // Runs after Apply with the same time, so a record is already in use in the frame it arrives.
    car.Follow(frame, now);
    const float z = car.OwnerTransform().Position().z;
    // The difference is positive only when the car moved back. The worst starts at 0, so a car
    // that just moves forward returns 0.
    worst = std::max(worst, last - z);
    last = z;
  }
  return worst;
}

TEST_F(FollowTest, AMovingCarIsFollowedWithoutJumpsAtRoadSpeeds) {
  struct Case {
    float kmh;
    int rate;
  };
  // One controller serves each case in turn, so the helper first returns it to the origin and
  // applies a record for time 0.
  for (Case c : {Case{60, 10}, Case{90, 10}, Case{160, 10}, Case{200, 10}, Case{250, 20}}) {
    EXPECT_LT(LargestStepBack(*car, c.kmh, c.rate), 0.01f)
        << c.kmh << " km/h at " << c.rate << " a second";
  }
}

TEST_F(FollowTest, ACarWhoseUpdatesStopExtrapolatesThenJumpsBackToItsLastPose) {
  car->OwnerTransform().SetPosition({});
  // The only record of the test. At 20 m/s, unlimited extrapolation would carry the car about 40 m
  // in the two seconds that follow.
  car->Apply(At({}, {0, 0, 20}), 0);
  float farthest = 0;
  int jumps = 0;
  float last = 0;
  for (int i = 1; i <= 120; ++i) {
    car->Follow(1.0f / 60, i / 60.0);
    const float z = car->OwnerTransform().Position().z;
    farthest = std::max(farthest, z);
    // Only a backward step of more than a metre counts as a jump, so small corrections are
    // ignored.
    jumps += z < last - 1 ? 1 : 0;
    last = z;
  }
  // The extra half metre leaves room for one frame of travel, 20 / 60 = 0.33 m, past the
  // threshold.
  EXPECT_LE(farthest, NetworkCarController::DISTANCE_TRESHOLD + 0.5f);
  EXPECT_GE(jumps, 1) << "back to the last received position";
}

TEST_F(FollowTest, ARotationOfTheOppositeSignBlendsTheShortWay) {
  const Quaternion start = Quaternion::Euler(0, 10, 0);
  car->OwnerTransform().SetPositionAndRotation({}, start);
  Quaternion target = Quaternion::Euler(0, 20, 0);
  // Negating all four parts gives the same rotation, but a plain blend between the two signs would
  // turn the long way round.
  target = {-target.x, -target.y, -target.z, -target.w};
  car->Apply(At({}, {}, target), 0);
  car->Follow(1.0f / 60, 1.0 / 60);
  const Quaternion shown = car->OwnerTransform().Rotation();
  EXPECT_TRUE(std::isfinite(shown.w));
  EXPECT_LT(Quaternion::Angle(shown, start), 1.0f) << "a small step, not the long way round";
  // Start and target are 10 degrees apart, so a smaller angle proves the car turned towards the
  // target and did not just stay put.
  EXPECT_LT(Quaternion::Angle(shown, target), 10.0f);
}

}  // namespace
}  // namespace game
