// A bare Bullet world with no engine layer around it, for the physics benchmark: a ground,
// `bodies` unit boxes and `triggers` trigger boxes laid out by the functions below. The benchmark
// builds the same scene from components and steps both, so the figures compare like with like.
#pragma once

#include <memory>

#include "engine/math/Vector3.h"

namespace bench {

class PhysicsBaseline {
 public:
  static constexpr float GROUND_HALF = 40.0f;  // the ground is a box 80 x 1 x 80, top at y 0

  static engine::Vector3 BodyStart(int index);
  // The velocity each body is given at the start of round `round` (every second of play).
  static engine::Vector3 KickVelocity(int index, int round);
  static engine::Vector3 TriggerPosition(int index);
  static engine::Vector3 TriggerSize() { return {4, 2, 4}; }

  PhysicsBaseline(int bodies, int triggers);
  ~PhysicsBaseline();
  PhysicsBaseline(const PhysicsBaseline&) = delete;
  PhysicsBaseline& operator=(const PhysicsBaseline&) = delete;

  void Kick(int round);
  // One step, then a walk over the contact points (what any game would read).
  void Step(float seconds);
  int ContactCount() const { return contacts_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  int contacts_ = 0;
};

}  // namespace bench
