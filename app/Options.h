// The command line of the game: run mode, frame budget, where progress is kept, screenshots.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

struct Options {
  bool headless = false;
  bool demo = false;          // a scripted tour: what scripts/run shows without a display
  std::optional<int> frames;  // stop after this many frames
  std::optional<std::string> prefsPath;
  std::optional<std::string> screenshotPath;
  std::optional<std::string> startAt;  // a city place kind the walker starts before
  bool fullscreen = false;
  bool analyticsOff = false;  // --analytics off
  int width = 1280;
  int height = 720;
  unsigned seed = 0;
  std::optional<std::string> quality;  // a graphics quality level's name
  std::optional<float> timeOfDay;      // hours, 0 to 24: the sun and the city's lights held there
  // The room service, "HOST:PORT" (--server, else $CITYDRIVE_SERVER); none: the in-process one.
  std::optional<std::string> server;
  // A tuning text (JSON) stored for the car the player starts with.
  std::optional<std::string> tuning;
  bool freeRide = false;  // drive into the online free ride as a player would
  bool meet = false;  // join the free-ride room at start and log who is there (a bot for checks)
};

// "HH:MM" (00:00 to 23:59) as hours; nullopt for anything else.
std::optional<float> ParseClock(std::string_view text);

// Parses argv. Returns the exit code in `exitCode` when the program should stop now
// (--help, or a bad flag, which is reported on stderr).
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);

}  // namespace app
