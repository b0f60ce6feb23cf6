// Shares the city's sun with the room: the owner of the sun's scene identity (the master) sends
// where its day cycle stands, and every other device follows it (its sun stops turning by itself
// and stands where the master's does, below any local freeze such as the car service's, which is
// never sent). Following ends when the device leaves the room or becomes the master; its sun then
// turns on from the last rotation heard.
#pragma once

#include "engine/core/LogThrottle.h"
#include "engine/core/Ref.h"
#include "game/core/Sun.h"
#include "game/online/NetworkObject.h"

namespace game {

class NetworkSun final : public NetworkObject {
 public:
  CITYDRIVE_COMPONENT(NetworkSun)

  NetworkSun() = default;
  CITYDRIVE_COPY_BY_FIELDS(NetworkSun, NetworkObject)

  // The sun on the same object, found when created.
  engine::Ref<Sun> sun;

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnDisabled() override;
  void OnSerializeView(engine::NetworkStream& stream, const engine::NetworkCallInfo& info) override;

 private:
  engine::LogThrottle dropped_;
};

}  // namespace game
