// The hand weapons' looks and sounds, made in code: a wooden bat and a steel crowbar, drawn
// along +z from the grip at the origin (as held: the tip points ahead), and the synthesised
// show, swoosh and thud clips.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"

namespace content {

class WeaponModels {
 public:
  static constexpr std::string_view BAT = "bat";
  static constexpr std::string_view CROWBAR = "crowbar";

  // The weapon's meshes under `parent`; nothing for an unknown id.
  static void Draw(engine::SceneObject& parent, std::string_view id);
  static std::shared_ptr<engine::AudioClip> ShowSound();
  static std::shared_ptr<engine::AudioClip> FireSound();
  static std::shared_ptr<engine::AudioClip> HitSound();
};

}  // namespace content
