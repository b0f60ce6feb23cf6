#include "content/templates/WeaponModels.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "content/parts/PartBuilder.h"
#include "engine/audio/ClipSynth.h"

namespace content {
namespace {

constexpr float TWO_PI = 2 * std::numbers::pi_v<float>;
// Cylinders stand along y: this lays them along z.
constexpr engine::Vector3 ALONG_Z{90, 0, 0};

// Repeatable noise in -1..1 from a sample index.
float Hash(uint32_t n) {
  n = (n << 13U) ^ n;
  n = n * (n * n * 15731U + 789221U) + 1376312589U;
  return 1.0f - static_cast<float>(n & 0x7fffffffU) / 1073741824.0f;
}

}  // namespace

void WeaponModels::Draw(engine::SceneObject& parent, std::string_view id) {
  if (id == BAT) {
    AddCylinder(parent, "Grip", {0, 0, 0.1f}, 0.034f, 0.26f, "Tyre", ALONG_Z);
    AddCylinder(parent, "Handle", {0, 0, 0.3f}, 0.04f, 0.2f, "TreeTrunk", ALONG_Z);
    AddCylinder(parent, "Barrel", {0, 0, 0.6f}, 0.068f, 0.44f, "TreeTrunk", ALONG_Z);
    AddCylinder(parent, "Knob", {0, 0, -0.03f}, 0.05f, 0.03f, "TreeTrunk", ALONG_Z);
  } else if (id == CROWBAR) {
    AddCylinder(parent, "Bar", {0, 0, 0.35f}, 0.026f, 0.74f, "Metal", ALONG_Z);
    AddBox(parent, "Chisel", {0, 0, -0.03f}, {0.04f, 0.012f, 0.06f}, "Metal");
    AddBox(parent, "Claw", {0, 0.05f, 0.73f}, {0.026f, 0.1f, 0.026f}, "Metal");
    AddBox(parent, "ClawTip", {0, 0.09f, 0.69f}, {0.03f, 0.02f, 0.08f}, "Metal");
  }
}

std::shared_ptr<engine::AudioClip> WeaponModels::ShowSound() {
  static const auto clip = engine::ClipSynth::Click();
  return clip;
}

// Air rushing past: noise swelling and fading over a third of a second.
std::shared_ptr<engine::AudioClip> WeaponModels::FireSound() {
  static const auto clip = engine::ClipSynth::Render("WeaponSwoosh", 0.35f, [](float t) {
    const float swell = std::sin(std::numbers::pi_v<float> * t / 0.35f);
    const auto sample = static_cast<uint32_t>(t * engine::ClipSynth::SAMPLE_RATE);
    return 0.35f * swell * swell * (0.5f * Hash(sample) + 0.5f * Hash(sample / 2));
  });
  return clip;
}

// A dull knock: a low tone and a short burst, both dying away fast.
std::shared_ptr<engine::AudioClip> WeaponModels::HitSound() {
  static const auto clip = engine::ClipSynth::Render("WeaponThud", 0.25f, [](float t) {
    const float body = std::sin(TWO_PI * (80 - 60 * t) * t) * std::exp(-18 * t);
    const auto sample = static_cast<uint32_t>(t * engine::ClipSynth::SAMPLE_RATE);
    return 0.8f * body + 0.3f * Hash(sample) * std::exp(-60 * t);
  });
  return clip;
}

}  // namespace content
