// Shares a car lamp of a networked object: the owner sends the lamp's intensity each tick, the
// other devices light their copy with what they heard (through the lamp's lighting operation,
// which also works on a lamp whose own logic is switched off). It observes the identity among its
// parents when created; with no identity or no lamp there it logs once and stays idle.
#pragma once

#include "engine/core/LogThrottle.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkReceiver.h"
#include "game/interaction/CarLightBase.h"

namespace game {

class NetworkLight final : public engine::NetworkReceiver {
 public:
  CITYDRIVE_COMPONENT(NetworkLight)

  engine::Ref<CarLightBase> light;
  float intensity = 0;
  engine::Ref<engine::NetworkIdentity> pv;

  NetworkLight() = default;
  CITYDRIVE_COPY_BY_FIELDS(NetworkLight, NetworkReceiver)

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnSerializeView(engine::NetworkStream& stream, const engine::NetworkCallInfo& info) override;

 private:
  engine::LogThrottle dropped_;
};

}  // namespace game
