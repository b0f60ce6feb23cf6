// A headless world for tests: a current engine with one live scene, stepped by hand with a
// fixed frame time. Console logging is off while it lives (use engine::LogCapture to read lines).
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::testing {

class HeadlessWorld {
 public:
  static constexpr float FRAME_SECONDS = 1.0f / 60.0f;

  HeadlessWorld() : scene(engine.CreateScene("Test", 1)) {
    Log::SetConsoleEnabled(false);
    engine.MakeLive(scene);
  }
  ~HeadlessWorld() { Log::SetConsoleEnabled(true); }

  void Step(int frames = 1, float frameSeconds = FRAME_SECONDS) {
    engine.Step(frames, frameSeconds);
  }
  SceneObject& Create(std::string name, Transform* parent = nullptr) {
    return scene.CreateObject(std::move(name), parent);
  }

  Engine engine;
  Scene& scene;
};

}  // namespace engine::testing
