#include "game/online/SyncRecords.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/net/NetValue.h"

namespace game {
namespace {

using engine::NetValue;
using engine::NetValueType;

// Takes the record's `N` values whatever they hold, so the next record starts where it should;
// nothing when one is missing or of another type than `types` names.
template <size_t N>
std::optional<std::array<NetValue, N>> Take(engine::NetworkStream& stream,
                                            const std::array<NetValueType, N>& types) {
  std::array<NetValue, N> values;
  bool whole = true;
  for (size_t i = 0; i < N; ++i) {
    if (stream.Remaining() <= 0) {
      whole = false;
      break;
    }
    values[i] = stream.ReceiveNext();
    whole = whole && values[i].Type() == types[i];
  }
  if (!whole) {
    return std::nullopt;
  }
  return values;
}

bool Finite(engine::Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsAngle(float degrees) {
  return degrees >= 0 && degrees <= 360;
}

std::optional<engine::Quaternion> Rotation(engine::Vector3 degrees) {
  if (!Finite(degrees) || !IsAngle(degrees.x) || !IsAngle(degrees.y) || !IsAngle(degrees.z)) {
    return std::nullopt;
  }
  return engine::Quaternion::Euler(degrees);
}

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
  auto values = Take<1>(stream, {NetValueType::VECTOR3});
  if (!values) {
    return std::nullopt;
  }
  return Rotation((*values)[0].AsVector3());
}

void SyncRecords::WritePose(engine::NetworkStream& stream, const Pose& pose) {
  stream.SendNext(pose.position);
  WriteAngles(stream, pose.rotation);
}

std::optional<SyncRecords::Pose> SyncRecords::ReadPose(engine::NetworkStream& stream) {
  auto values = Take<2>(stream, {NetValueType::VECTOR3, NetValueType::VECTOR3});
  if (!values) {
    return std::nullopt;
  }
  engine::Vector3 position = (*values)[0].AsVector3();
  std::optional<engine::Quaternion> rotation = Rotation((*values)[1].AsVector3());
  if (!Finite(position) || !rotation) {
    return std::nullopt;
  }
  auto clamp = [](float v) { return std::clamp(v, -WORLD_EXTENT, WORLD_EXTENT); };
  return Pose{{clamp(position.x), clamp(position.y), clamp(position.z)}, *rotation};
}

void SyncRecords::WriteSound(engine::NetworkStream& stream, const Sound& sound) {
  stream.SendNext(sound.playing);
  stream.SendNext(sound.volume);
  stream.SendNext(sound.pitch);
}

std::optional<SyncRecords::Sound> SyncRecords::ReadSound(engine::NetworkStream& stream) {
  auto values = Take<3>(stream, {NetValueType::BOOL, NetValueType::FLOAT, NetValueType::FLOAT});
  if (!values) {
    return std::nullopt;
  }
  float volume = (*values)[1].AsFloat();
  float pitch = (*values)[2].AsFloat();
  if (!std::isfinite(volume) || !std::isfinite(pitch)) {
    return std::nullopt;
  }
  return Sound{(*values)[0].AsBool(), std::clamp(volume, 0.0f, 1.0f),
               std::clamp(pitch, MIN_PITCH, MAX_PITCH)};
}

void SyncRecords::WriteIntensity(engine::NetworkStream& stream, float intensity) {
  stream.SendNext(intensity);
}

std::optional<float> SyncRecords::ReadIntensity(engine::NetworkStream& stream) {
  auto values = Take<1>(stream, {NetValueType::FLOAT});
  if (!values) {
    return std::nullopt;
  }
  float intensity = (*values)[0].AsFloat();
  if (!std::isfinite(intensity)) {
    return std::nullopt;
  }
  return std::clamp(intensity, 0.0f, MAX_INTENSITY);
}

}  // namespace game
