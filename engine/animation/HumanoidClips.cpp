/*
 * Builds the humanoid clips from key tables, each key a time in seconds paired with a value for
 * one channel of one bone. ClipMaker turns the tables into curves and derives right-side keys from
 * left ones, by mirroring for poses or by a half-cycle shift for gaits, which go through MakeGait.
 * Each public function builds its clip on the first call, in a function-local static, and returns
 * that same const instance from then on. In the looping clips a table's last key repeats its first
 * value, so the wrap shows no jump.
 */
#include "engine/animation/HumanoidClips.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/HumanBone.h"

namespace engine {
namespace {

// Signs of the rest pose: a hanging limb swings forward with negative X and out to its side
// with Z away from the body (negative on the left); knees bend with positive X, elbows with
// negative X; the spine leans forward with positive X; positive Y turns towards the right.
using Keys = std::vector<std::pair<float, float>>;

constexpr ClipChannel RX = ClipChannel::ROTATION_X;
constexpr ClipChannel RY = ClipChannel::ROTATION_Y;
constexpr ClipChannel RZ = ClipChannel::ROTATION_Z;
constexpr ClipChannel PY = ClipChannel::POSITION_Y;
constexpr ClipChannel PZ = ClipChannel::POSITION_Z;

class ClipMaker {
 public:
  ClipMaker(const char* name, float length, bool loop)
      : clip_(std::make_shared<AnimationClip>(name, length, loop)) {}

  ClipMaker& Set(HumanBone bone, ClipChannel channel, const Keys& keys) {
    clip_->Curve(HumanBoneName(bone), channel, keys);
    return *this;
  }
  // The same keys half a cycle later: the other side of a gait.
  ClipMaker& SetHalfCycleLater(HumanBone bone, ClipChannel channel, Keys keys) {
    const float length = clip_->Length();
    // The closing key repeats the first one a full cycle later, so after the shift both would land
    // on the same time: in Walk, 0 goes to 0.5, and 1 goes to 1.5, which wraps to 0.5. The
    // tolerance absorbs float rounding, and a single key is left alone.
    if (keys.size() > 1 && keys.back().first - keys.front().first >= length - 1e-5f) {
      keys.pop_back();
    }
    for (auto& key : keys) {
      key.first = std::fmod(key.first + length / 2, length);
    }
    // Wrapping puts the list out of order. Pairs sort by time first, so Walk's upper leg keys come
    // out as 20, -10, -25, -5 at 0, 0.25, 0.5, 0.75.
    std::sort(keys.begin(), keys.end());
    return Set(bone, channel, keys);
  }
  // Left keys mirrored onto the right side: X and Y as they are, Z negated.
  ClipMaker& Sides(HumanBone left, HumanBone right, ClipChannel channel, Keys keys) {
    Set(left, channel, keys);
    // Turns about Y and Z change sign across the body's middle plane, while swings about X do not:
    // {{0, -6}} on RZ gives -6 on the left and 6 on the right, both away from the body.
    if (channel == RZ || channel == RY) {
      for (auto& key : keys) {
        key.second = -key.second;
      }
    }
    return Set(right, channel, keys);
  }
  // Moves the pointer out, which leaves the maker empty: this has to be the last call on it.
  std::shared_ptr<const AnimationClip> Done() { return std::move(clip_); }

