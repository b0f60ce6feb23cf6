// One behaviour table run against every store: what game code sees must not depend on which
// store is installed.
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <functional>
#include <memory>

#include "PrefsTestSupport.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace engine {
namespace {

using testing::AwkwardCases;
using testing::Holds;
using testing::SetValue;

// The same typed tests run against a store in memory and one in an SQLite file. A small kind class
// wraps each of them with two calls: one hands out the store, the other makes its writes fail and
// work again. The fixture passes both calls on, so the tests see only the PreferenceStore
// interface and cannot tell which store they have. Most tests write several values before reading
// any back, so that entries which disturb each other are noticed.
class MemoryStoreKind {
 public:
  PreferenceStore& Store() { return store_; }
  void RefuseWrites(bool refuse) { store_.SetRefuseWrites(refuse); }

 private:
  MemoryPreferenceStore store_;
};

// Refuses writes the way a real file does: another connection holds the write lock.
class SqliteStoreKind {
 public:
  SqliteStoreKind() {
    SqlitePreferenceStore::Options options;
    // Each refused write waits this long for the lock before it gives up, so a short time keeps
    // the failing writes quick.
    options.busyTimeout = std::chrono::milliseconds(5);
    store_ = SqlitePreferenceStore::Open(dir_.File("prefs.sqlite"), options);
  }
  // The second connection is closed here, before the members go, so that it no longer holds the
  // file when the store and its directory are removed.
  ~SqliteStoreKind() { RefuseWrites(false); }

  PreferenceStore& Store() { return *store_; }

