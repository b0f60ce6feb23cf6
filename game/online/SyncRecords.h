// The stream records of the small sync components, written by the owner and read back by every
// other device: a pose (position, Euler angles), the sun's Euler angles, a sound (playing,
// volume, pitch) and a lamp's intensity. Angles are degrees in [0, 360) applied Z, X, Y.
// Another device wrote what is read: a record is dropped whole when the stream has failed by its
// end (a value missing, of another type or not finite, there or in a record before it, whose
// values would be out of step) or an angle is out of range; positions, volume, pitch and
// intensity are clamped to what the game can show.
#pragma once

#include <optional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkStream.h"

namespace game {

class SyncRecords {
 public:
  // Metres from the origin on each axis: the city is about a kilometre across.
  static constexpr float WORLD_EXTENT = 5000;
  static constexpr float MIN_PITCH = 0.1f;
  static constexpr float MAX_PITCH = 3;
  static constexpr float MAX_INTENSITY = 1;

  struct Pose {
    engine::Vector3 position;
    engine::Quaternion rotation;
  };
  struct Sound {
    bool playing = false;
    float volume = 1;
    float pitch = 1;
  };

  static void WriteAngles(engine::NetworkStream& stream, const engine::Quaternion& rotation);
  static std::optional<engine::Quaternion> ReadAngles(engine::NetworkStream& stream);

  static void WritePose(engine::NetworkStream& stream, const Pose& pose);
  static std::optional<Pose> ReadPose(engine::NetworkStream& stream);

  static void WriteSound(engine::NetworkStream& stream, const Sound& sound);
  static std::optional<Sound> ReadSound(engine::NetworkStream& stream);

  static void WriteIntensity(engine::NetworkStream& stream, float intensity);
  static std::optional<float> ReadIntensity(engine::NetworkStream& stream);

  // Each angle brought into [0, 360): -90 goes out as 270.
  static engine::Vector3 WrapAngles(engine::Vector3 degrees);
};

}  // namespace game
