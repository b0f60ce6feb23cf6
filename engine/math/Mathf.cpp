/*
 * Eases a value toward a target with one damped spring step per call. The speed lives in the
 * caller's velocity reference, so each moving value needs its own.
 */
#include "engine/math/Mathf.h"

#include <algorithm>

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
  // The negated test also catches a NaN deltaTime; velocity stays untouched.
  if (!(deltaTime > 0.0f)) {
    return current;
  }
  smoothTime = std::max(0.0001f, smoothTime);
  // A spring critically damped at omega, integrated with a cheap approximation of exp(-x).
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float maxChange = maxSpeed * smoothTime;
  // Limits the pull, not the position; an infinite maxSpeed leaves it unchanged.
  float change = Clamp(current - target, -maxChange, maxChange);
  float goal = target;
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Both sides agree once the step passes goal: from 0 toward 10, a result of 10.2 snaps to 10.
  if ((goal - current > 0.0f) == (result > goal)) {
    result = goal;
    velocity = 0.0f;
  }
  return result;
}

}  // namespace engine
