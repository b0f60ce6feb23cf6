#include "game/persistence/HashedKey.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct HashCase {
  std::string key;
  int32_t hash;
  std::string stored;
};

TEST(HashedKeyTest, KnownKeysHashToTheirFixedValues) {
  const HashCase cases[] = {
      {"abc", 1099313834, "1099313834"},
      {"abcd", -1664220650, "-1664220650"},
      {"", 371857150, "371857150"},
  };
  for (const HashCase& c : cases) {
    EXPECT_EQ(KeyHash(c.key), c.hash) << c.key;
    EXPECT_EQ(HashedKey(c.key), c.stored) << c.key;
  }
}

TEST(HashedKeyTest, HashesUtf16CodeUnitsNotUtf8Bytes) {
  // "é" is one UTF-16 unit (0xE9) but two UTF-8 bytes.
  EXPECT_EQ(KeyHash("\xC3\xA9"), KeyHash(std::u16string(u"\u00E9")));
  EXPECT_NE(KeyHash("\xC3\xA9"), KeyHash(std::u16string(u"\u00C3\u00A9")));
}

TEST(HashedKeyTest, AZeroUnitEndsItsLane) {
  // A zero in the even lane stops the whole walk; in the odd lane it stops the walk too.
  EXPECT_EQ(KeyHash(std::u16string(u"ab\0cd", 5)), KeyHash(std::u16string(u"ab")));
  EXPECT_EQ(KeyHash(std::u16string(u"a\0cd", 4)), KeyHash(std::u16string(u"a")));
}

}  // namespace
}  // namespace game
