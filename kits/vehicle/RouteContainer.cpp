/*
 * Reads route points straight from the child transforms, so moving, adding or removing a child
 * changes the route at once.
 */
#include "kits/vehicle/RouteContainer.h"

#include <string>

#include "engine/core/Engine.h"

namespace kits {

engine::Vector3 RouteContainer::PointPosition(int index) const {
  int count = PointCount();
  if (count == 0) {
    return engine::Vector3::Zero();
  }
  // A remainder keeps the sign of the index: with 4 points, -1 gives -1, then 3.
  int wrapped = ((index % count) + count) % count;
  return OwnerTransform().GetChild(wrapped)->Position();
}

engine::SceneObject& RouteContainer::AddPoint(engine::Vector3 position) {
  engine::SceneObject& point =
      engine::CreateObject("Point " + std::to_string(PointCount()), &OwnerTransform());
  point.transform.SetPosition(position);
  return point;
}

}  // namespace kits
