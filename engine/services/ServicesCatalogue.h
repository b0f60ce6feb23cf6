// The achievements and leaderboards a game declares: identifiers, titles for the in-game
// screens, the steps an incremental achievement needs and which way a leaderboard ranks.
// Read from a JSON data asset; a bad entry is logged and skipped, the rest are kept.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AchievementDefinition {
  std::string id;
  std::string title;
  std::string description;
  // Steps that unlock an incremental achievement; 0 for one unlocked at once.
  int totalSteps = 0;
};

enum class ScoreOrder { HIGHER_IS_BETTER, LOWER_IS_BETTER };

struct LeaderboardDefinition {
  std::string id;
  std::string title;
  ScoreOrder order = ScoreOrder::HIGHER_IS_BETTER;
};

class ServicesCatalogue {
 public:
  std::vector<AchievementDefinition> achievements;
  std::vector<LeaderboardDefinition> leaderboards;

  // {"achievements":[{"id","title","description","totalSteps"}],
  //  "leaderboards":[{"id","title","order":"higher"|"lower"}]}. Malformed text gives an empty
  // catalogue; `source` names the text in log lines.
  static ServicesCatalogue FromJson(std::string_view text, std::string_view source);
  // Reads and parses a file; a missing or unreadable file gives an empty catalogue.
  static ServicesCatalogue FromFile(const std::filesystem::path& path);

  // Null when the catalogue does not name `id`.
  const AchievementDefinition* FindAchievement(std::string_view id) const;
  const LeaderboardDefinition* FindLeaderboard(std::string_view id) const;
};

}  // namespace engine
