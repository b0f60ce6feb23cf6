/*
 * Builds each prop clip once, on its first call, and shares it as const; the curves start and end
 * at 0, so both clips return the prop to where it was.
 */
#include "engine/animation/PropClips.h"

namespace engine {

std::shared_ptr<const AnimationClip> PropClips::Swing() {
  static const std::shared_ptr<const AnimationClip> clip = [] {
    auto c = std::make_shared<AnimationClip>("Swing", 0.5f, false);
    // Positive pitch turns the tip down.
    c->Curve("", ClipChannel::ROTATION_X, {{0, 0}, {0.12f, -35}, {0.25f, 60}, {0.5f, 0}});
    // The three curves turn at the same times: drawn back until 0.12, through the blow by 0.25, at
    // rest again by 0.5.
    c->Curve("", ClipChannel::ROTATION_Y, {{0, 0}, {0.12f, 10}, {0.25f, -25}, {0.5f, 0}});
    c->Curve("", ClipChannel::POSITION_Z, {{0, 0}, {0.12f, -0.05f}, {0.25f, 0.12f}, {0.5f, 0}});
    return c;
  }();
  return clip;
}

std::shared_ptr<const AnimationClip> PropClips::Hold() {
  static const std::shared_ptr<const AnimationClip> clip = [] {
    auto c = std::make_shared<AnimationClip>("Hold", 2, true);
    c->Curve("", ClipChannel::ROTATION_X, {{0, 0}, {1, 2}, {2, 0}});
    c->Curve("", ClipChannel::POSITION_Y, {{0, 0}, {1, -0.006f}, {2, 0}});
    return c;
  }();
  return clip;
}

}  // namespace engine
