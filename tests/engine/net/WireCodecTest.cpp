/*
 * Puts messages and room directory listings through encoding and decoding, and checks that what
 * comes back equals what went in or that damaged bytes are refused. The encoding is MessagePack: a
 * message is an array holding a type tag and then its fields. Vectors and rotations are exact
 * except in stream records, where a smaller, rounded form is used if the value fits it. The later
 * tests examine that form through ThroughAStream and compare it with StreamValueAsReceived, which
 * predicts the rounded value without a trip over the wire.
 */
#include "engine/net/WireCodec.h"

#include "engine/net/DirectoryListing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace engine::wire {
namespace {

// The last entry holds no value, so a round trip must keep a key whose value is none rather than
// drop it.
PropertyTable SampleTable() {
  return {{"room_type", NetValue(int32_t{3})},
          {"room_map", NetValue("map_undefined")},
          {"passed_distance", NetValue(12.5f)},
          {"ready", NetValue(true)},
          {"gp_id", NetValue()}};
}

// These values also go through stream records and are compared exactly, so a replacement vector
// must survive the stream's rounding: 1, -2 and 3.5 do, 1.0001 does not. The whole-numbered floats
// would change type if they were encoded as integers, and 255 is the longest text that a one-byte
// length can state.
std::vector<NetValue> EveryValueType() {
  return {NetValue(),
          NetValue(false),
          NetValue(std::numeric_limits<int32_t>::min()),
          NetValue(std::numeric_limits<int32_t>::max()),
          NetValue(-0.25f),
          NetValue(20.0f),
          NetValue(-3.0f),
          NetValue(0.0f),
          NetValue(std::string(255, 'x')),
          NetValue(Vector3{1, -2, 3.5f}),
          NetValue(Quaternion{0.1f, 0.2f, 0.3f, 0.9f}),
          NetValue(PlayerRef{7})};
}

TEST(WireCodecTest, EveryMessageSurvivesARoundTrip) {
  Spawn spawn{"CarTemplate", {1001, 1002}, {1, 2, 3}, {0, 0.7f, 0, 0.7f}, 0, EveryValueType()};
  // The list follows the type tags counted from zero: SetRoomProperties is 5, Destroy 9 and
  // Serialize 11, as in the raw bytes of the bad input cases.
  std::vector<WireMessage> messages = {
      Hello{PROTOCOL_VERSION, 3, "app", "1.0", "bot"},
      JoinRandom{{3, ""}, SampleTable(), 20, 2, SampleTable()},
      CreateRoom{"", {3, ""}, {SampleTable(), {"room_type", "room_map"}, 20, true, false}, {}},
      JoinRoom{"room-1", SampleTable()},
      LeaveRoom{},
      SetRoomProperties{SampleTable()},
      SetPlayerProperties{2, SampleTable()},
      SetRoomFlag{0, false},
      Instantiate{spawn},
      Destroy{1001},
      RemoteCall{5, "Chat", 0, {NetValue("hi"), NetValue(PlayerRef{2})}},
      Serialize{9, {{1001, EveryValueType()}, {5, {}}}},
      Welcome{4},
      Refused{5, "game version"},
      Joined{{"room-1", SampleTable(), {"room_map"}, 20, true, true, 1},
             2,
             {{1, "a", SampleTable()}, {2, "", {}}}},
      OperationFailed{1, 1, "no open room matches"},
      Left{},
      PlayerEntered{{3, "c", SampleTable()}},
      PlayerLeft{1},
      MasterSwitched{2},
      RoomPropertiesChanged{2, SampleTable()},
      RoomFlagsChanged{false, true},
      PlayerPropertiesChanged{2, SampleTable()},
      Instantiated{1, spawn},
      Destroyed{1001},
      RemoteCallRelayed{1, 5, "StartCountDown", {}},
      Serialized{1, 9, {{1001, EveryValueType()}}},
      Notice{8, "not the owner"},
      Redirect{3, "127.0.0.1", 27001, "free-ride-1"},
  };
  ASSERT_EQ(messages.size(), std::variant_size_v<WireMessage>) << "a message type has no case";
  for (const WireMessage& message : messages) {
    SCOPED_TRACE(MessageName(message.index()));
    std::vector<uint8_t> bytes = Encode(message);
    DecodeResult decoded = Decode(bytes);
    // This has to stop the test on failure, because the lines after it dereference the message and
    // a refused input has none.
    ASSERT_EQ(decoded.status, DecodeStatus::OK) << decoded.error;
    EXPECT_EQ(decoded.message->index(), message.index());
    EXPECT_TRUE(*decoded.message == message);
  }
}

TEST(WireCodecTest, WholeNumberedFloatsStayFloats) {
  DecodeResult decoded = Decode(Encode(Serialize{1, {{5, {NetValue(20.0f), NetValue(-0.0f)}}}}));
  ASSERT_EQ(decoded.status, DecodeStatus::OK);
  const auto& values = std::get<Serialize>(*decoded.message).entries[0].values;
  EXPECT_EQ(values[0].Type(), NetValueType::FLOAT);
  EXPECT_EQ(values[1].Type(), NetValueType::FLOAT);
  // -0.0f compares equal to 0.0f, so only the sign bit shows that the sign was kept.
  EXPECT_TRUE(std::signbit(values[1].AsFloat()));
}

TEST(WireCodecTest, PropertyOrderTravels) {
  // The keys are in neither rising nor falling order. A table that sorted them would put "a" first
  // and "z" last and fail both checks on the entries.
  PropertyTable table{{"z", NetValue(1)}, {"a", NetValue(2)}, {"m", NetValue(3)}};
  DecodeResult decoded = Decode(Encode(SetRoomProperties{table}));
  ASSERT_EQ(decoded.status, DecodeStatus::OK);
  const PropertyTable& back = std::get<SetRoomProperties>(*decoded.message).changes;
  ASSERT_EQ(back.Count(), 3);
  EXPECT_EQ(back.Entries()[0].first, "z");
  EXPECT_EQ(back.Entries()[2].first, "m");
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) {
    out.push_back(static_cast<uint8_t>(v));
  }
  return out;
}

