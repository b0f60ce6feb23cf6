// citydrive: the game. A window when there is a display, else (or with --headless) the same
// game without window or sound device.
#include "app/GameWindow.h"
#include "app/HeadlessLoop.h"
#include "app/Options.h"
#include "app/ProgressStore.h"
#include "engine/core/Engine.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  std::optional<app::Options> options = app::ParseOptions(argc, argv, exitCode);
  if (!options) {
    return exitCode;
  }
  app::InstallProgressStore(options->prefsPath);
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("Empty", 0);
  engine.MakeLive(scene);
  if (!options->headless) {
    return app::RunWindowed(engine, *options);
  }
  return app::RunHeadless(engine, *options);
}