 private:
  std::shared_ptr<AnimationClip> clip_;
};

using B = HumanBone;

// One gait: the left side's keys, the right side half a cycle later.
struct Gait {
  const char* name;
  float length;
  // The limb lists describe the left side and are shifted for the right; the hips and chest lists
  // are used as they are. Walk and Run fill this struct by position, and the lists share one type,
  // so reordering them would swap motions without a compile error.
  Keys upperLeg, lowerLeg, upperArm, lowerArm, hipsHeight, hipsYaw, chestYaw;
  float lean;
};

std::shared_ptr<const AnimationClip> MakeGait(const Gait& g) {
  ClipMaker m(g.name, g.length, true);
  // Leg and arm lists of one side start in opposite directions (in Walk the leg at -25, forward,
  // and the arm at 18, back), so with the shift each arm swings along with the opposite leg.
  m.Set(B::LEFT_UPPER_LEG, RX, g.upperLeg).SetHalfCycleLater(B::RIGHT_UPPER_LEG, RX, g.upperLeg);
  m.Set(B::LEFT_LOWER_LEG, RX, g.lowerLeg).SetHalfCycleLater(B::RIGHT_LOWER_LEG, RX, g.lowerLeg);
  m.Set(B::LEFT_UPPER_ARM, RX, g.upperArm).SetHalfCycleLater(B::RIGHT_UPPER_ARM, RX, g.upperArm);
  m.Set(B::LEFT_LOWER_ARM, RX, g.lowerArm).SetHalfCycleLater(B::RIGHT_LOWER_ARM, RX, g.lowerArm);
  m.Sides(B::LEFT_UPPER_ARM, B::RIGHT_UPPER_ARM, RZ, {{0, -6}});
  m.Set(B::HIPS, PY, g.hipsHeight).Set(B::HIPS, RY, g.hipsYaw);
  m.Set(B::CHEST, RY, g.chestYaw).Set(B::SPINE, RX, {{0, g.lean}});
  // The head tips back by 0.6 of the lean to keep the face up: Run leans 11 at the spine and takes
  // back 6.6 here, Walk 3 and 1.8.
  m.Set(B::HEAD, RX, {{0, -g.lean * 0.6f}});
  return m.Done();
}

}  // namespace

std::shared_ptr<const AnimationClip> HumanoidClips::Idle() {
  static const auto clip = [] {
    ClipMaker m("Idle", 3, true);
    // The chest leans in while the spine straightens, both turning at 1.5, the middle of the loop.
    // Arms and hips turn at that time too, so the body moves as in one slow breath.
    m.Set(B::CHEST, RX, {{0, 0}, {1.5f, 1.5f}, {3, 0}});
    m.Set(B::SPINE, RX, {{0, 1}, {1.5f, 0}, {3, 1}});
    m.Sides(B::LEFT_UPPER_ARM, B::RIGHT_UPPER_ARM, RZ, {{0, -4}, {1.5f, -5.5f}, {3, -4}});
    m.Sides(B::LEFT_UPPER_ARM, B::RIGHT_UPPER_ARM, RX, {{0, 2}, {1.5f, 0}, {3, 2}});
    m.Sides(B::LEFT_LOWER_ARM, B::RIGHT_LOWER_ARM, RX, {{0, -8}, {1.5f, -12}, {3, -8}});
    m.Set(B::HEAD, RY, {{0, 0}, {0.8f, 6}, {1.6f, 0}, {2.3f, -4}, {3, 0}});
    m.Set(B::HIPS, PY, {{0, 0}, {1.5f, -0.005f}, {3, 0}});
    return m.Done();
  }();
  return clip;
}

// The hips are lowest at 0 and 0.5, when a heel strikes, so they bob twice per cycle while each
// limb swings once. Hips and chest turn against each other, 5 against -8 at the start.
std::shared_ptr<const AnimationClip> HumanoidClips::Walk() {
  // Left heel strikes at 0, right at half the cycle.
  static const auto clip = MakeGait({
      "Walk",
      1.0f,
      {{0, -25}, {0.25f, -5}, {0.5f, 20}, {0.75f, -10}, {1, -25}},
      {{0, 4}, {0.2f, 12}, {0.5f, 22}, {0.65f, 55}, {0.85f, 25}, {1, 4}},
      {{0, 18}, {0.5f, -18}, {1, 18}},
      {{0, -12}, {0.5f, -28}, {1, -12}},
      {{0, -0.025f}, {0.25f, 0}, {0.5f, -0.025f}, {0.75f, 0}, {1, -0.025f}},
      {{0, 5}, {0.5f, -5}, {1, 5}},
      {{0, -8}, {0.5f, 8}, {1, -8}},
      3,
  });
  return clip;
}

std::shared_ptr<const AnimationClip> HumanoidClips::Run() {
  // Half a cycle is 0.33 here. Every list closes exactly at the length of 0.66, which is how the
  // shift recognises the closing key and drops it; a new length needs these times changed with it.
  static const auto clip = MakeGait({
      "Run",
      0.66f,
      {{0, -45}, {0.17f, -15}, {0.33f, 28}, {0.5f, -10}, {0.66f, -45}},
      {{0, 15}, {0.12f, 35}, {0.3f, 40}, {0.45f, 105}, {0.58f, 60}, {0.66f, 15}},
      {{0, 40}, {0.33f, -40}, {0.66f, 40}},
      {{0, -70}, {0.33f, -95}, {0.66f, -70}},
      {{0, -0.05f}, {0.17f, 0}, {0.33f, -0.05f}, {0.5f, 0}, {0.66f, -0.05f}},
      {{0, 8}, {0.33f, -8}, {0.66f, 8}},
      {{0, -14}, {0.33f, 14}, {0.66f, -14}},
      11,
  });
  return clip;
}

std::shared_ptr<const AnimationClip> HumanoidClips::Sit() {
  static const auto clip = [] {
    ClipMaker m("Sit", 4, true);
    m.Set(B::HIPS, PY, {{0, -0.42f}}).Set(B::HIPS, PZ, {{0, -0.05f}});
    // Thigh and knee nearly cancel out: -88 at the hip and 85 at the knee leave the shin about 3
    // off vertical, with the feet under the knees.
    m.Sides(B::LEFT_UPPER_LEG, B::RIGHT_UPPER_LEG, RX, {{0, -88}});
    m.Sides(B::LEFT_UPPER_LEG, B::RIGHT_UPPER_LEG, RZ, {{0, -6}});
    m.Sides(B::LEFT_LOWER_LEG, B::RIGHT_LOWER_LEG, RX, {{0, 85}});
    m.Set(B::SPINE, RX, {{0, -4}, {2, -3}, {4, -4}});
    m.Set(B::CHEST, RX, {{0, 6}, {2, 8}, {4, 6}});
    m.Sides(B::LEFT_UPPER_ARM, B::RIGHT_UPPER_ARM, RX, {{0, -28}});
    m.Sides(B::LEFT_UPPER_ARM, B::RIGHT_UPPER_ARM, RZ, {{0, -8}});
    m.Sides(B::LEFT_LOWER_ARM, B::RIGHT_LOWER_ARM, RX, {{0, -48}, {2, -52}, {4, -48}});
    m.Set(B::HEAD, RY, {{0, 0}, {1.2f, -8}, {2.6f, 6}, {4, 0}});
    return m.Done();
  }();
  return clip;
}

std::shared_ptr<const AnimationClip> HumanoidClips::Angry() {
  static const auto clip = [] {
    ClipMaker m("Angry", 1.2f, true);
    m.Set(B::SPINE, RX, {{0, 8}, {0.6f, 11}, {1.2f, 8}});
    // Chest, head and fist shake twice within one loop, while the spine sways once.
    m.Set(B::CHEST, RY, {{0, -6}, {0.3f, 4}, {0.6f, -6}, {0.9f, 4}, {1.2f, -6}});
    // The right fist shakes up high; the left hand rests on the hip.
    m.Set(B::RIGHT_UPPER_ARM, RX, {{0, -75}, {0.3f, -95}, {0.6f, -75}, {0.9f, -95}, {1.2f, -75}});
    m.Set(B::RIGHT_UPPER_ARM, RZ, {{0, 20}});
    m.Set(B::RIGHT_LOWER_ARM, RX, {{0, -40}, {0.3f, -85}, {0.6f, -40}, {0.9f, -85}, {1.2f, -40}});
    m.Set(B::LEFT_UPPER_ARM, RZ, {{0, -40}}).Set(B::LEFT_UPPER_ARM, RX, {{0, 15}});
    m.Set(B::LEFT_LOWER_ARM, RX, {{0, -95}}).Set(B::LEFT_LOWER_ARM, RY, {{0, 60}});
    m.Set(B::HEAD, RX, {{0, 6}})
        .Set(B::HEAD, RY, {{0, -7}, {0.3f, 7}, {0.6f, -7}, {0.9f, 7}, {1.2f, -7}});
    m.Sides(B::LEFT_UPPER_LEG, B::RIGHT_UPPER_LEG, RZ, {{0, -7}});
    return m.Done();
  }();
  return clip;
}

std::shared_ptr<const AnimationClip> HumanoidClips::WaveHello() {
  static const auto clip = [] {
    ClipMaker m("WaveHello", 1.2f, true);
    // The right arm high and out, the forearm swinging side to side over the head.
    m.Set(B::RIGHT_UPPER_ARM, RZ, {{0, 150}});
    m.Set(B::RIGHT_UPPER_ARM, RX, {{0, -15}});
    m.Set(B::RIGHT_LOWER_ARM, RZ, {{0, -30}, {0.3f, 25}, {0.6f, -30}, {0.9f, 25}, {1.2f, -30}});
    m.Set(B::LEFT_UPPER_ARM, RZ, {{0, -5}});
    m.Set(B::LEFT_LOWER_ARM, RX, {{0, -10}});
    m.Set(B::CHEST, RZ, {{0, -3}, {0.6f, -5}, {1.2f, -3}});
    m.Set(B::HEAD, RZ, {{0, -6}}).Set(B::HEAD, RX, {{0, -4}});
    return m.Done();
  }();
  return clip;
}

std::shared_ptr<const AnimationClip> HumanoidClips::FallDead() {
  static const auto clip = [] {
    // The last values here are the first values of GetUp (hips at -0.8 and -88, head turned 35),
    // so one follows the other without a jump. Change them in both.
    ClipMaker m("FallDead", 1.2f, false);
    // Knees give, then the body tips backwards onto the ground.
    m.Set(B::HIPS, PY, {{0, 0}, {0.4f, -0.28f}, {0.95f, -0.8f}, {1.05f, -0.78f}, {1.2f, -0.8f}});
    m.Set(B::HIPS, PZ, {{0, 0}, {0.4f, -0.1f}, {1.0f, -0.35f}});
    // Going to -90 and back to -88, together with the height's small rise to -0.78 at 1.05, makes
    // the body settle as it lands.
    m.Set(B::HIPS, RX, {{0, 0}, {0.4f, -15}, {0.95f, -90}, {1.2f, -88}});
    m.Set(B::HIPS, RY, {{0, 0}, {1.2f, 12}});
    m.Sides(B::LEFT_UPPER_LEG, B::RIGHT_UPPER_LEG, RX,
            {{0, 0}, {0.4f, -40}, {1.0f, -8}, {1.2f, -4}});
    m.Sides(B::LEFT_UPPER_LEG, B::RIGHT_UPPER_LEG, RZ, {{0, 0}, {1.2f, -10}});
    m.Sides(B::LEFT_LOWER_LEG, B::RIGHT_LOWER_LEG, RX, {{0, 0}, {0.4f, 60}, {1.0f, 12}, {1.2f, 6}});
    m.Sides(B::LEFT_UPPER_ARM, B::RIGHT_UPPER_ARM, RZ,
            {{0, 0}, {0.5f, -35}, {1.0f, -70}, {1.2f, -65}});
    m.Sides(B::LEFT_UPPER_ARM, B::RIGHT_UPPER_ARM, RX, {{0, 0}, {0.5f, -40}, {1.2f, -10}});
    m.Sides(B::LEFT_LOWER_ARM, B::RIGHT_LOWER_ARM, RX, {{0, 0}, {0.5f, -30}, {1.2f, -15}});
    m.Set(B::SPINE, RX, {{0, 0}, {0.4f, 15}, {1.0f, 0}});
    m.Set(B::HEAD, RX, {{0, 0}, {0.5f, 20}, {1.0f, -15}, {1.2f, -12}});
    m.Set(B::HEAD, RY, {{0, 0}, {1.2f, 35}});
    return m.Done();
  }();
  return clip;
}

std::shared_ptr<const AnimationClip> HumanoidClips::GetUp() {
  static const auto clip = [] {
    ClipMaker m("GetUp", 1.8f, false);
    // From lying on the back: sit up, pull the feet in, push up through a crouch to stand.
    m.Set(B::HIPS, PY, {{0, -0.8f}, {0.5f, -0.76f}, {1.1f, -0.45f}, {1.8f, 0}});
    m.Set(B::HIPS, PZ, {{0, -0.35f}, {0.5f, -0.3f}, {1.1f, -0.1f}, {1.8f, 0}});
    // At 1.1 the hips are upright but still 0.45 low, with thighs at -95 and knees at 115: that is
    // the crouch, and the remaining 0.7 brings hips and limbs to 0.
    m.Set(B::HIPS, RX, {{0, -88}, {0.5f, -35}, {1.1f, 0}, {1.8f, 0}});
    m.Set(B::HIPS, RY, {{0, 12}, {0.8f, 0}});
    m.Set(B::SPINE, RX, {{0, 0}, {0.5f, 35}, {1.1f, 35}, {1.8f, 0}});
    m.Sides(B::LEFT_UPPER_LEG, B::RIGHT_UPPER_LEG, RX,
            {{0, -4}, {0.5f, -60}, {1.1f, -95}, {1.8f, 0}});
    m.Sides(B::LEFT_UPPER_LEG, B::RIGHT_UPPER_LEG, RZ, {{0, -10}, {0.6f, -12}, {1.8f, 0}});
    m.Sides(B::LEFT_LOWER_LEG, B::RIGHT_LOWER_LEG, RX,
            {{0, 6}, {0.5f, 110}, {1.1f, 115}, {1.8f, 0}});
    m.Sides(B::LEFT_UPPER_ARM, B::RIGHT_UPPER_ARM, RX,
            {{0, -10}, {0.5f, 30}, {1.1f, -40}, {1.8f, 0}});
    m.Sides(B::LEFT_UPPER_ARM, B::RIGHT_UPPER_ARM, RZ, {{0, -65}, {0.5f, -20}, {1.8f, 0}});
    m.Sides(B::LEFT_LOWER_ARM, B::RIGHT_LOWER_ARM, RX,
            {{0, -15}, {0.5f, -5}, {1.1f, -40}, {1.8f, 0}});
    m.Set(B::HEAD, RX, {{0, -12}, {0.5f, 15}, {1.1f, 5}, {1.8f, 0}});
    m.Set(B::HEAD, RY, {{0, 35}, {0.6f, 0}});
    return m.Done();
  }();
  return clip;
}

std::shared_ptr<const AnimationClip> HumanoidClips::Strike() {
  static const auto clip = [] {
    // Each list starts and ends at 0, the rest pose. The wind-up takes 0.2 and the blow 0.14, so
    // the arm comes down much faster than it returns.
    ClipMaker m("Strike", 0.6f, false);
    // Wind up over the right shoulder, then swing down and across.
    m.Set(B::RIGHT_UPPER_ARM, RX, {{0, 0}, {0.2f, -155}, {0.34f, -45}, {0.6f, 0}});
    m.Set(B::RIGHT_UPPER_ARM, RZ, {{0, 0}, {0.2f, 25}, {0.34f, -10}, {0.6f, 0}});
    m.Set(B::RIGHT_LOWER_ARM, RX, {{0, 0}, {0.2f, -70}, {0.34f, -10}, {0.6f, 0}});
    m.Set(B::SPINE, RX, {{0, 0}, {0.2f, -6}, {0.34f, 16}, {0.6f, 0}});
    m.Set(B::CHEST, RY, {{0, 0}, {0.2f, 18}, {0.34f, -20}, {0.6f, 0}});
    m.Set(B::LEFT_UPPER_LEG, RX, {{0, 0}, {0.3f, -18}, {0.6f, 0}});
    m.Set(B::LEFT_LOWER_LEG, RX, {{0, 0}, {0.3f, 20}, {0.6f, 0}});
    return m.Done();
  }();
  return clip;
}

}  // namespace engine
