#include "app/HeadlessLoop.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace app {
namespace {
constexpr int DEFAULT_FRAMES = 600;
}  // namespace

int RunHeadless(engine::Engine& engine, const Options& options, const StopCheck& stop) {
  const int frames = options.frames.value_or(DEFAULT_FRAMES);
  for (int i = 0; i < frames; ++i) {
    engine.Frame(FIXED_FRAME_SECONDS);
    if (std::optional<int> code = stop ? stop() : std::nullopt) {
      return *code;
    }
  }
  engine::Scene* scene = engine.ActiveScene();
  std::printf("citydrive: %d frames, %.2f s simulated, scene %s\n", frames, engine.Clock().gameTime,
              scene ? scene->Name().c_str() : "none");
  return 0;
}

}  // namespace app
