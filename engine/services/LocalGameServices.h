// The game-services platform kept on this machine: sign-in always succeeds (unless refused for
// a test) and completes at the start of the next frame; the local player id is a random id made
// once per installation; achievements and leaderboard bests live in the services database.
// Unlocks and reports made while signed out are dropped, as a phone platform drops them.
// Used from the main thread only.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/services/GameServices.h"
#include "engine/services/ServicesCatalogue.h"
#include "engine/services/ServicesDatabase.h"

namespace engine {

class LocalGameServices final : public GameServices {
 public:
  static constexpr const char* PLAYER_ID_IDENTITY = "local_player_id";

  // An empty path keeps everything in memory.
  LocalGameServices(const std::filesystem::path& databasePath, ServicesCatalogue catalogue);

  void Authenticate(std::function<void(bool)> onComplete) override;
  bool IsAuthenticated() const override { return signedIn_; }
  std::string LocalUserId() const override { return signedIn_ ? playerId_ : std::string(); }
  std::shared_ptr<const UserPicture> LocalUserPicture() const override;
  void SignOut() override;

  void UnlockAchievement(std::string_view id) override;
  void IncrementAchievement(std::string_view id, int steps, int maxSteps = 0) override;
  void ReportProgress(std::string_view id, double progressPercent) override;
  void ReportScore(std::string_view board, int64_t score) override;

  std::vector<AchievementState> Achievements() const override;
  std::vector<LeaderboardState> Leaderboards() const override;

  // Test switches: a refused sign-in completes with false; a picture stands for one the
  // platform has loaded.
  void SetRefuseSignIn(bool refuse) { refuseSignIn_ = refuse; }
  void SetLoadedPicture(std::shared_ptr<const UserPicture> picture) {
    picture_ = std::move(picture);
  }
  const ServicesDatabase& Database() const { return database_; }

 private:
  void CompleteSignIn(const std::function<void(bool)>& onComplete);
  bool CheckSignedIn(std::string_view call, std::string_view id) const;
  int StepGoal(const AchievementRecord& record) const;
  // Stores what `change` makes of the record and logs a fresh unlock.
  void UpdateAchievement(std::string_view id,
                         const std::function<bool(AchievementRecord&)>& change);

  ServicesDatabase database_;
  ServicesCatalogue catalogue_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::shared_ptr<const UserPicture> picture_;
  std::string playerId_;
  bool signedIn_ = false;
  bool refuseSignIn_ = false;
};

}  // namespace engine
