/*
 * Turns what the game services report into rows of ready text, so a screen needs no knowledge of
 * achievements or scores. Build chooses the list from the requested screen and hands each entry to
 * a row helper, which picks the label that fits its state. The result is a copy, so later unlocks
 * or scores show only after another Build.
 */
#include "engine/services/ServicesScreenContent.h"

#include <array>

#include "engine/core/TextFormat.h"

namespace engine {

namespace {

ServicesScreenRow AchievementRow(const AchievementState& a, const ServicesScreenLabels& labels) {
  ServicesScreenRow row{a.id, a.title, a.description, {}, a.unlocked};
  // The first match wins, so an unlocked achievement shows no counts; with the default labels, 3
  // of 10 steps reads "3 / 10".
  if (a.unlocked) {
    row.state = labels.unlocked;
  } else if (a.totalSteps > 0) {
    std::array<FormatArg, 2> args{a.steps, a.totalSteps};
    row.state = FormatList(labels.steps, args);
  } else if (a.progressPercent > 0) {
    std::array<FormatArg, 1> args{a.progressPercent};
    row.state = FormatList(labels.progress, args);
  } else {
    row.state = labels.locked;
  }
  return row;
}

ServicesScreenRow BoardRow(const LeaderboardState& b, const ServicesScreenLabels& labels) {
  // The no-score label stands unless a best exists, so a real best of 0 still shows.
  ServicesScreenRow row{b.id, b.title, {}, labels.noScore, b.hasScore};
  if (b.hasScore) {
    std::array<FormatArg, 1> args{b.bestScore};
    row.state = FormatList(labels.bestScore, args);
  }
  return row;
}

}  // namespace

ServicesScreenContent ServicesScreenContent::Build(const GameServices& services,
                                                   const ServicesScreenRequest& request,
                                                   const ServicesScreenLabels& labels) {
  ServicesScreenContent content;
  if (request.screen == ServicesScreen::ACHIEVEMENTS) {
    content.heading = labels.achievementsHeading;
    for (const AchievementState& a : services.Achievements()) {
      content.rows.push_back(AchievementRow(a, labels));
    }
    return content;
  }
  content.heading = labels.leaderboardsHeading;
  for (const LeaderboardState& b : services.Leaderboards()) {
    if (request.screen == ServicesScreen::LEADERBOARDS || b.id == request.board) {
      content.rows.push_back(BoardRow(b, labels));
    }
  }
  return content;
}

}  // namespace engine