  // A non-null locker_ means that the lock is held. Asking twice for the same state therefore does
  // nothing, and the destructor can call this at any time.
  void RefuseWrites(bool refuse) {
    if (refuse && !locker_) {
      sqlite3_open(store_->Path().c_str(), &locker_);
      // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write. The
      // store can still read, which the tests need to check its old values.
      ASSERT_EQ(sqlite3_exec(locker_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    } else if (!refuse && locker_) {
      sqlite3_exec(locker_, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(locker_);
      locker_ = nullptr;
    }
  }

 private:
  // Declared before the store so that it is destroyed after it, once the database file has been
  // closed.
  testing::TempDir dir_;
  std::unique_ptr<SqlitePreferenceStore> store_;
  sqlite3* locker_ = nullptr;
};

// The test framework builds a new fixture for each test, and with it a new kind, so no values pass
// from one test to another. The base depends on a template parameter, so tests must reach these
// methods through this->.
template <typename Kind>
class PreferenceStoreTest : public ::testing::Test {
 protected:
  PreferenceStore& Store() { return kind_.Store(); }
  void RefuseWrites(bool refuse) { kind_.RefuseWrites(refuse); }

 private:
  Kind kind_;
};

class StoreNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    // Every type except the memory kind is called Sqlite, so a third kind needs a branch of its
    // own.
    return std::is_same_v<T, MemoryStoreKind> ? "Memory" : "Sqlite";
  }
};

using StoreKinds = ::testing::Types<MemoryStoreKind, SqliteStoreKind>;
TYPED_TEST_SUITE(PreferenceStoreTest, StoreKinds, StoreNames);

TYPED_TEST(PreferenceStoreTest, EveryAwkwardValueRoundTripsExactly) {
  // All are written before any is read, so keys that collide inside the store show up too.
  for (const auto& testCase : AwkwardCases()) {
    SetValue(this->Store(), testCase.key, testCase.value);
  }
  for (const auto& testCase : AwkwardCases()) {
    EXPECT_TRUE(Holds(this->Store(), testCase.key, testCase.value)) << testCase.name;
  }
}

TYPED_TEST(PreferenceStoreTest, MissingKeyGivesTheDefault) {
  PreferenceStore& store = this->Store();
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetInt("missing", -1), -1);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetFloat("missing", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_EQ(store.GetString("missing", "Player"), "Player");
}

TYPED_TEST(PreferenceStoreTest, ReadingAnotherKindGivesTheDefault) {
  PreferenceStore& store = this->Store();
  // All three are written to the same key, so each write must replace the kind as well as the
  // value.
  const PrefValue written[] = {PrefValue(5), PrefValue(5.0f), PrefValue(std::string("5"))};
  for (const PrefValue& value : written) {
    SetValue(store, "key", value);
    SCOPED_TRACE(testing::Describe(value));
    EXPECT_TRUE(store.HasKey("key"));
    EXPECT_TRUE(Holds(store, "key", value));
    if (!std::holds_alternative<int>(value)) {
      // The defaults differ from the stored 5, so a store that converted between kinds would be
      // caught: GetInt on 5.0f must give -7 and not 5.
      EXPECT_EQ(store.GetInt("key", -7), -7);
    }
    if (!std::holds_alternative<float>(value)) {
      EXPECT_EQ(store.GetFloat("key", -7.5f), -7.5f);
    }
    if (!std::holds_alternative<std::string>(value)) {
      EXPECT_EQ(store.GetString("key", "fallback"), "fallback");
    }
  }
}

TYPED_TEST(PreferenceStoreTest, KeysMatchExactly) {
  PreferenceStore& store = this->Store();
  // The keys differ by case, a trailing space, a missing or extra character, and a zero byte
  // inside. The length of 7 is needed for the last one: without it the string would end at the
  // zero byte and equal "coin1".
  const std::string keys[] = {"Coin1", "coin1",  "coin1 ",
                              "coin",  "coin10", std::string("coin1\0x", 7)};
  for (size_t i = 0; i < std::size(keys); ++i) {
    store.SetInt(keys[i], static_cast<int>(i));
  }
  for (size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_TRUE(Holds(store, keys[i], static_cast<int>(i))) << i;
  }
}

TYPED_TEST(PreferenceStoreTest, DeleteKeyRemovesOnlyThatKey) {
  PreferenceStore& store = this->Store();
  store.SetInt("a", 1);
  store.SetString("b", "two");
  store.DeleteKey("a");
  // Deleting a key that does not exist is allowed and does not throw.
  store.DeleteKey("never set");
  EXPECT_TRUE(Holds(store, "a", std::nullopt));
  EXPECT_TRUE(Holds(store, "b", std::string("two")));
  // A deleted key can be used again, even for another kind: it held an int before.
  store.SetFloat("a", 3.0f);
  EXPECT_TRUE(Holds(store, "a", 3.0f));
}

TYPED_TEST(PreferenceStoreTest, DeleteAllRemovesEveryKindAndTheStoreGoesOn) {
  PreferenceStore& store = this->Store();
  for (const auto& testCase : AwkwardCases()) {
    SetValue(store, testCase.key, testCase.value);
  }
  store.DeleteAll();
  for (const auto& testCase : AwkwardCases()) {
    EXPECT_TRUE(Holds(store, testCase.key, std::nullopt)) << testCase.name;
  }
  store.SetInt("after", 1);
  EXPECT_TRUE(Holds(store, "after", 1));
}

TYPED_TEST(PreferenceStoreTest, BatchAppliesEveryEntryInOrder) {
  PreferenceStore& store = this->Store();
  store.SetInt("old", 1);
  store.SetString("doomed", "x");
  // The entries build on each other: the second "name" wins, "old" turns from int to float, and
  // "brief" is set and then deleted within the batch. Any other order would leave different
  // values.
  store.Apply(PrefsBatch()
                  .SetInt("race_lowBits", -123456789)
                  .SetInt("race_highBits", 2147483647)
                  .SetString("name", "first")
                  .SetString("name", "second")
                  .SetFloat("old", 2.5f)
                  .DeleteKey("doomed")
                  .SetInt("brief", 9)
                  .DeleteKey("brief"));
  EXPECT_TRUE(Holds(store, "race_lowBits", -123456789));
  EXPECT_TRUE(Holds(store, "race_highBits", 2147483647));
  EXPECT_TRUE(Holds(store, "name", std::string("second")));
  EXPECT_TRUE(Holds(store, "old", 2.5f));
  EXPECT_TRUE(Holds(store, "doomed", std::nullopt));
  EXPECT_TRUE(Holds(store, "brief", std::nullopt));
  // An empty batch is valid and changes nothing.
  store.Apply(PrefsBatch());
  EXPECT_TRUE(Holds(store, "name", std::string("second")));
}

TYPED_TEST(PreferenceStoreTest, RefusedWritesThrowAndKeepEveryOldValue) {
  PreferenceStore& store = this->Store();
  // The writes are only stored here and run later, once the old values are in place and writes are
  // refused. Each would change something visible if it got through.
  const std::pair<const char*, std::function<void()>> writes[] = {
      {"SetInt", [&] { store.SetInt("count", 99); }},
      {"SetFloat", [&] { store.SetFloat("fuel", 0.0f); }},
      {"SetString", [&] { store.SetString("new key", "x"); }},
      {"DeleteKey", [&] { store.DeleteKey("name"); }},
      {"DeleteAll", [&] { store.DeleteAll(); }},
      {"Apply",
       [&] { store.Apply(PrefsBatch().SetInt("count_lowBits", 1).SetInt("count_highBits", 2)); }},
  };
  store.SetInt("count", 3);
  store.SetFloat("fuel", 0.75f);
  store.SetString("name", "Grüße|");
  store.Apply(PrefsBatch().SetInt("count_lowBits", -1).SetInt("count_highBits", 7));

  this->RefuseWrites(true);
  // All values are checked after each write and not just the one it aims at. A DeleteAll or a
  // batch that took effect in part would show up here.
  for (const auto& [name, write] : writes) {
    SCOPED_TRACE(name);
    EXPECT_THROW(write(), PrefsWriteError);
    EXPECT_TRUE(Holds(store, "count", 3));
    EXPECT_TRUE(Holds(store, "fuel", 0.75f));
    EXPECT_TRUE(Holds(store, "name", std::string("Grüße|")));
    EXPECT_TRUE(Holds(store, "new key", std::nullopt));
    EXPECT_TRUE(Holds(store, "count_lowBits", -1));
    EXPECT_TRUE(Holds(store, "count_highBits", 7));
  }
  // Callers that know nothing of the store catch the standard base class.
  EXPECT_THROW(store.SetInt("count", 4), std::runtime_error);

  this->RefuseWrites(false);
  // The same store object must work again once the lock is gone, without being reopened.
  store.SetInt("count", 4);
  EXPECT_TRUE(Holds(store, "count", 4));
}

}  // namespace
}  // namespace engine
