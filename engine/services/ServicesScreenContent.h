// What the in-game achievements and leaderboards screens list: a heading and one row per
// achievement (title, description, state) or per board (title, the local best), in the order the
// services give. Labels are composite formats, so the game can localise them.
#pragma once

#include <string>
#include <vector>

#include "engine/services/GameServices.h"

namespace engine {

struct ServicesScreenLabels {
  std::string achievementsHeading = "Achievements";
  std::string leaderboardsHeading = "Leaderboards";
  std::string unlocked = "Unlocked";
  std::string locked = "Locked";
  std::string steps = "{0} / {1}";      // steps done, steps needed
  std::string progress = "{0:0}%";      // percent done
  std::string bestScore = "Best: {0}";  // the local best
  std::string noScore = "No score yet";
};

struct ServicesScreenRow {
  std::string id;  // of the achievement or board
  std::string title;
  std::string detail;
  std::string state;
  bool done = false;  // unlocked, or the board has a score
};

struct ServicesScreenContent {
  std::string heading;
  std::vector<ServicesScreenRow> rows;

  // A LEADERBOARD request lists that one board (no row when it is unknown).
  static ServicesScreenContent Build(const GameServices& services,
                                     const ServicesScreenRequest& request,
                                     const ServicesScreenLabels& labels);
};

}  // namespace engine
