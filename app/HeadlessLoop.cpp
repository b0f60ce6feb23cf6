/*
 * Steps the engine by a fixed frame time until the frame budget is spent or the stop check, asked
 * after each frame, gives a code.
 */
#include "app/HeadlessLoop.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace app {
namespace {
constexpr int DEFAULT_FRAMES = 600;
constexpr int DEMO_FRAMES = 60 * 240;  // the tour ends the run well before
}  // namespace

int RunHeadless(engine::Engine& engine, const Options& options, const StopCheck& stop) {
  // An explicit frame count wins over both defaults, and 0 runs no frame.
  const int budget = options.frames.value_or(options.demo ? DEMO_FRAMES : DEFAULT_FRAMES);
  int frames = 0;
  while (frames < budget) {
    engine.Frame(FIXED_FRAME_SECONDS);
    ++frames;
    // Code 0 ends the loop but still prints the summary.
    if (std::optional<int> code = stop ? stop() : std::nullopt) {
      if (*code != 0) {
        return *code;
      }
      break;
    }
  }
  engine::Scene* scene = engine.ActiveScene();
  std::printf("citydrive: %d frames, %.2f s simulated, scene %s\n", frames, engine.Clock().gameTime,
              scene ? scene->Name().c_str() : "none");
  return 0;
}

}  // namespace app
