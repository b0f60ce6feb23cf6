/*
 * Checks that a stream of value records can leave out what has not changed and still be read back
 * in full. The writer thins a record by putting a none value in place of one it leaves out, and
 * the reader fills those gaps from records it received earlier. Both keep state between calls, so
 * the records in a test build on one another and their order matters.
 */
#include "engine/net/StreamDelta.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/net/WireCodec.h"

namespace engine {
namespace {

std::vector<NetValue> Record(float x, float speed) {
  return {NetValue(Vector3{x, 0.5f, 2}), NetValue(Quaternion::Identity()), NetValue(speed)};
}

int Unchanged(const std::vector<NetValue>& values) {
  return static_cast<int>(
      std::count_if(values.begin(), values.end(), [](const NetValue& v) { return v.IsNone(); }));
}

// The writer's record as a reader completes it: what it decodes, and drops.
struct Line {
  StreamDelta writer;
  StreamDelta reader;
  std::optional<std::vector<NetValue>> Send(const std::vector<NetValue>& values,
                                            bool lost = false) {
    // The writer thins a lost record too, so it counts it as sent, while the reader is never
    // called. An empty result therefore means either a lost record or one the reader could not
    // complete.
    std::vector<NetValue> thin = writer.Thin(7, values);
    return lost ? std::nullopt : reader.Fill(7, thin);
  }
};

TEST(StreamDeltaTest, AStillRecordThinsAndGoesWholeEveryInterval) {
  StreamDelta delta;
  std::vector<int> unchanged;
  for (int tick = 0; tick < 2 * StreamDelta::WHOLE_INTERVAL + 1; ++tick) {
    unchanged.push_back(Unchanged(delta.Thin(7, Record(1, 3))));
  }
  EXPECT_EQ(unchanged[0], 0);
  EXPECT_EQ(unchanged[1], 0) << "a value goes twice before it is left out";
  EXPECT_EQ(unchanged[2], 3);
  EXPECT_EQ(unchanged[StreamDelta::WHOLE_INTERVAL], 0);
  EXPECT_EQ(unchanged[2 * StreamDelta::WHOLE_INTERVAL], 0);
  // A change too small to survive the wire is no change.
  EXPECT_EQ(Unchanged(delta.Thin(7, Record(1.0001f, 3))), 3);
  // The next whole record is not yet due at this point, so only this request can bring it forward.
  delta.SendWholeNext();
  EXPECT_EQ(Unchanged(delta.Thin(7, Record(1, 3))), 0);
}

TEST(StreamDeltaTest, AReaderGetsEveryChangeThroughOneLostRecord) {
  Line line;
  line.Send(Record(1, 3));
  line.Send(Record(1, 3));
  line.Send(Record(1, 3));
  // This was the first sending of x = 4. A changed value goes twice, so the next record still
  // carries it and the reader catches up.
  line.Send(Record(4, 3), /*lost=*/true);
  std::optional<std::vector<NetValue>> next = line.Send(Record(4, 3));
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(*next,
            (std::vector<NetValue>{wire::StreamValueAsReceived(NetValue(Vector3{4, 0.5f, 2})),
                                   NetValue(Quaternion::Identity()), NetValue(3.0f)}));
  // Later records leave the values out and read the same.
  std::optional<std::vector<NetValue>> later = line.Send(Record(4, 3));
  ASSERT_TRUE(later.has_value());
  EXPECT_EQ(*later, *next);
}

TEST(StreamDeltaTest, ARecordThatCannotBeCompletedIsDroppedUntilAWholeOne) {
  Line line;
  line.Send(Record(1, 3), true);
  line.Send(Record(1, 3), true);
  EXPECT_FALSE(line.Send(Record(1, 3)).has_value()) << "a newcomer holds no earlier record";
  // Ticks 0 and 1 carried the values and were lost. This loop ends one tick short of the interval,
  // which makes the record after it the whole one.
  for (int tick = 3; tick < StreamDelta::WHOLE_INTERVAL; ++tick) {
    line.Send(Record(1, 3));
  }
  EXPECT_TRUE(line.Send(Record(1, 3)).has_value());
  // A record of another length goes whole.
  std::vector<NetValue> longer = {NetValue(Vector3{1, 0.5f, 2}), NetValue(Quaternion::Identity()),
                                  NetValue(3.0f), NetValue(int32_t{1})};
  std::optional<std::vector<NetValue>> whole = line.Send(longer);
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->size(), 4u);
}

}  // namespace
}  // namespace engine
