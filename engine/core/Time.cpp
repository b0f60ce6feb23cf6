/*
 * Answers time queries from the current engine's clock, or from a constant default TimeState when
 * no engine exists, so readers need no check of their own. The time scale is the one value written
 * here, and without an engine that write is dropped.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

const TimeState& State() {
  static const TimeState idle;
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->Clock() : idle;
}

}  // namespace

float Time::DeltaTime() {
  const TimeState& t = State();
  return t.inPhysicsStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() {
  return State().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
  return State().fixedDeltaTime;
}
float Time::TimeScale() {
  return State().timeScale;
}

void Time::SetTimeScale(float scale) {
  // Written as a negated comparison so that NaN, which fails any comparison, is refused along with
  // negative values.
  if (!(scale >= 0)) {
    Log::Error("Time scale " + std::to_string(scale) + " refused: it must be 0 or more");
    return;
  }
  if (Engine* engine = Engine::TryCurrent()) {
    engine->Clock().timeScale = scale;
  }
}

double Time::GameTime() {
  return State().gameTime;
}
double Time::RealTimeSinceStartup() {
  return State().realTime;
}
double Time::TimeSinceSceneLoad() {
  return State().gameTime - State().sceneLoadGameTime;
}
int64_t Time::FrameCount() {
  return State().frameCount;
}

}  // namespace engine
