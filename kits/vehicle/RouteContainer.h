// An ordered route for races and computer drivers: its points are the positions of its child
// objects in child order, inactive ones included. A car passes a point when it comes within
// passDistance of it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"

namespace kits {

class RouteContainer final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(RouteContainer)

  float passDistance = 10;  // metres

  int PointCount() const { return OwnerTransform().ChildCount(); }
  // World position of point `index`; an index outside the route wraps around it (zero for an
  // empty route).
  engine::Vector3 PointPosition(int index) const;
  // Appends a point at a world position, as a new child.
  engine::SceneObject& AddPoint(engine::Vector3 position);
};

}  // namespace kits
