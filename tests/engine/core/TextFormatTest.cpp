/*
 * Compares formatted text with the exact expected strings, for numbers, text, bools and faulty
 * format strings. Most tests build a table in which the formatting has already run, and a shared
 * helper then compares the rows. The faulty formats are looped over separately, since each needs
 * its own log capture around a single call. Together the tables fix the rules for digit patterns,
 * rounding, brace escapes and what is left in place when an item cannot be read.
 */
#include "engine/core/TextFormat.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Holds the finished text, not the arguments, so rows with different argument types fit in one
// table. The label is printed when a row fails.
struct Case {
  std::string got;
  std::string want;
  const char* what;
};

void ExpectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // A failed row does not end the loop, so one run reports all the wrong rows.
    EXPECT_EQ(c.got, c.want) << c.what;
  }
}

TEST(TextFormatTest, FormatsTheGamesPatterns) {
  // Zeros before the dot set a minimum number of digits and zeros after it the exact number of
  // decimals: 7 through "00" gives 07, while 1234 through "000" stays whole. The minus sign is not
  // counted in the width, so -5 gives -05. 9007199254740993 is 2^53 + 1, which a double cannot
  // hold, so a detour through double would change its last digit.
  ExpectAll({
      {Format("{0}", 42), "42", "int"},
      {Format("{0}", -7), "-7", "negative int"},
      {Format("{0}", int64_t{9007199254740993}), "9007199254740993", "int64 past 2^53"},
      {Format("{0}", std::numeric_limits<int64_t>::min()), "-9223372036854775808", "int64 min"},
      {Format("{0}%", 75), "75%", "percent"},
      {Format("{0}m", 150), "150m", "metres"},
      {Format("{0:0.0}km", 12.34f), "12.3km", "kilometres"},
      {Format("{0:0.00}km", 3.14159), "3.14km", "kilometres, two decimals"},
      {Format("{0} / {1}", 3, 10), "3 / 10", "two arguments"},
      {Format("{0}:{1:00}", 3, 7), "3:07", "minutes and seconds"},
      {Format("{0}:{1:00}:{2:00}", 1, 2, 3), "1:02:03", "hours, minutes, seconds"},
      {Format("{0:00}:{1:00}", 0, 59), "00:59", "padded minutes"},
      {Format(".{0:000}", 45), ".045", "milliseconds"},
      {Format("{0:000}", 7), "007", "three digits"},
      {Format("{0:000}", 1234), "1234", "wider than the pattern"},
      {Format("{0:000000}", 1234), "001234", "score"},
      {Format("{0:00}", -5), "-05", "negative padded"},
      {Format("{0:0.0}", 3), "3.0", "int with decimals"},
      {Format("{1}{0}{1}", "a", "b"), "bab", "reused and reordered indices"},
      {Format("{0:}", 5), "5", "empty pattern"},
      {Format("no items"), "no items", "no placeholders"},
  });
}

TEST(TextFormatTest, RoundsHalfAwayFromZeroAsTheNumberPrints) {
  // Rounding works on the shortest decimal text of the number, not on its binary value. The double
  // 1.005 is stored slightly below 1.005, so rounding the stored value would give 1.00; rounding
  // the printed digits gives 1.01. The sign is settled after rounding: -0.5 through "00" keeps it
  // as -01, but -0.04 through "0.0" becomes 0.0.
  ExpectAll({
      {Format("{0:0.0}", 2.45f), "2.5", "float half up"},
      {Format("{0:0.0}", -2.45f), "-2.5", "negative half away from zero"},
      {Format("{0:0.0}", 2.44f), "2.4", "below half"},
      {Format("{0:0.0}", 0.05f), "0.1", "half at the first decimal"},
      {Format("{0:0.0}", -0.05f), "-0.1", "negative half at the first decimal"},
      {Format("{0:0.0}", -0.04f), "0.0", "rounds to zero: no minus sign"},
      {Format("{0:0.0}", 9.95f), "10.0", "carry into a new digit"},
      {Format("{0:0.0}", 99.96), "100.0", "carry through nines"},
      {Format("{0:0.00}", 1.005), "1.01", "double printed as 1.005 rounds up"},
      {Format("{0:0.00}", 2.675), "2.68", "double printed as 2.675 rounds up"},
      {Format("{0:00}", 0.5), "01", "integer pattern on a half"},
      {Format("{0:00}", -0.5), "-01", "integer pattern on a negative half"},
      {Format("{0:00}", 0.49), "00", "integer pattern below half"},
      {Format("{0:0.0}", 1e-7), "0.0", "far below the last decimal"},
      {Format("{0:.00}", 0.5), ".50", "no integer zeros"},
      {Format("{0:0.000}", 1.0f), "1.000", "whole float with decimals"},
  });
}

