/*
 * Checks the stored car, nickname and bonus, used one by one through static calls or together as a
 * snapshot. The static calls work on the current preference store; a GameState object takes its
 * fields from there or from JSON, and Save writes them back. Most tests run on an in-memory store
 * of their own, while the last uses a SQLite file and two processes to show that values survive an
 * abrupt exit.
 */
#include "game/core/GameState.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/persistence/HashedKey.h"

namespace game {
namespace {

class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Some tests cause errors on purpose and read them through LogCapture, so the console can stay
    // quiet.
    engine::Log::SetConsoleEnabled(false);
    engine::Prefs::SetCurrent(store);
  }
  void TearDown() override {
    engine::Prefs::SetCurrent(nullptr);
    engine::Log::SetConsoleEnabled(true);
  }
  std::shared_ptr<engine::MemoryPreferenceStore> store =
      std::make_shared<engine::MemoryPreferenceStore>();
};

TEST_F(GameStateTest, AFreshInstallReadsEmptyCarPlayerAndNoBonus) {
  EXPECT_EQ(GameState::DefaultCar(), "");
  EXPECT_EQ(GameState::Nickname(), "Player");
  EXPECT_EQ(GameState::CharityBonus(), 0.0f);
  EXPECT_EQ(GameState::Serialize(), R"({"defaultCar":"","nickname":"Player","charityBonus":0.0})");
}

TEST_F(GameStateTest, PropertiesUseTheirPlainAndHashedKeys) {
  GameState::SetDefaultCar("sedan");
  GameState::SetNickname("Ann");
  GameState::SetCharityBonus(0.25f);
  EXPECT_EQ(store->GetString("player_car"), "sedan");
  EXPECT_EQ(store->GetString("player_nickname"), "Ann");
  EXPECT_EQ(store->GetFloat(HashedKey("charity_bonus")), 0.25f);
  // The bonus is kept under its hashed key alone; a copy under the plain name would be a second,
  // readable value.
  EXPECT_FALSE(store->HasKey("charity_bonus"));
  EXPECT_EQ(GameState::Serialize(),
            R"({"defaultCar":"sedan","nickname":"Ann","charityBonus":0.25})");
}

TEST_F(GameStateTest, ASnapshotSavesAndReadsBackThroughJson) {
  // The nickname is left out to show that a missing field takes its default, and the bonus is a
  // whole number to show that it is read as a float.
  GameState state = GameState::Deserialize(R"({"defaultCar":"van","charityBonus":2})");
  EXPECT_EQ(state.defaultCar, "van");
  EXPECT_EQ(state.nickname, "Player");
  EXPECT_EQ(state.charityBonus, 2.0f);
  state.Save();
  // A new object reads from the store, so this proves that Save wrote the values.
  EXPECT_EQ(GameState().defaultCar, "van");
  EXPECT_EQ(GameState::CharityBonus(), 2.0f);
}

TEST_F(GameStateTest, MalformedJsonIsLoggedAndGivesFreshValues) {
  engine::LogCapture log;
  GameState state = GameState::Deserialize("{not json");
  EXPECT_EQ(state.defaultCar, "");
  EXPECT_EQ(state.nickname, "Player");
  EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "GameState"));
}

TEST_F(GameStateTest, ARefusedWriteKeepsTheOldValue) {
  GameState::SetNickname("Ann");
  store->SetRefuseWrites(true);
  engine::LogCapture log;
  GameState::SetNickname("Bob");
  // Reads the store's value again: the refused name must not linger in memory as if it had been
  // saved.
  EXPECT_EQ(GameState::Nickname(), "Ann");
  EXPECT_TRUE(log.Contains("player_nickname"));
}

TEST(GameStateRestartTest, ValuesWrittenByOneProcessAreReadByTheNext) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("citydrive-gamestate-" + std::to_string(::getpid()));
  // The process id keeps parallel runs apart, but ids are reused, so a leftover directory is
  // removed first.
  std::filesystem::remove_all(dir);
  const std::filesystem::path file = dir / "progress.db";
  // Forks before either process opens the database, because a SQLite connection must not be
  // carried across a fork.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The first run: write and leave without any clean-up, as a killed game would.
    engine::Prefs::SetCurrent(engine::SqlitePreferenceStore::Open(file));
    GameState::SetDefaultCar("pickup");
    GameState::SetNickname("Zoe");
    GameState::SetCharityBonus(1.5f);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Checked before reading, so a crashed child is reported as such and not as missing values.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  engine::Prefs::SetCurrent(engine::SqlitePreferenceStore::Open(file));
  GameState state;
  EXPECT_EQ(state.defaultCar, "pickup");
  EXPECT_EQ(state.nickname, "Zoe");
  EXPECT_EQ(state.charityBonus, 1.5f);
  // Lets go of the store before its directory is deleted.
  engine::Prefs::SetCurrent(nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
