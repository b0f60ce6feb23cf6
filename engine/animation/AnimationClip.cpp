/*
 * Turns plain (time, value) keys into smooth curves, stores them per target and channel, and
 * samples them into pose offsets. Keys are sorted, given tangents by the looping or the held rule,
 * and put on the target's track. To play a clip, a caller maps normalized time to seconds with
 * TimeAt and passes that to Sample for each track.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

float Slope(const Keyframe& before, const Keyframe& after) {
  float span = after.time - before.time;
  // Two keys at the same time have no slope, so the result is flat instead of a division by zero.
  return span > 0 ? (after.value - before.value) / span : 0.0f;
}

// Catmull-Rom tangents; a held clip's end keys are flat so poses ease in and out.
AnimationCurve HeldCurve(std::vector<Keyframe> keys) {
  // Each inner key takes the slope between its neighbours: for (0, 0), (1, 10), (2, 40) the middle
  // tangent is 20. The end keys keep the zero tangents they came with.
  for (size_t i = 1; i + 1 < keys.size(); ++i) {
    keys[i].inTangent = keys[i].outTangent = Slope(keys[i - 1], keys[i + 1]);
  }
  return AnimationCurve(std::move(keys));
}

// One period of keys repeated once either side, so every time in [0, length) lies between two
// keys and the tangents at the ends see the keys across the wrap. A last key one length after
// the first is the first key again.
AnimationCurve LoopCurve(std::vector<Keyframe> keys, float length) {
  // With length 4, keys at 0, 1, 3 and 4 lose the one at 4 and become -1, 0, 1, 3, 4 after
  // padding. Without the drop, two keys would stand at 4 and two at 0. The list must not be empty
  // here.
  if (keys.size() > 1 && keys.back().time - keys.front().time >= length - Mathf::EPSILON) {
    keys.pop_back();
  }
  const size_t n = keys.size();
  std::vector<Keyframe> extended;
  extended.reserve(n + 2);
  Keyframe before = keys[n - 1];
  before.time -= length;
  Keyframe after = keys[0];
  after.time += length;
  extended.push_back(before);
  extended.insert(extended.end(), keys.begin(), keys.end());
  extended.push_back(after);
  for (size_t i = 1; i + 1 < extended.size(); ++i) {
    extended[i].inTangent = extended[i].outTangent = Slope(extended[i - 1], extended[i + 1]);
  }
  // The padding keys copy the tangents of the keys they repeat, so the slope matches across the
  // wrap.
  extended.front().inTangent = extended.front().outTangent = extended[n].outTangent;
  extended.back().inTangent = extended.back().outTangent = extended[1].outTangent;
  return AnimationCurve(std::move(extended));
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float lengthSeconds, bool loop)
    : name_(std::move(name)), length_(lengthSeconds), loop_(loop) {
  // The negated test also catches NaN. A positive length matters because Animator divides by it.
  if (!(length_ >= MIN_LENGTH_SECONDS)) {
    Log::Warning("AnimationClip '" + name_ + "': length " + std::to_string(lengthSeconds) +
                 " s is too short; using " + std::to_string(MIN_LENGTH_SECONDS) + " s");
    length_ = MIN_LENGTH_SECONDS;
  }
}

AnimationClip& AnimationClip::Curve(std::string_view target, ClipChannel channel,
                                    const std::vector<std::pair<float, float>>& keys) {
  std::vector<Keyframe> frames;
  frames.reserve(keys.size());
  for (const auto& [time, value] : keys) {
    frames.push_back({time, value, 0, 0});
  }
  std::stable_sort(frames.begin(), frames.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  AnimationCurve curve;
  // A single key makes a constant curve and needs no tangents. No keys at all store an empty
  // curve, which replaces what the channel held.
  if (frames.size() == 1) {
    curve = AnimationCurve(std::move(frames));
  } else if (!frames.empty()) {
    curve = loop_ ? LoopCurve(std::move(frames), length_) : HeldCurve(std::move(frames));
  }
  return Curve(target, channel, std::move(curve));
}

AnimationClip& AnimationClip::Curve(std::string_view target, ClipChannel channel,
                                    AnimationCurve curve) {
  TrackFor(target).curves[static_cast<size_t>(channel)] = std::move(curve);
  return *this;
}

float AnimationClip::TimeAt(float normalizedTime) const {
  if (loop_) {
    // Subtracting the floor wraps negative times too: -0.25 becomes 0.75 of the length, as does
    // 1.75.
    return (normalizedTime - std::floor(normalizedTime)) * length_;
  }
  return Mathf::Clamp01(normalizedTime) * length_;
}

BonePose AnimationClip::Sample(const ClipTrack& track, float seconds) {
  auto at = [&](ClipChannel channel) {
    // The channel's enum value is its index in the track's array, so the enum order and
    // CLIP_CHANNEL_COUNT must change together.
    return track.curves[static_cast<size_t>(channel)].Evaluate(seconds);
  };
  return {{at(ClipChannel::POSITION_X), at(ClipChannel::POSITION_Y), at(ClipChannel::POSITION_Z)},
          Quaternion::Euler(at(ClipChannel::ROTATION_X), at(ClipChannel::ROTATION_Y),
                            at(ClipChannel::ROTATION_Z))};
}

// The returned reference points into tracks_ and is good only until another track is added.
ClipTrack& AnimationClip::TrackFor(std::string_view target) {
  for (ClipTrack& track : tracks_) {
    if (track.target == target) {
      return track;
    }
  }
  tracks_.push_back({std::string(target), {}});
  return tracks_.back();
}

}  // namespace engine
