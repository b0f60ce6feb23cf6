// The state a networked car's owner streams each tick, eleven values in this order: body
// position, rotation and velocity (world), then for the wheels FL, FR, RL, RR their position
// (local to the wheel's parent) and rotation (world). Another client wrote it, so reading checks
// it whole: a short record, a value of another type, a value that is not finite, a position
// outside the world, a speed above the cap or a rotation far from unit length drops the whole
// record (logged once per stream), and the reader keeps following the last good one. Small
// rotation deviations are renormalised.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkStream.h"

namespace game {

struct NetworkCarRecord {
  static constexpr int VALUES = 11;
  // The city is about a kilometre across.
  static constexpr float WORLD_EXTENT = 5000;
  static constexpr float MAX_SPEED = 150;  // m/s
  static constexpr float MAX_WHEEL_OFFSET = 10;
  static constexpr float ROTATION_TOLERANCE = 0.1f;

  struct Wheel {
    engine::Vector3 localPosition;
    engine::Quaternion rotation = engine::Quaternion::Identity();
  };

  engine::Vector3 position;
  engine::Quaternion rotation = engine::Quaternion::Identity();
  engine::Vector3 velocity;
  std::array<Wheel, 4> wheels;

  void Write(engine::NetworkStream& stream) const;
  // Always takes the record's values off the stream (as many as there are, up to eleven), so a
  // following component reads its own; none when the record fails a check, naming it in `why`.
  static std::optional<NetworkCarRecord> Read(engine::NetworkStream& stream,
                                              std::string* why = nullptr);
  // The rotation at unit length when it is near it; none otherwise or when not finite.
  static std::optional<engine::Quaternion> CheckedRotation(engine::Quaternion q);
};

}  // namespace game
