/*
 * Runs a weapon's sounds and the timing of its strikes. Fire starts two routines side by side:
 * Strike holds firing_ for fireTime, and HitLater waits timeToHit before asking the subclass for
 * the hit.
 */
#include "game/ownership/Weapon.h"

#include "engine/core/Engine.h"

namespace game {

void Weapon::OnCreated() {
  engine::SceneObject& holder = engine::CreateObject("FireAudio", &Owner().transform);
  holder.transform.SetLocalPosition({});
  holder.transform.SetLocalRotation(engine::Quaternion::Identity());
  auto& source = holder.AddComponent<engine::AudioSource>();
  source.clip = idleSound;
  source.minDistance = 0.5f;
  source.maxDistance = 5;
  source.loop = true;
  source.playOnAwake = false;
  source.spatialBlend = 1;
  source.volume = soundVolume;
  audio = &source;
}

void Weapon::OnEnabled() {
  engine::AudioSource* source = audio.Get();
  if (!source) {
    return;
  }
  if (idleSound) {
    source->clip = idleSound;
    source->Play();
  }
  // The one-shot plays over the idle loop without replacing the source's clip.
  if (showSound) {
    source->PlayOneShot(showSound);
  }
}

void Weapon::OnDisabled() {
  // The strike routine stops with the weapon before it could clear the flag.
  firing_ = false;
}

void Weapon::Fire() {
  if (firing_) {
    return;
  }
  // With the default times the hit falls at 0.5 seconds and the next strike can start after 1.
  StartRoutine(Strike());
  StartRoutine(HitLater());
}

engine::Routine Weapon::Strike() {
  firing_ = true;
  PlayOnce(fireSound);
  OnFire();
  co_await engine::WaitSeconds{fireTime};
  firing_ = false;
}

engine::Routine Weapon::HitLater() {
  co_await engine::WaitSeconds{timeToHit};
  if (OnHit()) {
    PlayOnce(hitSound);
  }
}

void Weapon::PlayOnce(const std::shared_ptr<engine::AudioClip>& clip) {
  if (engine::AudioSource* source = audio.Get(); source && clip) {
    source->PlayOneShot(clip);
  }
}

}  // namespace game
