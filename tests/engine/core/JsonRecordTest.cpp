/*
 * Checks that records declared with CITYDRIVE_JSON_RECORD survive the trip to JSON text and back.
 * ToJson writes the listed fields and FromJson reads them into an existing object, so that
 * object's current values matter: absent keys leave them alone and a failed read changes nothing.
 * Much of the work goes into floats, which must be written with their shortest digits and still
 * read back bit for bit. Failures are reported either to the log or to a string the caller passes.
 */
#include "engine/core/JsonRecord.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

// The values have a gap, so writing DRIVE as 3 shows that the number itself is stored and not a
// position in the list.
enum class Gear { PARK = 0, REVERSE = 1, DRIVE = 3 };

struct Wheel {
  // Defaults that differ from zero make a field left at its default distinguishable from one that
  // was merely zeroed.
  float radius = 0.35f;
  float grip = 1.0f;
  bool driven = false;
};
CITYDRIVE_JSON_RECORD(Wheel, radius, grip, driven)

struct Tuning {
  std::string name = "stock";
  int level = 1;
  float maxSpeedKmh = 180.0f;
  Gear gear = Gear::PARK;
  std::vector<Wheel> wheels;
  std::vector<float> ratios;
  Wheel spare;
  double mileage = 0.0;
  int64_t savedTicks = 0;
};
// The order of the names here sets the order of keys in the written text.
CITYDRIVE_JSON_RECORD(Tuning, name, level, maxSpeedKmh, gear, wheels, ratios, spare, mileage,
                      savedTicks)

struct Single {
  float value = 0.0f;
};
CITYDRIVE_JSON_RECORD(Single, value)

Tuning Sample() {
  Tuning tuning;
  tuning.name = "street";
  tuning.level = -4;
  tuning.gear = Gear::DRIVE;
  // The second wheel is left at its defaults, which are still written out in full.
  tuning.wheels = {{0.4f, 0.9f, true}, {}};
  tuning.ratios = {0.1f, 3.5f};
  tuning.spare.grip = 0.5f;
  tuning.mileage = 12.5;
  tuning.savedTicks = 638000000000000000;
  return tuning;
}

TEST(JsonRecordTest, WritesCompactTextInDeclaredOrder) {
  EXPECT_EQ(ToJson(Sample()), R"({"name":"street","level":-4,"maxSpeedKmh":180.0,"gear":3,)"
                              R"("wheels":[{"radius":0.4,"grip":0.9,"driven":true},)"
                              R"({"radius":0.35,"grip":1.0,"driven":false}],"ratios":[0.1,3.5],)"
                              R"("spare":{"radius":0.35,"grip":0.5,"driven":false},"mileage":12.5,)"
                              R"("savedTicks":638000000000000000})");
}

TEST(JsonRecordTest, RoundTripsANestedRecord) {
  Tuning read;
  ASSERT_TRUE(FromJson(ToJson(Sample()), read));
  // Comparing the written text covers every listed field without needing an equality operator on
  // the records.
  EXPECT_EQ(ToJson(read), ToJson(Sample()));
  EXPECT_EQ(read.gear, Gear::DRIVE);
  ASSERT_EQ(read.wheels.size(), 2u);
  EXPECT_TRUE(read.wheels[0].driven);
  EXPECT_EQ(read.spare.grip, 0.5f);
  EXPECT_EQ(read.savedTicks, 638000000000000000);
}

uint32_t Bits(float value) {
  // Plain comparison would treat -0.0f and 0.0f as equal and hide a lost sign.
  return std::bit_cast<uint32_t>(value);
}

float ReadBack(float value) {
  // Starts from an unrelated value, so a read that reports success without storing anything is
  // noticed.
  Single read{12345.0f};
  EXPECT_TRUE(FromJson(ToJson(Single{value}), read)) << ToJson(Single{value});
  return read.value;
}

TEST(JsonRecordTest, FloatsReadBackBitExactly) {
  const float awkward[] = {
      0.1f,
      1.0f / 3.0f,
      0.3f,
      2.7182817f,
      123456.79f,
      16777216.0f,
      1e10f,
      -0.0f,
      std::numeric_limits<float>::min(),
      std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::lowest(),
      std::numeric_limits<float>::epsilon(),
      1.0f + std::numeric_limits<float>::epsilon(),
      // Its shortest digits parse to a double that narrows to the neighbouring float.
      7.038531e-26f,
      -7.038531e-26f,
  };
  for (float value : awkward) {
    EXPECT_EQ(Bits(ReadBack(value)), Bits(value)) << ToJson(Single{value});
  }
}