struct BadInput {
  const char* name;
  std::vector<uint8_t> bytes;
  DecodeStatus expected;
};

// Takes a copy, so the caller's bytes stay whole. The input must not be empty, since pop_back on
// an empty vector is undefined.
std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes) {
  bytes.pop_back();
  return bytes;
}

// The added byte is a complete MessagePack nil, so the refusal comes from data being left over and
// not from a broken value.
std::vector<uint8_t> WithTrailingByte(std::vector<uint8_t> bytes) {
  bytes.push_back(0xC0);
  return bytes;
}

// A well-formed message with a tag the decoder does not know gets a status of its own; the other
// cases here are malformed.
TEST(WireCodecTest, BadInputIsRefusedNotTrusted) {
  std::vector<uint8_t> destroy = Encode(Destroy{1001});
  std::vector<uint8_t> welcome = Encode(Welcome{1});
  std::vector<BadInput> cases = {
      {"empty", {}, DecodeStatus::MALFORMED},
      {"garbage", Bytes({0xC1, 0xFF, 0x00, 0x13}), DecodeStatus::MALFORMED},
      {"not an array", Bytes({0x05}), DecodeStatus::MALFORMED},
      {"empty array", Bytes({0x90}), DecodeStatus::MALFORMED},
      {"text type tag", Bytes({0x91, 0xA1, 'x'}), DecodeStatus::MALFORMED},
      {"unknown type", Bytes({0x92, 0x7F, 0x01}), DecodeStatus::UNKNOWN_TYPE},
      {"truncated", Truncated(Encode(Hello{})), DecodeStatus::MALFORMED},
      {"trailing bytes", WithTrailingByte(destroy), DecodeStatus::MALFORMED},
      // destroy: [9, viewId]
      {"too few fields", Bytes({0x91, 0x09}), DecodeStatus::MALFORMED},
      {"too many fields", Bytes({0x93, 0x09, 0x01, 0x02}), DecodeStatus::MALFORMED},
      {"text for an int", Bytes({0x92, 0x09, 0xA1, 'x'}), DecodeStatus::MALFORMED},
      {"int past 32 bits", Bytes({0x92, 0x09, 0xCE, 0x80, 0x00, 0x00, 0x00}),
       DecodeStatus::MALFORMED},
      {"float for an int", Bytes({0x92, 0x09, 0xCA, 0x3F, 0x80, 0x00, 0x00}),
       DecodeStatus::MALFORMED},
      // set-room-properties: [5, {key: value}]
      {"duplicate key", Bytes({0x92, 0x05, 0x82, 0xA1, 'k', 0x01, 0xA1, 'k', 0x02}),
       DecodeStatus::MALFORMED},
      {"int key", Bytes({0x92, 0x05, 0x81, 0x01, 0x01}), DecodeStatus::MALFORMED},
      {"NaN value", Bytes({0x92, 0x05, 0x81, 0xA1, 'k', 0xCA, 0x7F, 0xC0, 0x00, 0x00}),
       DecodeStatus::MALFORMED},
      {"double value", Bytes({0x92, 0x05, 0x81, 0xA1, 'k', 0xCB, 0, 0, 0, 0, 0, 0, 0, 0}),
       DecodeStatus::MALFORMED},
      {"binary value", Bytes({0x92, 0x05, 0x81, 0xA1, 'k', 0xC4, 0x01, 0x00}),
       DecodeStatus::MALFORMED},
      {"unknown extension", Bytes({0x92, 0x05, 0x81, 0xA1, 'k', 0xD4, 0x09, 0x00}),
       DecodeStatus::MALFORMED},
      {"short vector", Bytes({0x92, 0x05, 0x81, 0xA1, 'k', 0xD6, 0x01, 0, 0, 0, 0}),
       DecodeStatus::MALFORMED},
      // The stream records' packed forms count only inside a stream record.
      {"packed vector in a table",
       Bytes({0x92, 0x05, 0x81, 0xA1, 'k', 0xD7, 0x04, 0, 0, 0, 0, 0, 0, 0, 0}),
       DecodeStatus::MALFORMED},
      {"packed rotation in a table", Bytes({0x92, 0x05, 0x81, 0xA1, 'k', 0xD6, 0x05, 0, 0, 0, 0}),
       DecodeStatus::MALFORMED},
      // serialize: [11, tick, [[viewId, [values]]]], a packed rotation of the wrong size
      {"short packed rotation", Bytes({0x93, 0x0B, 0x01, 0x91, 0x92, 0x01, 0x91, 0xD5, 0x05, 0, 0}),
       DecodeStatus::MALFORMED},
      // An array that claims four billion elements must fail before anything is allocated.
      {"huge declared array", Bytes({0x92, 0x0B, 0xDD, 0xFF, 0xFF, 0xFF, 0xFF}),
       DecodeStatus::MALFORMED},
      {"huge declared text", Bytes({0x92, 0x09, 0xDB, 0xFF, 0xFF, 0xFF, 0xFF}),
       DecodeStatus::MALFORMED},
      {"deep nesting", Bytes({0x91, 0x91, 0x91, 0x91, 0x91, 0x91, 0x91, 0x91, 0x91, 0x91, 0x00}),
       DecodeStatus::MALFORMED},
  };
  // A good message must decode first, otherwise a decoder that refused everything would pass the
  // loop below.
  ASSERT_EQ(Decode(welcome).status, DecodeStatus::OK);
  for (const BadInput& c : cases) {
    DecodeResult result = Decode(c.bytes);
    EXPECT_EQ(result.status, c.expected) << c.name;
    EXPECT_FALSE(result.message.has_value()) << c.name;
    EXPECT_FALSE(result.error.empty()) << c.name;
  }
}

