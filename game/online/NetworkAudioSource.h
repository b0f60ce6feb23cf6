// Shares a sound source of a networked object: the owner sends whether it plays, its volume and
// its pitch each tick; the other devices start or pause their copy (a source already playing is
// not restarted) and ease volume and pitch towards what they heard. It observes the identity
// among its parents when created; with no identity or no source there it logs once and stays
// idle.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/LogThrottle.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkReceiver.h"

namespace game {

class NetworkAudioSource final : public engine::NetworkReceiver {
 public:
  CITYDRIVE_COMPONENT(NetworkAudioSource)

  // Per second, the share of the gap to the heard value closed (times the frame time, at most 1).
  static constexpr float FOLLOW_RATE = 10;

  engine::Ref<engine::AudioSource> source;
  engine::Ref<engine::NetworkIdentity> pv;
  float volume = 1;
  float pitch = 1;

  NetworkAudioSource() = default;
  CITYDRIVE_COPY_BY_FIELDS(NetworkAudioSource, NetworkReceiver)

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;
  void OnSerializeView(engine::NetworkStream& stream, const engine::NetworkCallInfo& info) override;

 private:
  engine::LogThrottle dropped_;
};

}  // namespace game
