/*
 * Checks how longs, bools, vectors, colours and arrays become plain ints and strings in the
 * current preference store and how they are read back. The fixture installs a new memory store for
 * each test, so a test can write through ExtendedPrefs and look at the raw entry, or plant a raw
 * entry and read it through ExtendedPrefs. An array entry starts with a byte for its element kind,
 * and the exact bytes are pinned because saved entries must stay readable. Damaged entries read as
 * empty with a log line, and refused writes leave the old entry. The last test uses a database
 * file, closing and reopening it.
 */
#include "game/persistence/ExtendedPrefs.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/testing/RecordingStore.h"

namespace game {
namespace {

using engine::testing::RecordingStore;

class ExtendedPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Many tests provoke errors on purpose, so console output is off while they run; the log
    // member still captures the lines for checking.
    engine::Log::SetConsoleEnabled(false);
    engine::Prefs::SetCurrent(store);
  }
  void TearDown() override {
    // The current store is process-wide, so it is detached here to keep one test's entries out of
    // the next.
    engine::Prefs::SetCurrent(nullptr);
    engine::Log::SetConsoleEnabled(true);
  }
  // Lets a test spell out the expected block byte by byte and compare it with the stored Base64
  // text.
  static std::string Text(const std::vector<uint8_t>& bytes) { return engine::Base64Encode(bytes); }
  // Reads the raw entry past ExtendedPrefs, so an error made alike in writing and reading cannot
  // hide.
  std::string Stored(const std::string& key) const { return store->GetString(key); }

  std::shared_ptr<engine::MemoryPreferenceStore> store =
      std::make_shared<engine::MemoryPreferenceStore>();
  engine::LogCapture log;
};

struct LongCase {
  int64_t value;
  // Both halves are signed ints holding the raw 32 bits, so a half with its top bit set appears as
  // a negative number.
  int low;
  int high;
};

