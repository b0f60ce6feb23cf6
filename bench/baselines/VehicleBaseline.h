// Bullet's own raycast vehicles on a flat mesh ground with no engine layer around them, for the
// vehicle benchmark: each car a box chassis above its centre of mass on four raycast wheels,
// rear drive and front steer, held to one command for the whole run. The benchmark fills the
// measurements from the kit's car and lays its own cars out by CarStart, so both sides match.
#pragma once

#include <array>
#include <memory>

#include "engine/math/Vector3.h"

namespace bench {

struct VehicleBaselineParams {
  int cars = 0;
  float spacing = 80;       // metres between neighbouring starts
  float groundHalf = 1000;  // the ground is a square of twice this side at y 0

  float mass = 0;
  engine::Vector3 chassisSize;    // the body box
  engine::Vector3 chassisCenter;  // the box's centre in the car's frame
  engine::Vector3 centerOfMass;   // in the car's frame; the wheel mounts lie at y 0 of that frame
  float mountHeight = 0;          // of the mounts above the ground at the start
  float wheelRadius = 0;
  float track = 0;      // left to right mounts
  float wheelBase = 0;  // front to rear mounts
  float suspensionDistance = 0;

  float springStiffness = 35000;  // N/m per wheel
  // Bullet's own damper terms, relative to the spring's critical damping.
  float suspensionCompression = 0.8f;
  float suspensionDamping = 1.2f;
  float frictionSlip = 1.1f;
  float rollInfluence = 0.1f;

  float driveForce = 0;  // N on each rear wheel while below the speed cap, none above it
  float speedCapKmh = 0;
  float steerRadians = 0;  // of both front wheels
};

class VehicleBaseline {
 public:
  // Starts on a grid of ten columns, `spacing` apart, at y 0.
  static engine::Vector3 CarStart(int index, float spacing);
  // The ground's two triangles are (0, 1, 2) and (0, 2, 3) of these corners.
  static std::array<engine::Vector3, 4> GroundCorners(float groundHalf);

  explicit VehicleBaseline(const VehicleBaselineParams& params);
  ~VehicleBaseline();
  VehicleBaseline(const VehicleBaseline&) = delete;
  VehicleBaseline& operator=(const VehicleBaseline&) = delete;

  // Applies the command to every car, then one world step of `seconds`.
  void Step(float seconds);
  int CarCount() const;
  // Unsigned: how fast car `index` goes, in km/h.
  float SpeedKmh(int index) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace bench
