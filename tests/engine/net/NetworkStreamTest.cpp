/*
 * Runs one record, CarRecord, through NetworkStream in both directions. The read tests build a
 * stream from a list of values, let the record pull its fields out, and check the failure flag
 * together with what the fields hold afterwards. The round trip writes with a default-constructed
 * stream and moves its values into a reading one, so one Serialize serves both ways.
 */
#include "engine/net/NetworkStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The record a car reads: position, rotation, speed.
struct CarRecord {
  Vector3 position{1, 1, 1};
  // A unit quaternion: 0.6 squared plus 0.8 squared is 0.36 + 0.64 = 1.
  Quaternion rotation{0, 0.6f, 0, 0.8f};
  float speed = 9;

  // The order of these calls is the layout of the record: each call takes the next value, so a
  // different order asks for the wrong type.
  void Serialize(NetworkStream& stream) {
    stream.Serialize(position);
    stream.Serialize(rotation);
    stream.Serialize(speed);
  }
};

struct ReadCase {
  const char* name;
  std::vector<NetValue> values;
  bool failed;
};

class NetworkStreamReadTest : public ::testing::TestWithParam<ReadCase> {
 protected:
  NetworkStreamReadTest() { Log::SetConsoleEnabled(false); }
};

const float kNan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Records, NetworkStreamReadTest,
    ::testing::Values(
        ReadCase{"whole", {Vector3{4, 5, 6}, Quaternion::Identity(), 3.0f}, false},
        ReadCase{"longer", {Vector3{4, 5, 6}, Quaternion::Identity(), 3.0f, 7}, false},
        ReadCase{"short", {Vector3{4, 5, 6}, Quaternion::Identity()}, true},
        ReadCase{"empty", {}, true}, ReadCase{"mistyped", {Vector3{4, 5, 6}, 2, 3.0f}, true},
        ReadCase{"none inside", {Vector3{4, 5, 6}, NetValue(), 3.0f}, true},
        ReadCase{"not finite", {Vector3{4, kNan, 6}, Quaternion::Identity(), 3.0f}, true},
        ReadCase{"infinite speed",
                 {Vector3{4, 5, 6}, Quaternion::Identity(), std::numeric_limits<float>::infinity()},
                 true}),
    [](const auto& info) {
      // gtest accepts only letters, digits and underscores in a test name, so "none inside"
      // becomes "none_inside".
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST_P(NetworkStreamReadTest, AFaultyRecordFailsTheStreamAndReadsAsDefaults) {
  NetworkStream stream(GetParam().values, "test");
  CarRecord record;
  record.Serialize(stream);
  EXPECT_EQ(stream.Failed(), GetParam().failed);
  // Whatever failed reads as the type's default, never as the peer's value.
  EXPECT_TRUE(std::isfinite(record.position.y));
  // The cases put their NaN in position.y and their infinity in speed, the two fields checked
  // here.
  EXPECT_TRUE(std::isfinite(record.speed));
  if (!GetParam().failed) {
    EXPECT_EQ(record.position, (Vector3{4, 5, 6}));
    EXPECT_EQ(record.speed, 3.0f);
  }
}

TEST(NetworkStreamTest, ExpectChecksTheLengthBeforeAnythingIsRead) {
  Log::SetConsoleEnabled(false);
  NetworkStream shortStream({Vector3{}, 1.0f}, "test");
  // Two values are held and three asked for, so the check fails with both still unread.
  EXPECT_FALSE(shortStream.Expect(3));
  EXPECT_TRUE(shortStream.Failed());
  EXPECT_EQ(shortStream.Remaining(), 2) << "nothing was consumed";

  NetworkStream whole({Vector3{}, 1.0f, 2.0f}, "test");
  EXPECT_TRUE(whole.Expect(3));
  EXPECT_FALSE(whole.Failed());
}

TEST(NetworkStreamTest, AWrittenRecordReadsBackWholeAndNotFiniteGoesOutAsZero) {
  Log::SetConsoleEnabled(false);
  NetworkStream out;
  CarRecord sent;
  sent.position = {1, 2, 3};
  // The NaN goes out as 0, so the reader gets 0 and does not fail.
  sent.speed = kNan;
  sent.Serialize(out);
  EXPECT_FALSE(out.Failed()) << "a writer's own zeroing is no fault of a record";

  NetworkStream in(out.TakeValues(), "test");
  CarRecord read;
  read.Serialize(in);
  EXPECT_FALSE(in.Failed());
  EXPECT_EQ(read.position, (Vector3{1, 2, 3}));
  EXPECT_EQ(read.rotation, sent.rotation);
  EXPECT_EQ(read.speed, 0.0f);
}

}  // namespace
}  // namespace engine
