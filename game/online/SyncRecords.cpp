/*
 * Writes and reads the sync records value by value. Each reader takes its values in the order its
 * writer sends them, so a change to one side needs the same change to the other. Writers send
 * volume, pitch, intensity and position as given, and only wrap angles; the limits are applied on
 * reading, where an empty optional means the record is to be ignored.
 */
#include "game/online/SyncRecords.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

bool Finite(engine::Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Accepts 360 as well as the 0 to just under 360 that WrapAngle produces. NaN fails both
// comparisons.
bool IsAngle(float degrees) {
  return degrees >= 0 && degrees <= 360;
}

std::optional<engine::Quaternion> Rotation(engine::Vector3 degrees) {
  if (!Finite(degrees) || !IsAngle(degrees.x) || !IsAngle(degrees.y) || !IsAngle(degrees.z)) {
    return std::nullopt;
  }
  return engine::Quaternion::Euler(degrees);
}

// fmod keeps the sign of its input: 725 gives 5, while -90 stays -90 and needs the added 360 to
// become 270.
float WrapAngle(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) {
    wrapped += 360;
  }
  // fmod of a tiny negative number can round up to 360 itself.
  return wrapped >= 360 ? 0 : wrapped;
}

}  // namespace

engine::Vector3 SyncRecords::WrapAngles(engine::Vector3 degrees) {
  return {WrapAngle(degrees.x), WrapAngle(degrees.y), WrapAngle(degrees.z)};
}

void SyncRecords::WriteAngles(engine::NetworkStream& stream, const engine::Quaternion& rotation) {
  stream.SendNext(WrapAngles(rotation.EulerAngles()));
}

std::optional<engine::Quaternion> SyncRecords::ReadAngles(engine::NetworkStream& stream) {
  if (!stream.Expect(1)) {
    return std::nullopt;
  }
  engine::Vector3 angles = stream.ReceiveVector3();
  return stream.Failed() ? std::nullopt : Rotation(angles);
}

void SyncRecords::WritePose(engine::NetworkStream& stream, const Pose& pose) {
  stream.SendNext(pose.position);
  WriteAngles(stream, pose.rotation);
}

std::optional<SyncRecords::Pose> SyncRecords::ReadPose(engine::NetworkStream& stream) {
  if (!stream.Expect(2)) {
    return std::nullopt;
  }
  engine::Vector3 position = stream.ReceiveVector3();
  engine::Vector3 angles = stream.ReceiveVector3();
  // A bad angle drops the position too, so a pose is taken whole or not at all.
  std::optional<engine::Quaternion> rotation = Rotation(angles);
  if (stream.Failed() || !rotation) {
    return std::nullopt;
  }
  // Positions are pulled to the edge instead of refused: 6000 becomes 5000.
  auto clamp = [](float v) { return std::clamp(v, -WORLD_EXTENT, WORLD_EXTENT); };
  return Pose{{clamp(position.x), clamp(position.y), clamp(position.z)}, *rotation};
}

void SyncRecords::WriteSound(engine::NetworkStream& stream, const Sound& sound) {
  stream.SendNext(sound.playing);
  stream.SendNext(sound.volume);
  stream.SendNext(sound.pitch);
}

std::optional<SyncRecords::Sound> SyncRecords::ReadSound(engine::NetworkStream& stream) {
  if (!stream.Expect(3)) {
    return std::nullopt;
  }
  bool playing = stream.ReceiveBool();
  float volume = stream.ReceiveFloat();
  float pitch = stream.ReceiveFloat();
  if (stream.Failed()) {
    return std::nullopt;
  }
  // A pitch of 0 is raised to 0.1 and one of 8 lowered to 3.
  return Sound{playing, std::clamp(volume, 0.0f, 1.0f), std::clamp(pitch, MIN_PITCH, MAX_PITCH)};
}

void SyncRecords::WriteIntensity(engine::NetworkStream& stream, float intensity) {
  stream.SendNext(intensity);
}

std::optional<float> SyncRecords::ReadIntensity(engine::NetworkStream& stream) {
  if (!stream.Expect(1)) {
    return std::nullopt;
  }
  float intensity = stream.ReceiveFloat();
  // The failure test comes first, so a value from a failed stream is not clamped into a plausible
  // intensity.
  return stream.Failed() ? std::nullopt : std::optional(std::clamp(intensity, 0.0f, MAX_INTENSITY));
}

}  // namespace game
