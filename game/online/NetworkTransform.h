// Shares an object's world pose: the owner sends its position and Euler angles each tick, the
// other devices set them as received (no smoothing: meant for kinematic or static objects with
// a scene identity that observes this component).
#pragma once

#include "engine/core/LogThrottle.h"
#include "game/online/NetworkObject.h"

namespace game {

class NetworkTransform final : public NetworkObject {
 public:
  CITYDRIVE_COMPONENT(NetworkTransform)

  NetworkTransform() = default;
  CITYDRIVE_COPY_BY_FIELDS(NetworkTransform, NetworkObject)

 protected:
  void OnSerializeView(engine::NetworkStream& stream, const engine::NetworkCallInfo& info) override;

 private:
  engine::LogThrottle dropped_;
};

}  // namespace game