TEST(WireCodecTest, EveryTruncationOfAMessageIsMalformed) {
  Spawn spawn{"Car", {1001}, {1, 2, 3}, {0, 0, 0, 1}, 0, EveryValueType()};
  std::vector<uint8_t> bytes = Encode(Instantiated{1, spawn});
  // Stops before the full length, which would decode. An array states its element count up front,
  // so a shorter prefix always lacks something, and the spawn's mixed values make the cuts fall
  // inside many kinds of field.
  for (size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_EQ(Decode(bytes.data(), size).status, DecodeStatus::MALFORMED) << size;
  }
}

// A listing read back from the room directory is checked like a packet.
TEST(WireCodecTest, ServerListingsSurviveARoundTripAndTruncationIsRefused) {
  ServerListing listing{"127.0.0.1:27001", "127.0.0.1", 27001, 12, 4000, 1, 1000, {}};
  listing.listed.push_back(
      {"free-ride-1", "app 1.0", 3, {3, ""}, SampleTable(), {"room_map"}, 20, 20, 12, true, true});
  std::vector<uint8_t> bytes = EncodeListing(listing);
  std::string error;
  std::optional<ServerListing> back = DecodeListing(bytes.data(), bytes.size(), error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(*back, listing);
  for (size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_FALSE(DecodeListing(bytes.data(), size, error).has_value()) << size;
  }
  // A valid message is still not a listing, so the two kinds of bytes cannot be mistaken for each
  // other here.
  std::vector<uint8_t> message = Encode(Welcome{4});
  EXPECT_FALSE(DecodeListing(message.data(), message.size(), error).has_value());
}

// The dot product of two unit quaternions is the cosine of half the angle between them: identity
// against a 90 degree turn gives 0.7071, so 2 * 45. fabs is needed because q and -q are the same
// rotation, and min keeps a dot rounded above 1 from making acos return NaN. Small angles are
// coarse, as the float just below 1 already reads as about 0.04 degrees.
float AngleDegrees(const Quaternion& a, const Quaternion& b) {
  float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2 * std::acos(std::min(1.0f, dot)) * 180 / 3.14159265f;
}

// The axis may have any length but zero, since it is divided by its length n. A turn of 90 about y
// has a half angle of 45 degrees and gives {0, 0.7071, 0, 0.7071}. Past 180 degrees w turns
// negative, as with the 271 used below.
Quaternion Turn(float x, float y, float z, float degrees) {
  float n = std::sqrt(x * x + y * y + z * z);
  float half = degrees * 3.14159265f / 360;
  float s = std::sin(half) / n;
  return {x * s, y * s, z * s, std::cos(half)};
}

Quaternion Scaled(const Quaternion& q, float scale) {
  return {q.x * scale, q.y * scale, q.z * scale, q.w * scale};
}

// What a stream record reads back as: its value decoded from the wire.
NetValue ThroughAStream(const NetValue& value) {
  // One entry with one value, which is why both lookups below use at(0). The value has to sit in a
  // stream record, because the packed forms are used nowhere else.
  DecodeResult decoded = Decode(Encode(Serialized{1, 2, {{1001, {value}}}}));
  EXPECT_EQ(decoded.status, DecodeStatus::OK) << decoded.error;
  return std::get<Serialized>(*decoded.message).entries.at(0).values.at(0);
}

TEST(WireCodecTest, StreamVectorsTravelInTwoMillimetreStepsAndWholeBeyondTwoKilometres) {
  for (Vector3 v : {Vector3{0, 0, 0}, Vector3{1.0001f, -0.3f, 1.2f},
                    Vector3{-2047.9f, 0.4f, 2047.9f}, Vector3{123.456f, -78.9f, 0.001f}}) {
    Vector3 back = ThroughAStream(NetValue(v)).AsVector3();
    // Rounding to the nearest 2 mm step is off by at most 1 mm.
    EXPECT_NEAR(back.x, v.x, 0.001f);
    EXPECT_NEAR(back.y, v.y, 0.001f);
    EXPECT_NEAR(back.z, v.z, 0.001f);
    // The prediction must match exactly, not nearly: the delta tests expect a filled record to
    // equal it.
    EXPECT_EQ(NetValue(back), StreamValueAsReceived(NetValue(v))) << "the writer knows it";
    EXPECT_EQ(ThroughAStream(NetValue(back)), NetValue(back)) << "a relay changes nothing";
  }
  // One component out of range is enough to send the whole vector unrounded. The loop above stays
  // just inside, at 2047.9.
  for (Vector3 far : {Vector3{2049, 0, 0}, Vector3{0, -1e9f, 0}}) {
    EXPECT_EQ(ThroughAStream(NetValue(far)), NetValue(far));
  }
  // Elsewhere every value is exact.
  Vector3 exact{1.0001f, -0.3f, 1.2f};
  // The first loop sends this same vector through a stream and allows for rounding; the spawn
  // position must come back equal.
  DecodeResult spawn = Decode(Encode(Instantiate{{"Car", {1001}, exact, {}, 0, {}}}));
  EXPECT_EQ(std::get<Instantiate>(*spawn.message).spawn.position, exact);
}

TEST(WireCodecTest, StreamRotationsTravelWithinATenthOfADegree) {
  for (Quaternion q :
       {Quaternion::Identity(), Turn(0, 1, 0, 90), Turn(0, 1, 0, -179.9f), Turn(1, 2, 3, 33),
        Turn(-1, 0.2f, 0, 271), Quaternion{0.5f, 0.5f, 0.5f, 0.5f}, Quaternion{0, 0, 0, -1}}) {
    Quaternion back = ThroughAStream(NetValue(q)).AsQuaternion();
    // Compared by angle rather than by component, since a rotation that comes back with all its
    // signs flipped is still the same rotation.
    EXPECT_LT(AngleDegrees(back, q), 0.2f);
    EXPECT_EQ(NetValue(back), StreamValueAsReceived(NetValue(q)));
  }
  // No rotation (the zero of an unset field, a scaled one) travels whole.
  for (Quaternion odd : {Quaternion{0, 0, 0, 0}, Quaternion{0, 0, 0, 2}}) {
    // Equality is exact because scaling to unit length would lose these values: {0, 0, 0, 2} would
    // become the identity, and zero has no direction to keep.
    EXPECT_EQ(ThroughAStream(NetValue(odd)), NetValue(odd));
  }
}

TEST(WireCodecTest, ACarRecordTravelsInLittleOverHalfTheBytesOfItsFloats) {
  // Values that do not pack (far out, not unit length) travel whole: the same record unpacked.
  auto record = [](float far, float scale) {
    // With far at 5000 each vector's x passes the 2 km range, and a scale of 2 spoils each
    // rotation's unit length. Both calls thus encode the same count and types of values, and only
    // the form differs.
    std::vector<NetValue> values = {NetValue(Vector3{310.5f + far, 2.1f, -88.25f}),
                                    NetValue(Scaled(Turn(0, 1, 0, 30), scale)),
                                    NetValue(Vector3{12 + far, 0, 3})};
    // Each wheel adds a vector and a rotation, so the record holds 3 + 4 * 2 = 11 values.
    for (int wheel = 0; wheel < 4; ++wheel) {
      values.push_back(NetValue(Vector3{0.8f + far, -0.3f, 1.3f}));
      values.push_back(NetValue(Scaled(Turn(1, 0, 0, wheel * 40.0f), scale)));
    }
    return Encode(Serialized{3, 1200, {{3001, values}}}).size();
  };
  // As floats the values take 6 * 12 + 5 * 16 = 152 bytes, and packed 6 * 8 + 5 * 4 = 68. The type
  // bytes and headers around them lift the ratio above one half, and 0.6 leaves room for that.
  EXPECT_LT(record(0, 1), record(5000, 2) * 0.6) << "11 values, 6 vectors and 5 rotations";
}

}  // namespace
}  // namespace engine::wire
