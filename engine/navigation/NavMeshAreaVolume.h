// A box in this object's local space (rotated and scaled with it) that sets its area on the
// baked surface inside it, over whatever the surface's source said. NOT_WALKABLE cuts the
// surface out. Later volumes (in hierarchy order) win over earlier ones where they overlap.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavArea.h"

namespace engine {

class NavMeshAreaVolume final : public Component {
 public:
  CITYDRIVE_COMPONENT(NavMeshAreaVolume)

  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center) { center_ = center; }
  Vector3 Size() const { return size_; }
  // Negative components are taken as their absolute value.
  void SetSize(Vector3 size);
  int Area() const { return area_; }
  // An area outside 0-14 is refused and logged.
  void SetArea(int area);

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::One();
  int area_ = NavArea::WALKABLE;
};

}  // namespace engine
