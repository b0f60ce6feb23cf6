/*
 * Turns argv into an Options value with CLI11. Each flag writes straight into its Options field,
 * apart from --analytics and --time-of-day, which go through local strings and are converted once
 * parsing has succeeded. Single values are checked by validators during the parse, and the one
 * rule that spans two flags comes after it. An empty result means the program should stop with the
 * exit code set.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <limits>

#include "engine/render/QualitySettings.h"

namespace app {

namespace {

std::string QualityNames() {
  std::string out;
  for (const std::string& name : engine::QualitySettings::Names()) {
    out += (out.empty() ? "" : ", ") + name;
  }
  return out;
}

}  // namespace

// The shape is checked first, then the digits, and only then are numbers built, so the arithmetic
// never sees a bad character. "22:30" gives 22 + 30 / 60 = 22.5, and "24:00" fails the range
// check.
std::optional<float> ParseClock(std::string_view text) {
  int hours = 0, minutes = 0;
  auto colon = text.find(':');
  // One or two hour digits and exactly two for minutes: "7:30" has its colon at 1 and size 4, so
  // it passes, while "7:5" has size 3 and fails.
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3) {
    return std::nullopt;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the first colon is skipped, so a second one, a sign or a space is rejected here.
    if (i != colon && (text[i] < '0' || text[i] > '9')) {
      return std::nullopt;
    }
  }
  for (size_t i = 0; i < colon; ++i) {
    hours = hours * 10 + (text[i] - '0');
  }
  minutes = (text[colon + 1] - '0') * 10 + (text[colon + 2] - '0');
  if (hours > 23 || minutes > 59) {
    return std::nullopt;
  }
  return static_cast<float>(hours) + static_cast<float>(minutes) / 60.0f;
}

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
  Options options;
  CLI::App cli{"CityDrive: a 3D open-city car sandbox", "citydrive"};
  cli.set_version_flag("--version", std::string("citydrive ") + CITYDRIVE_VERSION);
  cli.add_flag("--headless", options.headless, "Run without a window or sound device");
  cli.add_flag("--demo", options.demo, "Play a short scripted tour of the city");
  cli.add_option("--frames", options.frames, "Stop after N frames")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  cli.add_option(
      "--prefs", options.prefsPath,
      "Progress file (default $XDG_DATA_HOME/citydrive/prefs.sqlite, or $CITYDRIVE_PREFS)");
  cli.add_option("--screenshot", options.screenshotPath, "Write a PNG of the last frame drawn");
  cli.add_flag("--fullscreen", options.fullscreen, "Start in full screen (F11 toggles)");
  std::string analytics = "on";
  cli.add_option("--analytics", analytics, "Usage events to the local analytics file (on|off)")
      ->check(CLI::IsMember({"on", "off"}));
  cli.add_option("--start-at", options.startAt,
                 "Start on foot before the first city place of this kind (e.g. gas_station), "
                 "the car beside");
  cli.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(64, 8192));
  cli.add_option("--height", options.height, "Window height in pixels")
      ->check(CLI::Range(64, 8192));
  cli.add_option("--seed", options.seed, "Seed of the game's random numbers");
  cli.add_option("--quality", options.quality,
                 "Graphics quality level, kept like the setting (" + QualityNames() + ")")
      ->check(CLI::Validator(
          [](std::string& name) {
            // CLI11 takes an empty string as valid and other text as the error to show.
            return engine::QualitySettings::Find(name) < 0 ? "no such quality level" : "";
          },
          "LEVEL"));
  std::string timeOfDay;
  cli.add_option("--time-of-day", timeOfDay,
                 "Start the day at this time, HH:MM (e.g. 22:30 for night)")
      ->check(CLI::Validator(
          [](std::string& text) { return ParseClock(text) ? "" : "expected HH:MM"; }, "HH:MM"));
  cli.add_option(
         "--server", options.server,
         "Room service HOST:PORT of a citydrive-server (default $CITYDRIVE_SERVER, else the "
         "in-process server)")
      ->envname("CITYDRIVE_SERVER");
  cli.add_option("--tuning", options.tuning,
                 "Store this tuning for the car the player starts with, e.g. "
                 "'{\"ChasisColor\":2,\"Wheel\":1,\"Number\":\"CD 2027\"}'");
  cli.add_flag("--free-ride", options.freeRide,
               "Drive into the city's online free ride and play it as a player would");
  cli.add_flag("--meet", options.meet, "Join the free-ride room at start and log the players met");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 throws for --help and --version too; exit prints the text and gives 0 for them, and an
    // error code for a bad flag.
    exitCode = cli.exit(e);
    return std::nullopt;
  }
  if (options.headless && options.screenshotPath) {
    std::cerr << "--screenshot needs a window: a --headless run draws nothing to save\n";
    exitCode = 2;
    return std::nullopt;
  }
  options.analyticsOff = analytics == "off";
  // Empty when the flag is absent, which leaves options.timeOfDay unset; given text has already
  // passed ParseClock in the validator.
  if (!timeOfDay.empty()) {
    options.timeOfDay = ParseClock(timeOfDay);
  }
  return options;
}

}  // namespace app
