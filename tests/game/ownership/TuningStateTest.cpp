/*
 * Checks the text form of a TuningState in both directions. Serialize is compared with a fixed
 * text and read back through Create, which must return an equal state. Create is then given
 * partial, ill-fitting and extreme texts: missing keys keep their defaults, while one value that
 * fits no field turns the whole state into the defaults with a single warning.
 */
#include "game/ownership/TuningState.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace game {
namespace {

// The order of the keys and the form of the numbers both count. Floats appear in their short form,
// 0.2 and not 0.200000003, and a float of zero is written 0.0 where an integer is 0.
constexpr std::string_view DEFAULT_TEXT =
    R"({"ChasisColor":0,"Wheel":0,"WheelColor":0,"EngineTear":0,"SuspensionTear":0,)"
    R"("BrakesTear":0,"NitroTear":0,"ClirrensFront":0.2,"ClirrensRear":0.2,"GlassTint":0.1,)"
    R"("Number":"PLAYER","WheelCamber":0.0,"Spoiler":0,"Hood":0,"Door":0})";

TEST(TuningStateTest, ANewStateWritesEveryKeyInOrderWithItsDefault) {
  EXPECT_EQ(TuningState().Serialize(), DEFAULT_TEXT);
  EXPECT_EQ(TuningState().ToString(), DEFAULT_TEXT);
}

TEST(TuningStateTest, AStateReadsBackExactlyAsItWasWritten) {
  TuningState state;
  state.ChasisColor = 4;
  state.Wheel = 2;
  state.WheelColor = 3;
  state.EngineTear = 2;
  state.SuspensionTear = 1;
  state.BrakesTear = 2;
  state.NitroTear = 1;
  // Values like this and a third need up to nine digits. Written with fewer they could read back
  // as a neighbouring float, and the exact comparison below would fail.
  state.ClirrensFront = 0.1f + 0.2f;  // not exactly 0.3 as a float
  state.ClirrensRear = 1.0f / 3.0f;
  state.GlassTint = 0.7f;
  state.Number = "Ölmühle 7";
  state.WheelCamber = 0.25f;
  state.Spoiler = 1;
  state.Hood = 1;
  state.Door = 1;
  EXPECT_EQ(TuningState::Create(state.Serialize()), state);
  EXPECT_EQ(state.Clone(), state);
}

TEST(TuningStateTest, MissingKeysKeepTheirDefaultsAndUnknownKeysAreIgnored) {
  engine::LogCapture log;
  // The 1 has no decimal point, yet it is a valid value for a float field.
  TuningState state = TuningState::Create(R"({"Wheel":2,"Turbo":true,"ClirrensRear":1})");
  EXPECT_EQ(state.Wheel, 2);
  EXPECT_FLOAT_EQ(state.ClirrensRear, 1.0f);
  EXPECT_FLOAT_EQ(state.ClirrensFront, 0.2f);
  EXPECT_EQ(state.Number, "PLAYER");
  // Neither a missing nor an unknown key is worth a warning, so states with fewer or more keys
  // load quietly.
  EXPECT_TRUE(log.Lines().empty());
}

// Text a peer may send that parses as JSON but fits no field, or does not parse: the whole
// state reads as the defaults, with one line that names what was wrong and quotes none of it.
TEST(TuningStateTest, TextThatFitsNoFieldReadsAsTheDefaultsWithOneLine) {
  struct Case {
    std::string text;
    std::string said;
  };
  // The numbers sit just past what a field can hold. 4294967296 is 2 to the 32nd and would turn
  // into 0 if cut to 32 bits, which looks like a default, so the warning has to be checked too;
  // -2147483649 is one below the smallest int, and 1e39 is above the largest float, about 3.4e38.
  const Case cases[] = {
      {R"({"ChasisColor":1e20})", "ChasisColor"},
      {R"({"Wheel":3.5})", "Wheel"},
      {R"({"EngineTear":4294967296})", "EngineTear"},
      {R"({"Door":-2147483649})", "Door"},
      {R"({"GlassTint":1e39})", "GlassTint"},
      {R"({"ClirrensFront":"0.5"})", "ClirrensFront"},
      {R"({"Number":{"text":"X"}})", "Number"},
      {R"({"Number":7})", "Number"},
      {R"([1,2])", "(top)"},
      {R"({"Wheel":1)", "no JSON"},
      {"", "no JSON"},
      {"{\"Number\":\"\x01\x1b[31m\"}", "no JSON"},
      {R"({"Number":")" + std::string(5000, 'A') + R"("})", "over the 4096"},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    EXPECT_EQ(TuningState::Create(c.text), TuningState()) << c.text.substr(0, 40);
    ASSERT_EQ(log.Lines().size(), 1u) << c.text.substr(0, 40);
    EXPECT_TRUE(log.Contains(engine::LogLevel::WARNING, c.said)) << c.text.substr(0, 40);
    EXPECT_FALSE(log.Contains("\x1b")) << "a control character reached the log";
  }
}

TEST(TuningStateTest, IntegersAndFloatsAtTheEdgesOfTheirRangesRead) {
  // The counterpart of the cases above: the largest and the smallest int are still accepted, and
  // so is 3.4e38, just under the float limit.
  TuningState state = TuningState::Create(
      R"({"ChasisColor":2147483647,"Wheel":-2147483648,"ClirrensFront":0,"GlassTint":3.4e38})");
  EXPECT_EQ(state.ChasisColor, 2147483647);
  EXPECT_EQ(state.Wheel, -2147483648);
  EXPECT_FLOAT_EQ(state.ClirrensFront, 0.0f);
  EXPECT_FLOAT_EQ(state.GlassTint, 3.4e38f);
}

}  // namespace
}  // namespace game
