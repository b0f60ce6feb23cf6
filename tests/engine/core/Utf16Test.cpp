#include "engine/core/Utf16.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf16Test, ConvertsWellFormedText) {
  EXPECT_EQ(ToUtf16("hello"), u"hello");
  EXPECT_EQ(ToUtf16("h\xC3\xA9llo"), u"h\u00E9llo");
  EXPECT_EQ(ToUtf16("\xE6\x97\xA5\xE6\x9C\xAC").size(), 2u);
  // Outside the basic plane: two code units.
  EXPECT_EQ(ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{char16_t{0xD83D}, char16_t{0xDE00}}));
  EXPECT_EQ(ToUtf16("\xF4\x8F\xBF\xBF"), (std::u16string{char16_t{0xDBFF}, char16_t{0xDFFF}}));
  EXPECT_EQ(ToUtf16(std::string_view("a\0b", 3)), std::u16string(u"a\0b", 3));
}

TEST(Utf16Test, RoundTripsThroughUtf8) {
  const std::string_view texts[] = {
      "", "plain", "\xC3\xBC\xC3\x9F", "\xE2\x82\xAC 5", "\xF0\x9F\x9A\x97 car", "\xEF\xBF\xBD"};
  for (std::string_view text : texts) {
    EXPECT_EQ(ToUtf8(ToUtf16(text)), text);
  }
}

// Each maximal ill-formed subpart becomes one U+FFFD.
TEST(Utf16Test, ReplacesIllFormedUtf8) {
  const char16_t R = 0xFFFD;
  struct Case {
    std::string_view utf8;
    std::u16string want;
  };
  const Case cases[] = {
      {"\x80", {R}},         // lone continuation byte
      {"\xFF", {R}},         // never a lead byte
      {"a\xC3", {u'a', R}},  // truncated at the end
      {"\xE2\x82"
       "A",
       {R, u'A'}},                            // truncated three-byte form
      {"\xF0\x9F\x98x", {R, u'x'}},           // truncated four-byte form
      {"\xC0\xAF", {R, R}},                   // overlong slash
      {"\xE0\x80\xAF", {R, R, R}},            // overlong three-byte form
      {"\xED\xA0\x80", {R, R, R}},            // encoded surrogate
      {"\xF4\x90\x80\x80", {R, R, R, R}},     // past U+10FFFF
      {"\xF5\x80", {R, R}},                   // lead byte past the range
      {"\xC3\xA9\xC3", {char16_t{0xE9}, R}},  // good then truncated
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf16(c.utf8), c.want) << testing::PrintToString(std::string(c.utf8));
  }
}

TEST(Utf16Test, ReplacesUnpairedSurrogates) {
  const std::string REPLACEMENT = "\xEF\xBF\xBD";
  EXPECT_EQ(ToUtf8(std::u16string{char16_t{0xD800}}), REPLACEMENT);
  EXPECT_EQ(ToUtf8(std::u16string{char16_t{0xDC00}, u'a'}), REPLACEMENT + "a");
  EXPECT_EQ(ToUtf8(std::u16string{char16_t{0xDE00}, char16_t{0xD83D}}), REPLACEMENT + REPLACEMENT);
  EXPECT_EQ(ToUtf8(std::u16string{char16_t{0xD83D}, char16_t{0xDE00}}), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace engine