// The value 1 << 31 is the telling one: its low half is stored as INT32_MIN and its high half as
// 0. When joining, the low half must be taken as unsigned, or its sign would spread into the high
// half and the value would read back negative.
TEST_F(ExtendedPrefsTest, LongsSplitIntoLowAndHighInts) {
  const LongCase cases[] = {
      {-1, -1, -1},
      {int64_t{1} << 32, 0, 1},
      {int64_t{1} << 31, INT32_MIN, 0},
      {0, 0, 0},
      {INT64_MIN, 0, INT32_MIN},
      {638'000'000'000'000'000, static_cast<int>(638'000'000'000'000'000 & 0xFFFFFFFF),
       static_cast<int>(638'000'000'000'000'000 >> 32)},
  };
  for (const LongCase& c : cases) {
    ASSERT_TRUE(ExtendedPrefs::SetLong("k", c.value));
    EXPECT_EQ(store->GetInt("k_lowBits"), c.low) << c.value;
    EXPECT_EQ(store->GetInt("k_highBits"), c.high) << c.value;
    EXPECT_EQ(ExtendedPrefs::GetLong("k"), c.value);
    // No case has 7 as a half, so an output that SplitLong failed to set would show.
    int low = 7;
    int high = 7;
    ExtendedPrefs::SplitLong(c.value, low, high);
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
  }
}

// Each half falls back on its own. With just the low half stored as 5 and a default of high 3, low
// 9, the result is high 3, low 5.
TEST_F(ExtendedPrefsTest, MissingLongHalvesComeFromTheDefault) {
  EXPECT_EQ(ExtendedPrefs::GetLong("k", -1), -1);
  EXPECT_EQ(ExtendedPrefs::GetLong("k"), 0);
  store->SetInt("k_lowBits", 5);
  EXPECT_EQ(ExtendedPrefs::GetLong("k", (int64_t{3} << 32) | 9), (int64_t{3} << 32) | 5);
  EXPECT_EQ(ExtendedPrefs::GetLong("k"), 5);
}

// Both halves go to the store as one transaction of two writes. The old value has halves 1 and 2
// and the refused one has -1 in both, so a write that got halfway would read back as neither.
TEST_F(ExtendedPrefsTest, ALongIsOneTransactionSoARefusalLeavesItWhole) {
  auto recording = std::make_shared<RecordingStore>();
  engine::Prefs::SetCurrent(recording);
  ASSERT_TRUE(ExtendedPrefs::SetLong("car_bought", 0x1'0000'0002));
  EXPECT_EQ(recording->transactions, std::vector<size_t>{2});

  recording->refuseFrom = 1;
  EXPECT_FALSE(ExtendedPrefs::SetLong("car_bought", -1));
  EXPECT_EQ(ExtendedPrefs::GetLong("car_bought"), 0x1'0000'0002);
}

TEST_F(ExtendedPrefsTest, BoolsAreIntsOneAndZero) {
  EXPECT_FALSE(ExtendedPrefs::GetBool("b"));
  EXPECT_TRUE(ExtendedPrefs::GetBool("b", true));
  ASSERT_TRUE(ExtendedPrefs::SetBool("b", true));
  EXPECT_EQ(store->GetInt("b"), 1);
  ASSERT_TRUE(ExtendedPrefs::SetBool("b", false));
  EXPECT_EQ(store->GetInt("b", 7), 0);
  EXPECT_FALSE(ExtendedPrefs::GetBool("b", true));
  // A stored 2 reads as false: it is neither taken as true for being non-zero nor replaced by the
  // default, since the key exists.
  store->SetInt("b", 2);
  EXPECT_FALSE(ExtendedPrefs::GetBool("b", true));
  store->SetRefuseWrites(true);
  EXPECT_FALSE(ExtendedPrefs::SetBool("b", true));
  EXPECT_EQ(store->GetInt("b"), 2);
}

TEST_F(ExtendedPrefsTest, BlocksHaveTheirExactByteLayout) {
  ASSERT_TRUE(ExtendedPrefs::SetIntArray("empty", {}));
  // This is the single byte 1, the int kind: an empty array still stores its kind and so differs
  // from an absent key.
  EXPECT_EQ(Stored("empty"), "AQ==");

  ASSERT_TRUE(ExtendedPrefs::SetIntArray("ints", {1, -2}));
  // Kind 1, then each int as four little-endian bytes, so -2 (0xFFFFFFFE) becomes FE FF FF FF.
  EXPECT_EQ(Stored("ints"), Text({1, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));

  ASSERT_TRUE(ExtendedPrefs::SetFloatArray("floats", {1.0f, -2.5f}));
  // Kind 0, then raw IEEE floats, low byte first: 1.0 is 0x3F800000 and -2.5 is 0xC0200000.
  EXPECT_EQ(Stored("floats"), Text({0, 0, 0, 0x80, 0x3F, 0, 0, 0x20, 0xC0}));

  // A single vector or quaternion is stored as a plain float block of kind 0, while arrays of
  // vectors and colours have kinds of their own, such as 4 and 7 below.
  ASSERT_TRUE(ExtendedPrefs::SetVector3("v3", {1, 2, 3}));
  EXPECT_EQ(Stored("v3"), Text({0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40}));

  ASSERT_TRUE(ExtendedPrefs::SetVector2Array("v2s", {{1, 2}}));
  EXPECT_EQ(Stored("v2s"), Text({4, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40}));

  ASSERT_TRUE(ExtendedPrefs::SetColorArray("colors", {{0, 0, 0, 1}}));
  EXPECT_EQ(Stored("colors"), Text({7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F}));

  ASSERT_TRUE(ExtendedPrefs::SetQuaternion("q", {0, 0, 0, 1}));
  EXPECT_EQ(Stored("q"), Text({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F}));
}

TEST_F(ExtendedPrefsTest, BoolArraysPackBitsAfterACount) {
  ASSERT_TRUE(ExtendedPrefs::SetBoolArray("none", {}));
  // One kind byte and a four-byte count, with no bit bytes after them.
  EXPECT_EQ(engine::Base64Decode(Stored("none"))->size(), 5u);

  std::vector<bool> nine = {true, false, true, true, false, false, false, false, true};
  ASSERT_TRUE(ExtendedPrefs::SetBoolArray("nine", nine));
  // The count is needed because the bits fill whole bytes. Bits go in from the lowest: entries 0,
  // 2 and 3 give 1 + 4 + 8 = 0b1101, and the ninth entry opens a second byte.
  EXPECT_EQ(Stored("nine"), Text({2, 9, 0, 0, 0, 0b00001101, 0b00000001}));
  EXPECT_EQ(ExtendedPrefs::GetBoolArray("nine"), nine);
  EXPECT_TRUE(ExtendedPrefs::GetBoolArray("none").empty());
}

TEST_F(ExtendedPrefsTest, StringArraysKeepAHeaderOfUtf16LengthsThenTheText) {
  ASSERT_TRUE(ExtendedPrefs::SetStringArray("s", {"a", "bc"}));
  // The header AwEC decodes to 3, 1, 2: the string kind, then one length byte for each entry. The
  // text follows the separator with all entries run together, so the lengths alone tell where to
  // cut.
  EXPECT_EQ(Stored("s"), "AwEC|abc");

  // "é" is one UTF-16 unit, the emoji two (a surrogate pair), "|" is plain text after the header.
  std::vector<std::string> awkward = {"\xC3\xA9", "", "\xF0\x9F\x98\x80", "a|b", ""};
  ASSERT_TRUE(ExtendedPrefs::SetStringArray("awkward", awkward));
  // Six header bytes make eight Base64 characters, so the separator is the ninth. Base64 has no
  // "|", hence the first one ends the header even when an entry contains another.
  EXPECT_EQ(Stored("awkward").substr(0, 9), Text({3, 1, 0, 2, 3, 0}) + "|");
  EXPECT_EQ(ExtendedPrefs::GetStringArray("awkward"), awkward);

  // A length has one byte, so 255 is the longest entry that fits.
  ASSERT_TRUE(ExtendedPrefs::SetStringArray("max", {std::string(255, 'x')}));
  EXPECT_EQ(ExtendedPrefs::GetStringArray("max"), std::vector<std::string>{std::string(255, 'x')});
}

// The bad entry comes second in both calls. The whole array has to be checked before anything is
// written, as "old" must remain and not a lone "ok".
TEST_F(ExtendedPrefsTest, StringArraysWithTooLongOrNullEntriesStoreNothing) {
  ASSERT_TRUE(ExtendedPrefs::SetStringArray("s", {"old"}));
  EXPECT_FALSE(ExtendedPrefs::SetStringArray("s", {"ok", std::string(256, 'x')}));
  EXPECT_TRUE(log.Contains("Strings cannot be longer than 255 characters when setting s"));
  EXPECT_FALSE(ExtendedPrefs::SetOptionalStringArray(
      "s", std::vector<std::optional<std::string>>{"ok", std::nullopt}));
  EXPECT_TRUE(log.Contains("Can't save null entries in the string array when setting s"));
  EXPECT_EQ(ExtendedPrefs::GetStringArray("s"), std::vector<std::string>{"old"});
}

TEST_F(ExtendedPrefsTest, EveryArrayKindReadsBackWhatWasStored) {
  ASSERT_TRUE(ExtendedPrefs::SetIntArray("i", {INT32_MIN, 0, INT32_MAX}));
  EXPECT_EQ(ExtendedPrefs::GetIntArray("i"), (std::vector<int>{INT32_MIN, 0, INT32_MAX}));
  ASSERT_TRUE(ExtendedPrefs::SetFloatArray("f", {0.1f, -0.0f, 3e38f}));
  std::vector<float> f = ExtendedPrefs::GetFloatArray("f");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0], 0.1f);
  // -0.0 compares equal to 0.0, so the sign bit is tested to show that the bits came back
  // unchanged.
  EXPECT_TRUE(std::signbit(f[1]));
  EXPECT_EQ(f[2], 3e38f);
  ASSERT_TRUE(ExtendedPrefs::SetVector3Array("v3", {{1, 2, 3}, {-4, 5, -6}}));
  std::vector<engine::Vector3> v3 = ExtendedPrefs::GetVector3Array("v3");
  ASSERT_EQ(v3.size(), 2u);
  EXPECT_EQ(v3[1].x, -4);
  EXPECT_EQ(v3[1].z, -6);
  ASSERT_TRUE(ExtendedPrefs::SetQuaternionArray("q", {{0.5f, 0.5f, 0.5f, 0.5f}}));
  EXPECT_EQ(ExtendedPrefs::GetQuaternionArray("q").at(0).w, 0.5f);
  ASSERT_TRUE(ExtendedPrefs::SetColor("c", {0.25f, 0.5f, 0.75f, 0.125f}));
  engine::Color c = ExtendedPrefs::GetColor("c");
  EXPECT_EQ(c.g, 0.5f);
  EXPECT_EQ(c.a, 0.125f);
  ASSERT_TRUE(ExtendedPrefs::SetVector2("v2", {7, 8}));
  EXPECT_EQ(ExtendedPrefs::GetVector2("v2").y, 8);
}

