/*
 * Checks a wallet whose balance is kept as Base64 text in the current preference store under a
 * hashed key. Each wallet is set up on an inactive object and loads when the object is activated;
 * spends and rewards then write the store, raise two events and may play a coin sound. The fixture
 * collects both events, so a test can compare balance, stored text, events and sound after each
 * call. Refused spends must leave all four alone, and loading must not write over an entry it
 * cannot read.
 */
#include "game/persistence/PlayerMoney.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsBatch.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/persistence/HashedKey.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

class PlayerMoneyTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Prefs::SetCurrent(store); }
  // The current store is process-wide, so it is detached before the next test installs its own.
  void TearDown() override { engine::Prefs::SetCurrent(nullptr); }

  // A wallet on a fresh object, enabled (so loaded) at once.
  PlayerMoney& MakeWallet(int32_t defaultMoney, bool logs = false) {
    auto& object = world.Create("Wallet");
    // Loading happens on activation, so the default and the listeners have to be in place first;
    // the update raised by the load itself then lands in updates.
    object.SetActive(false);
    auto& wallet = object.AddComponent<PlayerMoney>();
    wallet.defaultMoney = defaultMoney;
    wallet.logs = logs;
    // This event carries the new balance as text, the next one the signed amount asked for:
    // spending 300 of 1000 gives "700" and -300.
    wallet.onMoneyUpdate.AddListener([this](std::string text) { updates.push_back(text); });
    wallet.onMoneyChanged.AddListener([this](int amount) { changes.push_back(amount); });
    object.SetActive(true);
    // The source may be missing when sound is off. It needs a clip for IsPlaying to tell whether a
    // change made a sound.
    if (wallet.source) {
      wallet.source->clip = engine::ClipSynth::Coin();
    }
    return wallet;
  }
  // The fallback cannot be mistaken for a balance, because "<" is not a Base64 character.
  std::string Stored() const { return store->GetString(PlayerMoney::PrefsTag(), "<none>"); }

  std::shared_ptr<engine::MemoryPreferenceStore> store =
      std::make_shared<engine::MemoryPreferenceStore>();
  engine::testing::HeadlessWorld world;
  std::vector<std::string> updates;
  std::vector<int> changes;
};

TEST_F(PlayerMoneyTest, StoredFormIsBase64OfLittleEndianBytesUnderTheHashedKey) {
  EXPECT_EQ(PlayerMoney::PrefsTag(), HashedKey("player_money"));
  EXPECT_EQ(PlayerMoney::Encode(500), "9AEAAA==");  // 0x1F4 -> F4 01 00 00
  EXPECT_EQ(PlayerMoney::Encode(-1), "/////w==");
  for (int32_t value : {0, 1, 500, -70, INT_MAX, INT_MIN}) {
    EXPECT_EQ(PlayerMoney::Decode(PlayerMoney::Encode(value)), value);
    // Four bytes make eight characters with padding whatever the value, and Decode turns away
    // anything that is not four bytes.
    EXPECT_EQ(PlayerMoney::Encode(value).size(), 8u);
  }
  EXPECT_FALSE(PlayerMoney::Decode("AAAAAAA="));  // five bytes
  EXPECT_FALSE(PlayerMoney::Decode("AAA="));      // two bytes
  EXPECT_FALSE(PlayerMoney::Decode("not money"));
}

TEST_F(PlayerMoneyTest, FirstStartReadsTheDefaultAndStoresNothingUntilTheFirstChange) {
  PlayerMoney& wallet = MakeWallet(500);
  EXPECT_EQ(wallet.Money(), 500);
  // Reading the default must not store it, so an untouched wallet leaves no entry behind.
  EXPECT_FALSE(store->HasKey(PlayerMoney::PrefsTag()));
  EXPECT_EQ(updates, std::vector<std::string>{"500"});
  // Loading announces the balance as text but is not a change, so no amount is raised.
  EXPECT_TRUE(changes.empty());

  wallet.AddMoney(25);
  EXPECT_EQ(Stored(), PlayerMoney::Encode(525));
  EXPECT_EQ(changes, std::vector<int>{25});
  EXPECT_EQ(updates.back(), "525");
}

TEST_F(PlayerMoneyTest, BalanceSurvivesARestartOnTheFileStore) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("citydrive-wallet-" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(file);
  engine::Prefs::SetCurrent(engine::SqlitePreferenceStore::Open(file));
  MakeWallet(500).AddMoney(-120);
  // The process ends; a new one opens the file, and its scene's other default does not matter.
  engine::Prefs::SetCurrent(nullptr);
  engine::Prefs::SetCurrent(engine::SqlitePreferenceStore::Open(file));
  engine::testing::HeadlessWorld again;
  auto& object = again.Create("Wallet");
  object.SetActive(false);
  auto& wallet = object.AddComponent<PlayerMoney>();
  // A stored balance wins over the default: 500 - 120 = 380 is expected, not 9999.
  wallet.defaultMoney = 9999;
  object.SetActive(true);
  EXPECT_EQ(wallet.Money(), 380);
  EXPECT_EQ(engine::Prefs::Current()->GetString(PlayerMoney::PrefsTag()), PlayerMoney::Encode(380));
  engine::Prefs::SetCurrent(nullptr);
  std::filesystem::remove(file);
  // SQLite can leave these write-ahead log files beside the database, so they are removed with it.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::remove(file.string() + suffix);
  }
}

