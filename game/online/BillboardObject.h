// Keeps a world-space canvas (a name tag) turned to a camera on every physics step. A world-space
// canvas reads unmirrored when its forward points away from the viewer, so the billboard faces
// along the direction from `lookTransform` to `mainTransform`. A camera closer than a millimetre
// keeps the last rotation; straight above or below, the world forward serves as up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class BillboardObject final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(BillboardObject)

  static constexpr float MIN_DISTANCE = 0.001f;

  bool useCustomTransform = false;
  engine::Ref<engine::SceneObject> customTransform;
  engine::Ref<engine::SceneObject> lookTransform;
  // Kept for content; not used.
  bool freezeX = false;
  bool freezeY = false;
  bool freezeZ = false;
  engine::Ref<engine::SceneObject> selfTransform;
  engine::Ref<engine::SceneObject> mainTransform;

  BillboardObject() = default;
  template <class V>
  static void Fields(V&& v) {
    v("useCustomTransform", &BillboardObject::useCustomTransform);
    v("customTransform", &BillboardObject::customTransform);
    v("lookTransform", &BillboardObject::lookTransform);
    v("freezeX", &BillboardObject::freezeX);
    v("freezeY", &BillboardObject::freezeY);
    v("freezeZ", &BillboardObject::freezeZ);
  }
  CITYDRIVE_COPY_BY_FIELDS(BillboardObject, engine::Component)

  // Turns the billboard now.
  void Face();

 protected:
  void OnCreated() override;
  void OnPhysicsStep() override;
};

}  // namespace game