// A block of two floats is too short for three or four components, so those reads give zeros, or w
// = 1 for a quaternion, and ignore the two floats present. A Vector2 needs just two and reads
// them.
TEST_F(ExtendedPrefsTest, SingleValuesFallBackWhenTheBlockIsShortOrAbsent) {
  ASSERT_TRUE(ExtendedPrefs::SetFloatArray("two", {1, 2}));
  engine::Vector3 v = ExtendedPrefs::GetVector3("two");
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 0);
  EXPECT_EQ(v.z, 0);
  EXPECT_EQ(ExtendedPrefs::GetQuaternion("two").w, 1);
  EXPECT_EQ(ExtendedPrefs::GetColor("two").a, 0);
  EXPECT_EQ(ExtendedPrefs::GetVector2("two").y, 2);
  // The default is for an absent key only; a short block still gives the fixed fallback.
  EXPECT_EQ(ExtendedPrefs::GetVector3("missing", {4, 5, 6}).y, 5);
  EXPECT_EQ(ExtendedPrefs::GetVector3("two", {4, 5, 6}).y, 0);
  EXPECT_EQ(ExtendedPrefs::GetColor("missing", {1, 1, 1, 1}).a, 1);
}

TEST_F(ExtendedPrefsTest, AbsentArraysGiveTheDefaultSizeOnlyWhenAbsent) {
  EXPECT_EQ(ExtendedPrefs::GetIntArray("i", 7, 3), (std::vector<int>{7, 7, 7}));
  // A negative default size gives an empty array.
  EXPECT_TRUE(ExtendedPrefs::GetIntArray("i", 7, -1).empty());
  EXPECT_EQ(ExtendedPrefs::GetStringArray("s", "x", 2), (std::vector<std::string>{"x", "x"}));
  EXPECT_EQ(ExtendedPrefs::GetBoolArray("b", true, 2), (std::vector<bool>{true, true}));
  ASSERT_TRUE(ExtendedPrefs::SetIntArray("i", {1}));
  EXPECT_EQ(ExtendedPrefs::GetIntArray("i", 7, 3), std::vector<int>{1});
  // Decodes to 1, 0, 0: the int kind with half an int after it. The key exists, so the default of
  // three sevens is not used.
  store->SetString("bad", "AQAA");
  EXPECT_TRUE(ExtendedPrefs::GetIntArray("bad", 7, 3).empty());
}