TEST_F(PlayerMoneyTest, GuardedSpendNeverGoesBelowZeroAndARefusalChangesAndRaisesNothing) {
  struct Case {
    int32_t balance;
    int32_t spend;
    bool taken;
    int32_t after;
  };
  for (const Case& c : {Case{70, 70, true, 0}, Case{70, 71, false, 70}, Case{70, 0, true, 70},
                        Case{0, 1, false, 0}, Case{1000, 750, true, 250}}) {
    // With the store emptied, the balance comes from the default alone, so an entry found after
    // the spend was written by that spend.
    store->DeleteAll();
    PlayerMoney& wallet = MakeWallet(c.balance);
    // Drops the update raised by loading, leaving what the spend itself raises.
    updates.clear();
    changes.clear();
    EXPECT_EQ(wallet.GetMoney(c.spend), c.taken) << c.balance << " - " << c.spend;
    EXPECT_EQ(wallet.Money(), c.after);
    // A spend of 0 is granted but changes nothing, so like a refusal it must not write, raise an
    // event or play.
    if (!c.taken || c.spend == 0) {
      EXPECT_TRUE(updates.empty());
      EXPECT_TRUE(changes.empty());
      EXPECT_FALSE(store->HasKey(PlayerMoney::PrefsTag()));
      EXPECT_FALSE(wallet.source->IsPlaying());
    } else {
      EXPECT_EQ(changes, std::vector<int>{-c.spend});
      EXPECT_EQ(updates, std::vector<std::string>{std::to_string(c.after)});
      EXPECT_TRUE(wallet.source->IsPlaying());
    }
  }
}

// The balance would cover 300, so the false result comes from the failed write alone. A caller
// must not hand over goods on it, as the money is still there.
TEST_F(PlayerMoneyTest, ASpendTheStoreRefusesIsReportedAsRefused) {
  PlayerMoney& wallet = MakeWallet(1000);
  updates.clear();
  store->SetRefuseWrites(true);
  engine::LogCapture log;
  EXPECT_FALSE(wallet.GetMoney(300));
  EXPECT_EQ(wallet.Money(), 1000);
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(updates.empty());
  EXPECT_FALSE(wallet.source->IsPlaying());
  EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, PlayerMoney::PrefsTag()));

  store->SetRefuseWrites(false);
  // The same wallet can spend once the store accepts writes, so the refusal left no state behind.
  EXPECT_TRUE(wallet.GetMoney(300));
  EXPECT_EQ(wallet.Money(), 700);
}

TEST_F(PlayerMoneyTest, ASpendWithWhatItBuysStoresBothOrNeither) {
  PlayerMoney& wallet = MakeWallet(1000);
  engine::PrefsBatch record;
  // The record is written together with the new balance, so a purchase cannot be paid for without
  // being recorded, or recorded without being paid for. The same batch goes into all three calls,
  // so refusals must not use it up.
  record.SetInt("bought", 1);
  // Not covered: nothing is written, the record neither.
  EXPECT_FALSE(wallet.GetMoney(1001, record));
  EXPECT_FALSE(store->HasKey("bought"));
  // Refused by the store: the balance and the record stay as they were.
  store->SetRefuseWrites(true);
  EXPECT_FALSE(wallet.GetMoney(300, record));
  store->SetRefuseWrites(false);
  EXPECT_EQ(wallet.Money(), 1000);
  EXPECT_FALSE(store->HasKey("bought"));
  EXPECT_TRUE(changes.empty());

  EXPECT_TRUE(wallet.GetMoney(300, record));
  EXPECT_EQ(wallet.Money(), 700);
  EXPECT_EQ(store->GetInt("bought", 0), 1);
  EXPECT_EQ(changes, std::vector<int>{-300});
}

// AddMoney has no floor at zero, unlike GetMoney. Sums that leave the int range stop at its ends:
// -20 + INT_MIN stays at INT_MIN, and adding INT_MAX to that gives -1.
TEST_F(PlayerMoneyTest, RewardsAreUnboundedBelowAndSaturateAtTheLimits) {
  PlayerMoney& wallet = MakeWallet(10);
  wallet.AddMoney(-30);
  EXPECT_EQ(wallet.Money(), -20);
  wallet.AddMoney(INT_MIN);
  EXPECT_EQ(wallet.Money(), INT_MIN);
  wallet.AddMoney(INT_MAX);
  EXPECT_EQ(wallet.Money(), -1);
  wallet.AddMoney(INT_MAX);
  wallet.AddMoney(INT_MAX);
  EXPECT_EQ(wallet.Money(), INT_MAX);
  // The last call moved the balance by 1, from INT_MAX - 1 to INT_MAX, yet the event carries the
  // amount asked for, not the amount applied.
  EXPECT_EQ(changes.back(), INT_MAX);
}

