// A clip made in code: for each target, curves of its local rotation (Euler degrees, applied
// Z, X, Y) and position (metres) as offsets from the target's rest pose, over the clip's length.
// A looping clip wraps its time; any other holds its last pose. A target is a humanoid bone
// name ("LeftUpperLeg"), a child path ("Model/Blade") or "" for the animated object itself.
// Channels without keys stay at rest. Clips are immutable once shared with an animator.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/BonePose.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

enum class ClipChannel { ROTATION_X, ROTATION_Y, ROTATION_Z, POSITION_X, POSITION_Y, POSITION_Z };

constexpr int CLIP_CHANNEL_COUNT = 6;

struct ClipTrack {
  std::string target;
  std::array<AnimationCurve, CLIP_CHANNEL_COUNT> curves;
};

class AnimationClip {
 public:
  // Lengths below MIN_LENGTH_SECONDS are raised to it with a log line.
  static constexpr float MIN_LENGTH_SECONDS = 0.001f;

  AnimationClip(std::string name, float lengthSeconds, bool loop);

  // Sets one channel from (seconds, value) keys with smooth tangents; a looping clip's tangents
  // wrap round its ends, a held clip eases in and out of its end keys.
  AnimationClip& Curve(std::string_view target, ClipChannel channel,
                       const std::vector<std::pair<float, float>>& keys);
  AnimationClip& Curve(std::string_view target, ClipChannel channel, AnimationCurve curve);

  const std::string& Name() const { return name_; }
  float Length() const { return length_; }
  bool Loop() const { return loop_; }
  const std::vector<ClipTrack>& Tracks() const { return tracks_; }

  // Seconds into the clip at a normalized time (1 = one play-through): wrapped when looping,
  // clamped otherwise.
  float TimeAt(float normalizedTime) const;
  // The offset of one of this clip's tracks at `seconds` into the clip.
  static BonePose Sample(const ClipTrack& track, float seconds);

 private:
  ClipTrack& TrackFor(std::string_view target);

  std::string name_;
  float length_;
  bool loop_;
  std::vector<ClipTrack> tracks_;
};

}  // namespace engine
