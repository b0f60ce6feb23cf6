/*
 * Copies a transform through the stream: the writing side sends position and rotation as one pose,
 * the reading side applies them directly. Activity by type is inherited from NetworkObject.
 */
#include "game/online/NetworkTransform.h"

#include "engine/core/SceneObject.h"
#include "game/online/SyncRecords.h"

namespace game {

void NetworkTransform::OnSerializeView(engine::NetworkStream& stream,
                                       const engine::NetworkCallInfo&) {
  engine::Transform& self = OwnerTransform();
  if (stream.IsWriting()) {
    SyncRecords::WritePose(stream, {self.Position(), self.Rotation()});
    return;
  }
  // Position and rotation change together or not at all; a bad record leaves the transform where
  // it was.
  if (std::optional<SyncRecords::Pose> pose = SyncRecords::ReadPose(stream)) {
    self.SetPosition(pose->position);
    self.SetRotation(pose->rotation);
  } else {
    dropped_.Write(engine::LogLevel::WARNING, "NetworkTransform: a malformed pose record for " +
                                                  Owner().Name() + " was dropped");
  }
}

}  // namespace game