// The log line comes before the check for zero, so the call leaves a trace even though nothing is
// written, raised or played.
TEST_F(PlayerMoneyTest, AddingZeroOnlyLogs) {
  PlayerMoney& wallet = MakeWallet(40, /*logs=*/true);
  updates.clear();
  engine::LogCapture log;
  wallet.AddMoney(0);
  EXPECT_TRUE(log.Contains("Add money 0"));
  EXPECT_TRUE(updates.empty());
  EXPECT_TRUE(changes.empty());
  EXPECT_FALSE(store->HasKey(PlayerMoney::PrefsTag()));
  EXPECT_FALSE(wallet.source->IsPlaying());
}

TEST_F(PlayerMoneyTest, GetAllEmptiesTheWalletWithoutSound) {
  PlayerMoney& wallet = MakeWallet(70);
  updates.clear();
  wallet.GetAll();
  EXPECT_EQ(changes, std::vector<int>{-70});
  EXPECT_EQ(updates, std::vector<std::string>{"0"});
  // Emptying the wallet raises the same events as a spend but must stay silent.
  EXPECT_FALSE(wallet.source->IsPlaying());
}

TEST_F(PlayerMoneyTest, LogLinesAsWritten) {
  PlayerMoney& wallet = MakeWallet(100, /*logs=*/true);
  engine::LogCapture log;
  wallet.GetMoney(30);
  EXPECT_TRUE(log.Contains("Try to get money 30"));
  // A spend is carried out as adding the negated amount, so both lines appear for one call.
  EXPECT_TRUE(log.Contains("Add money -30"));
  EXPECT_TRUE(log.Contains("Update money 70"));
}

TEST_F(PlayerMoneyTest, LoadRewritesAStoredBalanceCanonically) {
  store->SetString(PlayerMoney::PrefsTag(), PlayerMoney::Encode(42));
  PlayerMoney& wallet = MakeWallet(500);
  EXPECT_EQ(wallet.Money(), 42);
  // The field holds the encoded text, not the number.
  EXPECT_EQ(wallet.mMoney, PlayerMoney::Encode(42));
  EXPECT_EQ(updates, std::vector<std::string>{"42"});
}

TEST_F(PlayerMoneyTest, DamagedStoredTextReadsTheDefaultOnceLoggedAndIsNotOverwrittenByLoad) {
  // Two kinds of damage are tried: text that does not decode, and an int where text is expected.
  for (bool asInt : {false, true}) {
    store->DeleteAll();
    if (asInt) {
      store->SetInt(PlayerMoney::PrefsTag(), 12);
    } else {
      store->SetString(PlayerMoney::PrefsTag(), "%%garbage");
    }
    engine::LogCapture log;
    PlayerMoney& wallet = MakeWallet(500);
    EXPECT_EQ(wallet.Money(), 500);
    // The second read must give the default again without a second log line, or a display that
    // polls the balance would flood the log.
    EXPECT_EQ(wallet.Money(), 500);
    int lines = 0;
    for (const auto& line : log.Lines()) {
      lines += line.text.find(PlayerMoney::PrefsTag()) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1) << asInt;
    // The damaged entry has to outlast the load in its original type; the first real change then
    // writes 500 + 1 over it.
    if (asInt) {
      EXPECT_EQ(store->GetInt(PlayerMoney::PrefsTag(), 0), 12);
    } else {
      EXPECT_EQ(store->GetString(PlayerMoney::PrefsTag(), ""), "%%garbage");
    }
    // A real change replaces it.
    wallet.AddMoney(1);
    EXPECT_EQ(Stored(), PlayerMoney::Encode(501));
  }
}

TEST_F(PlayerMoneyTest, AddsItsOwnSilentSourceOnlyWhenItHasNoneAndWantsSound) {
  PlayerMoney& withSound = MakeWallet(0);
  ASSERT_TRUE(withSound.source);
  EXPECT_FALSE(withSound.source->playOnAwake);

  auto& object = world.Create("Quiet");
  object.SetActive(false);
  auto& quiet = object.AddComponent<PlayerMoney>();
  quiet.withSound = false;
  object.SetActive(true);
  EXPECT_FALSE(quiet.source);
  // With sound off there is no source, so a change has to work with the pointer empty.
  quiet.AddMoney(5);
  EXPECT_EQ(quiet.Money(), 5);
}

}  // namespace
}  // namespace game
