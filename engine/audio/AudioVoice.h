// One sound a backend plays: a source's own clip, or a one-shot over it. The audio system sends
// every live voice to the backend each frame with its gain already worked out (master volume,
// source volume, distance roll-off), so every backend hears the same thing; a voice missing from
// a frame's list has ended.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class VoiceState { PLAYING, PAUSED };

struct AudioVoice {
  std::uint64_t id = 0;
  std::shared_ptr<AudioClip> clip;
  VoiceState state = VoiceState::PLAYING;
  float timeSeconds = 0;  // position in the clip
  // Changes whenever the position jumps (a start, a restart, a seek): the backend seeks then.
  std::uint64_t startCount = 0;
  bool loop = false;
  float gain = 1;
  float pitch = 1;
  // Direction to the sound in the listener's frame (X right, Y up, Z forward), shortened by the
  // 2D part of the spatial blend: zero is straight ahead, centred.
  Vector3 listenerDirection;
};

}  // namespace engine
