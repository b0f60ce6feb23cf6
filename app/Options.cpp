/*
 * Binds each flag to a variable, lets CLI11 parse argv into them, and turns a parse stop into an
 * exit code; fields whose flag is absent keep their defaults.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

namespace app {

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
  Options options;
  CLI::App cli{"CityDrive: a 3D open-city car sandbox", "citydrive"};
  cli.add_flag("--headless", options.headless, "Run without a window or sound device");
  cli.add_flag("--demo", options.demo, "Play a short scripted tour of the city");
  // Zero and negative numbers are refused, so a given budget is at least 1.
  cli.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::PositiveNumber);
  cli.add_option(
      "--prefs", options.prefsPath,
      "Progress file (default $XDG_DATA_HOME/citydrive/prefs.sqlite, or $CITYDRIVE_PREFS)");
  cli.add_option("--screenshot", options.screenshotPath, "Write a PNG of the last frame drawn");
  cli.add_flag("--fullscreen", options.fullscreen, "Start in full screen (F11 toggles)");
  // Held as text and turned into analyticsOff after parsing; the match is case-sensitive, so OFF
  // is an error.
  std::string analytics = "on";
  cli.add_option("--analytics", analytics, "Usage events to the local analytics file (on|off)")
      ->check(CLI::IsMember({"on", "off"}));
  cli.add_option("--start-at", options.startAt,
                 "Start on foot before the first city place of this kind (e.g. gas_station)");
  cli.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(64, 8192));
  cli.add_option("--height", options.height, "Window height in pixels")
      ->check(CLI::Range(64, 8192));
  cli.add_option("--seed", options.seed, "Seed of the game's random numbers");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help lands here too, as CLI11 throws for it; exit prints the text and returns 0 for help,
    // nonzero for an error.
    exitCode = cli.exit(e);
    return std::nullopt;
  }
  options.analyticsOff = analytics == "off";
  return options;
}

}  // namespace app
