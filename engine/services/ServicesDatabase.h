// The services' own tables in the game's SQLite file, beside the preference store's: the
// installation's identities, achievement progress and leaderboard bests. Each change is one
// committed transaction that reads and writes under the file's write lock, so two processes
// on one file never lose each other's steps. A file that cannot be opened or read as a database
// is logged and left untouched; the session then keeps its data in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace engine {

struct AchievementRecord {
  std::string id;
  int steps = 0;
  int maxSteps = 0;  // steps that unlock it as last reported by the game; 0: as declared
  double progressPercent = 0;
  bool unlocked = false;
};

struct ScoreRecord {
  std::string board;
  int64_t best = 0;
};

class ServicesDatabase {
 public:
  // An empty path keeps everything in memory.
  explicit ServicesDatabase(const std::filesystem::path& path);
  ~ServicesDatabase();
  ServicesDatabase(const ServicesDatabase&) = delete;
  ServicesDatabase& operator=(const ServicesDatabase&) = delete;

  // False when the file could not be used and the data lives in memory.
  bool Persistent() const { return persistent_; }

  std::optional<std::string> GetIdentity(std::string_view name) const;
  // The stored value of `name`, storing `make()` first when there is none.
  std::string GetOrCreateIdentity(std::string_view name, const std::function<std::string()>& make);

  std::optional<AchievementRecord> GetAchievement(std::string_view id) const;
  std::vector<AchievementRecord> AllAchievements() const;
  // Reads the record (a fresh one when missing), lets `change` edit it and stores it, all in one
  // transaction. False, storing nothing, when `change` returns false or the write is refused.
  bool UpdateAchievement(std::string_view id,
                         const std::function<bool(AchievementRecord&)>& change);

  std::optional<ScoreRecord> GetScore(std::string_view board) const;
  std::vector<ScoreRecord> AllScores() const;
  // Stores `score` when the board has none or `better(score, stored)`; true when stored.
  bool OfferScore(std::string_view board, int64_t score,
                  const std::function<bool(int64_t, int64_t)>& better);

 private:
  bool Open(const std::string& target);
  bool Exec(const char* sql) const;
  bool Transaction(const std::function<bool()>& body);
  void Complain(std::string_view what) const;

  std::string where_;
  sqlite3* db_ = nullptr;
  bool persistent_ = false;
};

}  // namespace engine
