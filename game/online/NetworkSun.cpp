/*
 * Keeps a sun in step with its owner's through the stream. The owner writes the cycle rotation, a
 * remotely driven copy follows what it reads, and OnFrame ends the following once the object is no
 * longer driven from elsewhere.
 */
#include "game/online/NetworkSun.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/online/NetworkPresence.h"
#include "game/online/SyncRecords.h"

namespace game {

void NetworkSun::OnCreated() {
  // The base call sets the object's activity by `type`; without it this override would drop that
  // step.
  NetworkObject::OnCreated();
  sun = engine::Ref<Sun>(Owner().GetComponent<Sun>());
  if (!sun) {
    engine::Log::Warning("NetworkSun: no sun on " + Owner().Name() + "; nothing is shared");
  }
}

void NetworkSun::OnFrame() {
  Sun* s = sun.Get();
  if (s && s->IsFollowing() && !NetworkPresence::DrivenRemotely(Owner())) {
    s->StopFollowing();
  }
}

void NetworkSun::OnDisabled() {
  if (Sun* s = sun.Get()) {
    s->StopFollowing();
  }
}

void NetworkSun::OnSerializeView(engine::NetworkStream& stream, const engine::NetworkCallInfo&) {
  Sun* s = sun.Get();
  if (stream.IsWriting()) {
    SyncRecords::WriteAngles(stream, s ? s->CycleRotation() : OwnerTransform().Rotation());
    return;
  }
  // Read before the sun and ownership are checked, so the record leaves the stream even when it is
  // then ignored.
  std::optional<engine::Quaternion> rotation = SyncRecords::ReadAngles(stream);
  if (!rotation) {
    dropped_.Write(engine::LogLevel::WARNING, "NetworkSun: a malformed sun record was dropped");
    return;
  }
  if (s && NetworkPresence::DrivenRemotely(Owner())) {
    s->Follow(*rotation);
  }
}

}  // namespace game
