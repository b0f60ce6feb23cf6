// The game-services platform as a phone offers it: sign-in of the local user, the user's
// identifier and picture, achievements, leaderboards and their screens. Completion callbacks
// run on the main thread at the start of a later frame, never inside the call. Reports and
// unlocks count only while the user is signed in, as on a phone platform.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

struct AchievementState {
  std::string id;
  std::string title;
  std::string description;
  int steps = 0;
  int totalSteps = 0;  // 0: not incremental
  double progressPercent = 0;
  bool unlocked = false;
};

struct LeaderboardState {
  std::string id;
  std::string title;
  bool hasScore = false;
  int64_t bestScore = 0;
  bool lowerIsBetter = false;
};

// A picture the platform has loaded: `width` x `height` RGBA pixels, rows top first.
struct UserPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

enum class ServicesScreen { ACHIEVEMENTS, LEADERBOARDS, LEADERBOARD };

// What a Show call asks the in-game screens to open; `board` only for LEADERBOARD.
struct ServicesScreenRequest {
  ServicesScreen screen = ServicesScreen::ACHIEVEMENTS;
  std::string board;
};

class GameServices {
 public:
  GameServices() = default;
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;
  virtual ~GameServices() = default;

  // Signs the local user in; `onComplete(success)` runs on the main thread in a later frame.
  virtual void Authenticate(std::function<void(bool)> onComplete) = 0;
  virtual bool IsAuthenticated() const = 0;
  // Stable per installation; empty while not signed in.
  virtual std::string LocalUserId() const = 0;
  // The picture the platform has already loaded; null when not signed in or none is loaded.
  virtual std::shared_ptr<const UserPicture> LocalUserPicture() const = 0;
  virtual void SignOut() = 0;

  virtual void UnlockAchievement(std::string_view id) = 0;
  // Adds `steps` (> 0); `maxSteps` > 0 sets the steps that unlock it, 0 keeps the declared ones.
  virtual void IncrementAchievement(std::string_view id, int steps, int maxSteps = 0) = 0;
  // Percent complete; 100 or more unlocks. Progress never goes back.
  virtual void ReportProgress(std::string_view id, double progressPercent) = 0;
  // Keeps the best score the board has seen (higher or lower, as the board ranks).
  virtual void ReportScore(std::string_view board, int64_t score) = 0;

  // The declared achievements and boards, then any others reported, with their stored state.
  virtual std::vector<AchievementState> Achievements() const = 0;
  virtual std::vector<LeaderboardState> Leaderboards() const = 0;

  // Ask the in-game screens (listeners of onScreenRequested) to open.
  void ShowAchievements();
  void ShowLeaderboards();
  void ShowLeaderboard(std::string_view board);
  Event<const ServicesScreenRequest&> onScreenRequested;

  // The process-wide services; a local in-memory backend until the app installs its own.
  static std::shared_ptr<GameServices> Current();
  // Null installs a fresh in-memory local backend.
  static void SetCurrent(std::shared_ptr<GameServices> services);

 private:
  void RequestScreen(const ServicesScreenRequest& request);
};

}  // namespace engine