// Four floats take as many bytes as two Vector2 values, so the length proves nothing and the kind
// byte must decide.
TEST_F(ExtendedPrefsTest, AFloatBlockIsNotAVector2BlockEvenWhenItsLengthFits) {
  ASSERT_TRUE(ExtendedPrefs::SetFloatArray("f", {1, 2, 3, 4}));
  EXPECT_TRUE(ExtendedPrefs::GetVector2Array("f").empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "f is not a Vector2 array"));
  EXPECT_TRUE(ExtendedPrefs::GetIntArray("f").empty());
  EXPECT_TRUE(log.Contains("f is not a Int32 array"));
}

// One stored text, one reader, and the one line the reader must log while decoding nothing.
struct CorruptCase {
  std::string name;
  std::string stored;
  std::function<size_t(const std::string&)> read;  // returns how many elements it decoded
  // Compared as the whole text of the line, so the wording in the reader must match exactly.
  std::string line;
};

size_t ReadInts(const std::string& k) {
  return ExtendedPrefs::GetIntArray(k).size();
}
size_t ReadBools(const std::string& k) {
  return ExtendedPrefs::GetBoolArray(k).size();
}
size_t ReadStrings(const std::string& k) {
  return ExtendedPrefs::GetStringArray(k).size();
}
// The default is 9 and the fallback for a bad block is 0, so a reader that handed back the default
// for a corrupt entry would count as having decoded something.
size_t ReadVector3(const std::string& k) {
  return ExtendedPrefs::GetVector3(k, {9, 9, 9}).x == 0 ? 0 : 1;
}

