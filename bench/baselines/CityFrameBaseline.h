// A city frame's physics and navigation done by bare Bullet and a bare Detour crowd, for the
// city-frame benchmark: a mirror of every collision object, rigid body and joint of the engine's
// current physics world (sharing its shapes), filtered by the engine's pair rule, with the
// kinematic bodies and moving colliders put where the engine put them this frame, the player's
// car on four spring rays, one ray down per traffic car, and the same crowd agents.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/baselines/NavCrowdBaseline.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMesh.h"

namespace engine {
class RigidBody;
}  // namespace engine

namespace bench {

struct CityWheel {
  engine::Vector3 mount;  // in the car's frame (its object pose)
  float radius = 0;
  float suspension = 0;  // metres of travel
  float spring = 0;      // N/m
  float damper = 0;      // N s/m
  uint32_t mask = ~0u;   // the layers its ray rolls on
};

class CityFrameBaseline {
 public:
  CityFrameBaseline(std::shared_ptr<engine::NavMesh> mesh, int agents);
  ~CityFrameBaseline();
  CityFrameBaseline(const CityFrameBaseline&) = delete;
  CityFrameBaseline& operator=(const CityFrameBaseline&) = delete;

  // Copies the engine's physics world as it stands. `car` drives on `wheels` with `driveForce`
  // newtons below `speedCap` m/s; each of `rayCasters` casts one ray `rayLength` down per step
  // from `rayHeight` above its object against `rayMask`.
  void Mirror(const engine::RigidBody& car, std::vector<CityWheel> wheels, float driveForce,
              float speedCap, std::vector<const engine::RigidBody*> rayCasters, float rayHeight,
              float rayLength, uint32_t rayMask);
  NavCrowdBaseline& Crowd() { return crowd_; }

  // Reads the poses the engine gave its moving objects this frame (outside the measured work).
  void ReadPoses();
  // Rays the engine casts straight down this step besides the car's and the casters' (a
  // walker's ground probe), each `length` long against `mask`; set before Step.
  struct DownRay {
    engine::Vector3 origin;
    float length = 0;
    uint32_t mask = 0;
  };
  void SetDownRays(std::vector<DownRay> rays);
  // The measured work: the moves, the rays and the car's forces, the crowd, one world step and
  // a walk over the contact points.
  void Step(float seconds);

  int BodyCount() const;
  int JointCount() const;
  int ContactCount() const { return contacts_; }
  int RayHits() const { return rayHits_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  NavCrowdBaseline crowd_;
  int contacts_ = 0;
  int rayHits_ = 0;
};

}  // namespace bench