TEST(JsonRecordTest, FloatsAreWrittenShortest) {
  // A whole number keeps ".0", so 1.0f is written as 1.0 and not 1.
  EXPECT_EQ(ToJson(Single{0.1f}), R"({"value":0.1})");
  EXPECT_EQ(ToJson(Single{1.0f}), R"({"value":1.0})");
  EXPECT_EQ(ToJson(Single{-2.5e-8f}), R"({"value":-2.5e-08})");
  EXPECT_EQ(ToJson(Single{3.4028235e38f}), R"({"value":3.4028235e+38})");
  // A value that nlohmann's own printer would spell with seventeen digits.
  EXPECT_EQ(ToJson(Single{2.672e-42f}), R"({"value":2.672e-42})");
}

// The float's own shortest spelling, as JSON writes it.
std::string ShortestText(float value) {
  char buffer[64];
  // to_chars without a format or precision gives the fewest digits that read back to the same
  // float.
  std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
  // Digits alone would look like an integer: 16777216 becomes 16777216.0, while text with a point
  // or an exponent stays as it is.
  return text.find_first_of(".e") == std::string::npos ? text + ".0" : text;
}

// A sweep of bit patterns: every finite float survives, spelled as its own shortest form.
TEST(JsonRecordTest, RandomFloatsReadBackBitExactlyFromTheirShortestText) {
  // A fixed seed makes the sweep repeatable, so a failing value turns up again on the next run.
  RandomGenerator random(2024);
  for (int i = 0; i < 20000; ++i) {
    float value = std::bit_cast<float>(random.NextBits());
    // Random bits include infinities and NaNs, which JSON numbers cannot express.
    if (!std::isfinite(value)) {
      continue;
    }
    ASSERT_EQ(Bits(ReadBack(value)), Bits(value)) << ToJson(Single{value});
    ASSERT_EQ(ToJson(Single{value}), R"({"value":)" + ShortestText(value) + "}");
  }
}

TEST(JsonRecordTest, MissingKeysKeepTheCurrentValues) {
  Tuning read;
  ASSERT_TRUE(FromJson(R"({})", read));
  EXPECT_EQ(ToJson(read), ToJson(Tuning{}));

  Tuning partial = Sample();
  // Nested records merge as well: setting driven leaves the 0.5 grip that Sample gave the spare.
  ASSERT_TRUE(FromJson(R"({"level":5,"spare":{"driven":true}})", partial));
  Tuning want = Sample();
  want.level = 5;
  want.spare.driven = true;
  EXPECT_EQ(ToJson(partial), ToJson(want));
}

TEST(JsonRecordTest, ArrayElementsStartFromTheirDefaults) {
  Tuning read = Sample();
  // Arrays are replaced, not merged. Sample had two wheels, the first with radius 0.4; the result
  // has one wheel, with the default radius 0.35.
  ASSERT_TRUE(FromJson(R"({"wheels":[{"grip":2}]})", read));
  ASSERT_EQ(read.wheels.size(), 1u);
  EXPECT_EQ(read.wheels[0].radius, 0.35f);
  EXPECT_EQ(read.wheels[0].grip, 2.0f);
  EXPECT_FALSE(read.wheels[0].driven);
}

TEST(JsonRecordTest, IgnoresExtraKeys) {
  Tuning read;
  // Unknown keys are skipped at the top level and inside array elements, whatever the type of
  // their value.
  ASSERT_TRUE(FromJson(R"({"turbo":true,"level":2,"wheels":[{"radius":0.5,"x":[1,{}]}]})", read));
  EXPECT_EQ(read.level, 2);
  ASSERT_EQ(read.wheels.size(), 1u);
  EXPECT_EQ(read.wheels[0].radius, 0.5f);
}

TEST(JsonRecordTest, FloatsAcceptIntegerAndDecimalSpellings) {
  // The sixth text is the largest unsigned 64-bit integer. The last is slightly above the largest
  // float but still rounds to it, while 1e39 in the next test is out of range.
  const std::pair<std::string_view, float> cases[] = {
      {R"({"value":0})", 0.0f},
      {R"({"value":0.0})", 0.0f},
      {R"({"value":200})", 200.0f},
      {R"({"value":2.5e2})", 250.0f},
      {R"({"value":-3})", -3.0f},
      {R"({"value":18446744073709551615})", 18446744073709551615.0f},
      {R"({"value":3.40282356e38})", std::numeric_limits<float>::max()},
  };
  for (const auto& [text, want] : cases) {
    Single read;
    ASSERT_TRUE(FromJson(text, read)) << text;
    EXPECT_EQ(read.value, want) << text;
  }
}