TEST_F(ExtendedPrefsTest, CorruptBlocksAreRejectedWholeWithOneLine) {
  auto b64 = [](std::vector<uint8_t> bytes) { return engine::Base64Encode(bytes); };
  const std::string corrupt = "Corrupt preference file for k";
  // The bool counts claim more bits than the block holds: 9 with one byte of bits, then
  // 0x7FFFFFFF, where rounding up to bytes must not overflow, then -1. Among the strings, "AwE|a"
  // has its separator inside a four-character Base64 group, and "AwEC|ab" announces 1 + 2
  // characters but holds two.
  const CorruptCase cases[] = {
      {"int length off the grid", b64({1, 0, 0}), ReadInts, corrupt},
      {"int text not Base64", "@@@@", ReadInts, corrupt},
      {"int text with a line break", "AQ==\n", ReadInts, corrupt},
      {"int empty block", "", ReadInts, corrupt},
      {"int block of bools", b64({2, 0, 0, 0, 0}), ReadInts, "k is not a Int32 array"},
      {"vector text not Base64", "not base64", ReadVector3, corrupt},
      {"bool block too short", b64({2, 0, 0}), ReadBools, corrupt},
      {"bool text not Base64", "!!!!", ReadBools, corrupt},
      {"bool block of ints", b64({1, 0, 0, 0, 0}), ReadBools, "k is not a boolean array"},
      {"bool count past the block", b64({2, 9, 0, 0, 0, 0xFF}), ReadBools, corrupt},
      {"bool huge count", b64({2, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF}), ReadBools, corrupt},
      {"bool negative count", b64({2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), ReadBools, corrupt},
      {"string without separator", "AwEC", ReadStrings, corrupt},
      {"string separator too early", "AwE|a", ReadStrings, corrupt},
      {"string header not Base64", "Aw@C|abc", ReadStrings, corrupt},
      {"string header of ints", "AQEC|abc", ReadStrings, "k is not a string array"},
      {"string piece past the end", "AwEC|ab", ReadStrings, corrupt},
  };
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.name);
    store->SetString("k", c.stored);
    // Clears the lines of the previous case, so that the count below belongs to this one.
    log.Clear();
    EXPECT_EQ(c.read("k"), 0u);
    std::vector<engine::LogLine> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, c.line);
    // Reading must not repair or delete the damaged entry.
    EXPECT_EQ(store->GetString("k"), c.stored);
  }
}

// The refused writes include other kinds under the same key, so a mixed-up entry would no longer
// read as ints.
TEST_F(ExtendedPrefsTest, RefusedArrayWritesKeepTheOldEntry) {
  ASSERT_TRUE(ExtendedPrefs::SetIntArray("i", {1, 2}));
  store->SetRefuseWrites(true);
  EXPECT_FALSE(ExtendedPrefs::SetIntArray("i", {3}));
  EXPECT_FALSE(ExtendedPrefs::SetBoolArray("i", {true}));
  EXPECT_FALSE(ExtendedPrefs::SetStringArray("i", {"x"}));
  EXPECT_FALSE(ExtendedPrefs::SetVector3("i", {}));
  EXPECT_EQ(ExtendedPrefs::GetIntArray("i"), (std::vector<int>{1, 2}));
}

TEST_F(ExtendedPrefsTest, ShowArrayTypeNamesTheStoredBlock) {
  ASSERT_TRUE(ExtendedPrefs::SetVector3Array("v", {}));
  ASSERT_TRUE(ExtendedPrefs::SetStringArray("s", {"a"}));
  ExtendedPrefs::ShowArrayType("v");
  ExtendedPrefs::ShowArrayType("s");
  ExtendedPrefs::ShowArrayType("missing");
  EXPECT_TRUE(log.Contains("v is a Vector3 array"));
  EXPECT_TRUE(log.Contains("s is a String array"));
  // The absent key logs nothing, so there are two lines for three calls. The empty Vector3 array
  // can still be named because its kind byte is stored.
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(ExtendedPrefsFileTest, ValuesSurviveReopeningTheFile) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("citydrive-extprefs-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::path file = dir / "progress.db";
  engine::Prefs::SetCurrent(engine::SqlitePreferenceStore::Open(file));
  ASSERT_TRUE(ExtendedPrefs::SetLong("first_launch_date", 638'000'000'123'456'789));
  ASSERT_TRUE(ExtendedPrefs::SetStringArray("names", {"a", "\xC3\xA9"}));
  ASSERT_TRUE(ExtendedPrefs::SetBoolArray("bits", {true, false, true}));
  // The test keeps no pointer to the store itself, so this lets go of it before the file is opened
  // again; the values below then come from the file and not from memory.
  engine::Prefs::SetCurrent(nullptr);

  engine::Prefs::SetCurrent(engine::SqlitePreferenceStore::Open(file));
  EXPECT_EQ(ExtendedPrefs::GetLong("first_launch_date"), 638'000'000'123'456'789);
  EXPECT_EQ(ExtendedPrefs::GetStringArray("names"), (std::vector<std::string>{"a", "\xC3\xA9"}));
  EXPECT_EQ(ExtendedPrefs::GetBoolArray("bits"), (std::vector<bool>{true, false, true}));
  engine::Prefs::SetCurrent(nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
