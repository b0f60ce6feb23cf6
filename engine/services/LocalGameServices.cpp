/*
 * Sign-in is posted to the main thread and finished by CompleteSignIn, which loads the player id
 * and sets the flag that reports depend on. Each report passes CheckSignedIn before it hands the
 * database a function that edits the record or compares scores and returns whether the result
 * should replace what is stored. The two listing methods need no sign-in and merge catalogue
 * entries with stored records.
 */
#include "engine/services/LocalGameServices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/InstallationId.h"
#include "engine/services/MainThreadDispatch.h"

namespace engine {

namespace {

// Adds in 64 bits because int overflow is undefined: 2147483640 + 10 gives 2147483647. Only the
// top is capped, which is enough for the positive steps its caller passes.
int SaturatingAdd(int a, int b) {
  int64_t sum = int64_t{a} + int64_t{b};
  return static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
}

}  // namespace

LocalGameServices::LocalGameServices(const std::filesystem::path& databasePath,
                                     ServicesCatalogue catalogue)
    : database_(databasePath), catalogue_(std::move(catalogue)) {}

void LocalGameServices::Authenticate(std::function<void(bool)> onComplete) {
  // The posted task may outlive this object; alive_ dies with it, so an expired pointer means
  // `this` must not be touched.
  std::weak_ptr<bool> alive = alive_;
  MainThreadDispatch::Post([this, alive, onComplete = std::move(onComplete)] {
    if (alive.expired()) {
      return;
    }
    CompleteSignIn(onComplete);
  });
}

void LocalGameServices::CompleteSignIn(const std::function<void(bool)>& onComplete) {
  // Read when the task runs, so a refusal set after Authenticate but before then still counts.
  bool success = !refuseSignIn_;
  if (success && !signedIn_) {
    playerId_ = database_.GetOrCreateIdentity(PLAYER_ID_IDENTITY, MakeInstallationId);
    signedIn_ = true;
    Log::Info("services: signed in to the local game services");
  } else if (!success) {
    Log::Info("services: sign-in refused");
  }
  // Called last, so the callback already sees the new sign-in state and player id.
  if (onComplete) {
    onComplete(success);
  }
}

std::shared_ptr<const UserPicture> LocalGameServices::LocalUserPicture() const {
  return signedIn_ ? picture_ : nullptr;
}

void LocalGameServices::SignOut() {
  signedIn_ = false;
  playerId_.clear();
}

bool LocalGameServices::CheckSignedIn(std::string_view call, std::string_view id) const {
  if (!signedIn_) {
    Log::Debug("services: " + std::string(call) + " of \"" + std::string(id) +
               "\" dropped: not signed in");
  }
  return signedIn_;
}

// A goal stored by an earlier increment wins over the catalogue's. Zero means no goal, so
// increments count steps but unlock nothing.
int LocalGameServices::StepGoal(const AchievementRecord& record) const {
  if (record.maxSteps > 0) {
    return record.maxSteps;
  }
  const AchievementDefinition* def = catalogue_.FindAchievement(record.id);
  return def ? def->totalSteps : 0;
}

void LocalGameServices::UpdateAchievement(std::string_view id,
                                          const std::function<bool(AchievementRecord&)>& change) {
  bool unlockedNow = false;
  database_.UpdateAchievement(id, [&](AchievementRecord& record) {
    bool wasUnlocked = record.unlocked;
    bool changed = change(record);
    unlockedNow = changed && record.unlocked && !wasUnlocked;
    return changed;
  });
  if (unlockedNow) {
    Log::Info("services: achievement \"" + std::string(id) + "\" unlocked");
  }
}

void LocalGameServices::UnlockAchievement(std::string_view id) {
  if (!CheckSignedIn("UnlockAchievement", id)) {
    return;
  }
  UpdateAchievement(id, [&](AchievementRecord& record) {
    if (record.unlocked) {
      return false;
    }
    record.unlocked = true;
    record.progressPercent = 100;
    // Fills the steps up to the goal, 3 of 10 becoming 10; max keeps a count already above it.
    record.steps = std::max(record.steps, StepGoal(record));
    return true;
  });
}

void LocalGameServices::IncrementAchievement(std::string_view id, int steps, int maxSteps) {
  if (steps <= 0 || maxSteps < 0) {
    Log::Warning("services: IncrementAchievement of \"" + std::string(id) + "\" by " +
                 std::to_string(steps) + " (goal " + std::to_string(maxSteps) +
                 ") ignored: steps must be positive and the goal not negative");
    return;
  }
  if (!CheckSignedIn("IncrementAchievement", id)) {
    return;
  }
  UpdateAchievement(id, [&](AchievementRecord& record) {
    AchievementRecord before = record;
    if (maxSteps > 0) {
      record.maxSteps = maxSteps;
    }
    int goal = StepGoal(record);
    record.steps = SaturatingAdd(record.steps, steps);
    if (goal > 0) {
      // With 7 steps stored, a goal of 10 and 5 added, 12 is cut to 10, which is 100 percent and
      // unlocks.
      record.steps = std::min(record.steps, goal);
      // Raising the goal does not lower the percentage: 5 of 10 is 50, and 6 of 20 would be 30, so
      // 50 stays.
      record.progressPercent =
          std::max(record.progressPercent, 100.0 * record.steps / static_cast<double>(goal));
      record.unlocked = record.unlocked || record.steps >= goal;
    }
    // An unlocked achievement already at its goal keeps all three values when the goal stays the
    // same, so the increment returns false.
    return record.steps != before.steps || record.maxSteps != before.maxSteps ||
           record.unlocked != before.unlocked;
  });
}

void LocalGameServices::ReportProgress(std::string_view id, double progressPercent) {
  // NaN must be stopped here: it compares false with every number, so it would slip past the
  // checks below and be stored.
  if (!std::isfinite(progressPercent) || progressPercent < 0) {
    Log::Warning("services: ReportProgress of \"" + std::string(id) +
                 "\" ignored: progress must be a percentage of 0 or more");
    return;
  }
  if (!CheckSignedIn("ReportProgress", id)) {
    return;
  }
  UpdateAchievement(id, [&](AchievementRecord& record) {
    // 150 counts as 100 and unlocks; 40 after a stored 60 changes nothing. The step count is not
    // touched.
    double progress = std::min(progressPercent, 100.0);
    if (progress <= record.progressPercent) {
      return false;
    }
    record.progressPercent = progress;
    record.unlocked = record.unlocked || progress >= 100;
    return true;
  });
}

void LocalGameServices::ReportScore(std::string_view board, int64_t score) {
  if (!CheckSignedIn("ReportScore", board)) {
    return;
  }
  const LeaderboardDefinition* def = catalogue_.FindLeaderboard(board);
  bool lowerIsBetter = def && def->order == ScoreOrder::LOWER_IS_BETTER;
  // The function tells whether the offered score beats the stored one; a tie does not. On a
  // lower-is-better board 52 beats 60.
  database_.OfferScore(board, score, [lowerIsBetter](int64_t offered, int64_t stored) {
    return lowerIsBetter ? offered < stored : offered > stored;
  });
}

std::vector<AchievementState> LocalGameServices::Achievements() const {
  std::vector<AchievementState> out;
  auto fill = [&](AchievementState& state, const AchievementRecord& record) {
    state.steps = record.steps;
    state.progressPercent = record.progressPercent;
    state.unlocked = record.unlocked;
    // Replaces the catalogue's total: a declared 10 with a stored maxSteps of 25 shows 25.
    state.totalSteps = StepGoal(record);
  };
  std::vector<AchievementRecord> stored = database_.AllAchievements();
  for (const AchievementDefinition& def : catalogue_.achievements) {
    AchievementState state{def.id, def.title, def.description, 0, def.totalSteps, 0, false};
    auto it = std::find_if(stored.begin(), stored.end(),
                           [&](const AchievementRecord& r) { return r.id == def.id; });
    if (it != stored.end()) {
      fill(state, *it);
    }
    out.push_back(std::move(state));
  }
  // Stored records the catalogue does not declare come last, with the id standing in as the title.
  for (const AchievementRecord& record : stored) {
    if (!catalogue_.FindAchievement(record.id)) {
      AchievementState state{record.id, record.id, "", 0, 0, 0, false};
      fill(state, record);
      out.push_back(std::move(state));
    }
  }
  return out;
}

std::vector<LeaderboardState> LocalGameServices::Leaderboards() const {
  std::vector<LeaderboardState> out;
  std::vector<ScoreRecord> stored = database_.AllScores();
  auto find = [&](std::string_view board) {
    return std::find_if(stored.begin(), stored.end(),
                        [&](const ScoreRecord& r) { return r.board == board; });
  };
  for (const LeaderboardDefinition& def : catalogue_.leaderboards) {
    LeaderboardState state{def.id, def.title, false, 0, def.order == ScoreOrder::LOWER_IS_BETTER};
    if (auto it = find(def.id); it != stored.end()) {
      state.hasScore = true;
      state.bestScore = it->best;
    }
    out.push_back(std::move(state));
  }
  // Undeclared boards are listed as higher-is-better, the same default ReportScore ranks them by.
  for (const ScoreRecord& record : stored) {
    if (!catalogue_.FindLeaderboard(record.board)) {
      out.push_back({record.board, record.board, true, record.best, false});
    }
  }
  return out;
}

}  // namespace engine
