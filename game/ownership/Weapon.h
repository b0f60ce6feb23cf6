// A hand weapon the walking player carries: one model per weapon under the player's holder,
// active while it is shown. A strike (Fire) plays the fire sound and the swing at once and,
// timeToHit seconds in, performs the hit (and plays the hit sound when something was reached);
// no new strike starts for fireTime seconds. The weapon plays its idle loop and show sound when
// shown; its sound source "FireAudio" is made under it when it is created.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Sprite.h"

namespace game {

class Weapon : public engine::Component {
 public:
  std::string id;
  engine::Sprite fireIcon;
  float range = 1;
  int32_t damage = 10;
  float timeToHit = 0.5f;
  float fireTime = 1;
  std::shared_ptr<engine::AudioClip> showSound;
  // Carried but never played: the weapon's own source stops as the weapon is put away.
  std::shared_ptr<engine::AudioClip> hideSound;
  std::shared_ptr<engine::AudioClip> idleSound;
  std::shared_ptr<engine::AudioClip> fireSound;
  std::shared_ptr<engine::AudioClip> hitSound;
  float soundVolume = 0.5f;
  engine::Ref<engine::AudioSource> audio;

  bool IsFiring() const { return firing_; }
  // Ignored while a strike is in progress.
  void Fire();

 protected:
  // The strike's visuals.
  virtual void OnFire() = 0;
  // Performs the hit; true when something was reached.
  virtual bool OnHit() = 0;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::Routine Strike();
  engine::Routine HitLater();
  void PlayOnce(const std::shared_ptr<engine::AudioClip>& clip);

  bool firing_ = false;
};

}  // namespace game
