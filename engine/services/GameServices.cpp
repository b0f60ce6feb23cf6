/*
 * Each Show call builds a request and passes it to RequestScreen, which invokes the event's
 * listeners or, when there are none, only logs. Current and SetCurrent both go through one shared
 * slot.
 */
#include "engine/services/GameServices.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/services/CurrentService.h"
#include "engine/services/LocalGameServices.h"

namespace engine {

namespace {

// Built on first use, so code that runs during static initialisation can call it too. The default
// backend gets an empty catalogue, so it declares no achievements or boards.
CurrentService<GameServices>& Slot() {
  static CurrentService<GameServices> slot([] {
    return std::make_shared<LocalGameServices>(std::filesystem::path(), ServicesCatalogue{});
  });
  return slot;
}

}  // namespace

void GameServices::ShowAchievements() {
  RequestScreen({ServicesScreen::ACHIEVEMENTS, {}});
}

void GameServices::ShowLeaderboards() {
  RequestScreen({ServicesScreen::LEADERBOARDS, {}});
}

void GameServices::ShowLeaderboard(std::string_view board) {
  RequestScreen({ServicesScreen::LEADERBOARD, std::string(board)});
}

void GameServices::RequestScreen(const ServicesScreenRequest& request) {
  if (onScreenRequested.RuntimeListenerCount() + onScreenRequested.PersistentListenerCount() == 0) {
    Log::Info("services: no achievements or leaderboards screen in this scene to open");
    return;
  }
  onScreenRequested.Invoke(request);
}

std::shared_ptr<GameServices> GameServices::Current() {
  return Slot().Get();
}

void GameServices::SetCurrent(std::shared_ptr<GameServices> services) {
  Slot().Set(std::move(services));
}

}  // namespace engine