TEST(JsonRecordTest, RejectsMalformedOrMistypedTextAsAWhole) {
  // Covers broken syntax, roots that are not objects, wrong types and numbers out of range:
  // 3000000000 exceeds the int limit of 2147483647. One late entry has a valid level before a bad
  // wheel, so it would expose a partial write.
  const std::string_view bad[] = {
      "",
      "{",
      R"({"level":})",
      R"({"level":1,})",
      R"({} x)",
      R"(/*note*/{})",
      "[1,2]",
      "null",
      "7",
      R"({"level":"5"})",
      R"({"level":1.5})",
      R"({"level":3000000000})",
      R"({"level":1e99})",
      R"({"savedTicks":18446744073709551615})",
      R"({"maxSpeedKmh":"fast"})",
      R"({"maxSpeedKmh":null})",
      R"({"maxSpeedKmh":1e39})",
      R"({"maxSpeedKmh":true})",
      R"({"gear":true})",
      R"({"gear":2.0})",
      R"({"name":5})",
      R"({"wheels":{}})",
      R"({"ratios":[1,"2"]})",
      R"({"spare":[]})",
      R"({"level":2,"wheels":[{"radius":1},{"driven":1}]})",
      "{\"name\":\"\xFF\"}",
  };
  for (std::string_view text : bad) {
    LogCapture log;
    Tuning out = Sample();
    // Differs from the levels in the texts above, so an overwritten field shows in the comparison.
    out.level = 77;
    const std::string before = ToJson(out);
    EXPECT_FALSE(FromJson(text, out)) << text;
    EXPECT_EQ(ToJson(out), before) << text;
    EXPECT_EQ(log.Lines().size(), 1u) << text;
  }
}

TEST(JsonRecordTest, ReportsWhereAReadFailed) {
  LogCapture log;
  Tuning out;
  std::string problem;
  // The first wheel is valid, so the reported path has to carry the index of the element that
  // failed.
  EXPECT_FALSE(FromJson(R"({"wheels":[{},{"driven":1}]})", out, &problem));
  EXPECT_NE(problem.find("wheels[1].driven"), std::string::npos) << problem;
  EXPECT_FALSE(FromJson(R"({"level":)", out, &problem));
  EXPECT_NE(problem.find("malformed"), std::string::npos) << problem;
  EXPECT_TRUE(log.Lines().empty()) << "a caller that takes the problem logs it itself";
}

TEST(JsonRecordTest, ReadsFromAParsedValue) {
  // Pairs that begin with a string become an object, while {1.5, 2} becomes an array. The integer
  // 2 is accepted as a float element.
  nlohmann::ordered_json value = {{"level", 9}, {"ratios", {1.5, 2}}};
  Tuning read;
  ASSERT_TRUE(FromJsonValue(value, read));
  EXPECT_EQ(read.level, 9);
  EXPECT_EQ(read.ratios, (std::vector<float>{1.5f, 2.0f}));
  EXPECT_EQ(ToJsonValue(read)["level"], 9);
}

TEST(JsonRecordTest, NonFiniteFloatsAreWrittenAsNullAndDoNotReadBack) {
  std::string text = ToJson(Single{std::numeric_limits<float>::quiet_NaN()});
  EXPECT_EQ(text, R"({"value":null})");
  LogCapture log;
  Single read{4.0f};
  // A float field does not accept null, so the read fails and the 4 stays.
  EXPECT_FALSE(FromJson(text, read));
  EXPECT_EQ(read.value, 4.0f);
}

TEST(JsonRecordTest, InvalidUtf8IsReplacedOnWrite) {
  Tuning tuning;
  tuning.name = "bad\xFFname";
  Tuning read;
  ASSERT_TRUE(FromJson(ToJson(tuning), read));
  // The lone 0xFF byte becomes U+FFFD, encoded as EF BF BD. Replacing it on write keeps the text
  // readable, since FromJson rejects invalid UTF-8.
  EXPECT_EQ(read.name, "bad\xEF\xBF\xBDname");
}

}  // namespace
}  // namespace engine
