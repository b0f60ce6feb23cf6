/*
 * Checks the command line parser in two ways. A table of clock texts goes through ParseClock one
 * by one, each row naming the hours expected or that the text is refused. Whole argument lists
 * then go through ParseOptions, which must carry good values into the options, or return nothing
 * and set a nonzero exit code.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace app {
namespace {

struct Clock {
  std::string_view text;
  // Hours as a fraction of the day, so 22:30 is 22.5; nullopt marks a text that must be refused.
  std::optional<float> hours;
};

class ClockTest : public ::testing::TestWithParam<Clock> {};

TEST_P(ClockTest, ReadsHoursAndMinutesAndRefusesTheRest) {
  std::optional<float> read = ParseClock(GetParam().text);
  // Stops here on a mismatch, so that below both optionals are known to hold a value.
  ASSERT_EQ(read.has_value(), GetParam().hours.has_value()) << GetParam().text;
  if (read) {
    EXPECT_FLOAT_EQ(*read, *GetParam().hours);
  }
}

INSTANTIATE_TEST_SUITE_P(Options, ClockTest,
                         ::testing::Values(Clock{"22:30", 22.5f}, Clock{"00:00", 0.0f},
                                           Clock{"7:15", 7.25f}, Clock{"23:59", 23 + 59 / 60.0f},
                                           Clock{"24:00", std::nullopt},
                                           Clock{"12:60", std::nullopt},
                                           Clock{"12:5", std::nullopt}, Clock{"", std::nullopt},
                                           Clock{":30", std::nullopt}, Clock{"-1:30", std::nullopt},
                                           Clock{"12:3x", std::nullopt},
                                           Clock{"123:00", std::nullopt}),
                         [](const auto& info) {
                           // GoogleTest wants unique names of letters, digits and underscores. The
                           // index keeps them apart, and even the empty text gets one: "-1:30" at
                           // index 9 becomes "Case9__1_30".
                           std::string name = "Case" + std::to_string(info.index) + "_";
                           for (char c : info.param.text) {
                             name += std::isdigit(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

TEST(OptionsTest, QualityAndTimeOfDayReachTheOptionsAndBadOnesStop) {
  const char* good[] = {"citydrive", "--quality", "low", "--time-of-day", "06:45"};
  int exitCode = 0;
  std::optional<Options> options = ParseOptions(5, const_cast<char**>(good), exitCode);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->quality, "low");
  ASSERT_TRUE(options->timeOfDay);
  EXPECT_FLOAT_EQ(*options->timeOfDay, 6.75f);

  for (const char* flag : {"--quality", "--time-of-day"}) {
    const char* bad[] = {"citydrive", flag, "tomorrow"};
    EXPECT_FALSE(ParseOptions(3, const_cast<char**>(bad), exitCode)) << flag;
    EXPECT_NE(exitCode, 0) << flag;
  }
}

}  // namespace
}  // namespace app
