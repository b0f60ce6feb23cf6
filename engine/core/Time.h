// Game time as the components see it. Frame time is the real frame time (capped at
// MAX_FRAME_SECONDS) times the time scale; inside a physics-step hook it reads the fixed step.
// Read through the current engine: Time::DeltaTime().
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
  static constexpr float FIXED_STEP_SECONDS = 0.02f;
  static constexpr float MAX_FRAME_SECONDS = 0.333f;

  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = FIXED_STEP_SECONDS;
  float timeScale = 1;
  double gameTime = 0;  // scaled seconds since start
  double realTime = 0;  // unscaled seconds since start
  double sceneLoadGameTime = 0;
  int64_t frameCount = 0;
  double physicsAccumulator = 0;
  bool inPhysicsStep = false;
};

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static float TimeScale();
  // 0 freezes frame time, game-time waits and physics; negative values are refused.
  static void SetTimeScale(float scale);
  static double GameTime();
  static double RealTimeSinceStartup();
  static double TimeSinceSceneLoad();
  static int64_t FrameCount();
};

}  // namespace engine