// Every hundredth from -20 to 20 through "0.0", against integer arithmetic.
TEST(TextFormatTest, OneDecimalMatchesIntegerRoundingOverARange) {
  for (int hundredths = -2000; hundredths <= 2000; ++hundredths) {
    int magnitude = std::abs(hundredths);
    // Working on the magnitude makes halves round away from zero on both sides: 245 becomes 250 /
    // 10 = 25, hence "2.5".
    int tenths = (magnitude + 5) / 10;
    // From -4 to -1 the tenths are 0 and the sign is dropped; -5 gives 1 tenth and so "-0.1".
    std::string want = (hundredths < 0 && tenths != 0 ? "-" : "") + std::to_string(tenths / 10) +
                       "." + std::to_string(tenths % 10);
    EXPECT_EQ(Format("{0:0.0}", hundredths / 100.0), want) << hundredths;
  }
}

TEST(TextFormatTest, PlainFloatsPrintShortestWithADot) {
  // Without a pattern a number prints the fewest digits that read back as the same value of its
  // own type. That is why 0.1f gives 0.1 but 0.10000000149011612 once widened to double. Exponents
  // are written out in full, negative zero loses its sign, and infinities and NaN print as words
  // even when a pattern is given.
  ExpectAll({
      {Format("{0}", 3.0f), "3", "whole float"},
      {Format("{0}", 0.1f), "0.1", "float shortest"},
      {Format("{0}", -2.5f), "-2.5", "negative float"},
      {Format("{0}", 0.1 + 0.2), "0.30000000000000004", "double shortest"},
      {Format("{0}", 1e20f), "100000000000000000000", "large float in fixed notation"},
      {Format("{0}", 1.5e-5f), "0.000015", "small float in fixed notation"},
      {Format("{0}", 16777217.0), "16777217", "whole double"},
      {Format("{0}", -0.0f), "0", "negative zero"},
      {Format("{0}", std::nanf("")), "NaN", "not a number"},
      {Format("{0}", std::numeric_limits<double>::infinity()), "Infinity", "infinity"},
      {Format("{0:0.0}", -std::numeric_limits<float>::infinity()), "-Infinity", "with a pattern"},
      {ToInvariantString(0.1f), "0.1", "float"},
      {ToInvariantString(double{0.1f}), "0.10000000149011612", "float widened to double"},
      {ToInvariantString(-3), "-3", "int"},
      {ToInvariantString(12.5), "12.5", "double"},
  });
}

TEST(TextFormatTest, FormatsTextAndBools) {
  std::string owned = "owned";
  std::string_view view = "view";
  // A null character pointer formats as empty text; the cast gives nullptr the type that selects
  // text handling.
  ExpectAll({
      {Format("{0}-{1}-{2}-{3}", "literal", owned, view, 'c'), "literal-owned-view-c", "texts"},
      {Format("{0} {1}", true, false), "True False", "bools"},
      {Format("{0:00}", "ab"), "ab", "text ignores a numeric pattern"},
      {Format("{0}", static_cast<const char*>(nullptr)), "", "null text"},
  });
}

TEST(TextFormatTest, DoubledBracesAreLiteral) {
  // Pairs are taken from the left: in "{{{0}}}" the first two braces become one, {0} becomes 5,
  // and the last two close up again.
  ExpectAll({
      {Format("{{0}}", 5), "{0}", "escaped item"},
      {Format("{{{0}}}", 5), "{5}", "item inside escaped braces"},
      {Format("}}{{"), "}{", "escapes alone"},
  });
}

TEST(TextFormatTest, MalformedItemsStayAsWrittenAndLogOneLine) {
  struct Bad {
    std::string format;
    std::string want;
  };
  // Two arguments are passed, so index 2 is the first one out of range, and the twenty-digit index
  // exceeds even 64 bits. The last row shows that good items are still filled in beside bad ones,
  // and that two bad items in one call share a single warning.
  const Bad cases[] = {
      {"{2}", "{2}"},
      {"{0", "{0"},
      {"a{0:0.0", "a{0:0.0"},
      {"a}b", "a}b"},
      {"{x}", "{x}"},
      {"{-1}", "{-1}"},
      {"{}", "{}"},
      {"{ 0}", "{ 0}"},
      {"{0,5}", "{0,5}"},
      {"{0:#.#}", "{0:#.#}"},
      {"{0:0.0.0}", "{0:0.0.0}"},
      {"{0:.}", "{0:.}"},
      {"{0:F2}", "{0:F2}"},
      {"{99999999999999999999}", "{99999999999999999999}"},
      {"{0} {5} {1} {6}", "a {5} b {6}"},
  };
  for (const Bad& c : cases) {
    // Created anew in each pass, so the line count below belongs to this one call.
    LogCapture log;
    EXPECT_EQ(Format(c.format, "a", "b"), c.want) << c.format;
    // Has to stop the test on failure, because the next lines read element 0.
    ASSERT_EQ(log.Lines().size(), 1u) << c.format;
    EXPECT_EQ(log.Lines()[0].level, LogLevel::WARNING);
    EXPECT_NE(log.Lines()[0].text.find(c.format), std::string::npos) << log.Lines()[0].text;
  }
}

TEST(TextFormatTest, WellFormedTextLogsNothing) {
  // Must exist before the call to catch its output. The format includes escaped braces, which must
  // not count as malformed.
  LogCapture log;
  Format("{0}:{1:00} {{ok}}", 1, 2);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace engine
