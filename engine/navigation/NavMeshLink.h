// An off-mesh link between two points in this object's local space (a crossing over a road, a
// kerb): baked into the mesh, crossed by agents by themselves, one way or both. Each end must
// lie within `radius` (horizontally) and the bake's maxClimb (vertically) of a surface.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavArea.h"

namespace engine {

class NavMeshLink final : public Component {
 public:
  CITYDRIVE_COMPONENT(NavMeshLink)

  Vector3 Start() const { return start_; }
  void SetStart(Vector3 localPoint) { start_ = localPoint; }
  Vector3 End() const { return end_; }
  void SetEnd(Vector3 localPoint) { end_ = localPoint; }
  bool Bidirectional() const { return bidirectional_; }
  void SetBidirectional(bool bidirectional) { bidirectional_ = bidirectional; }
  int Area() const { return area_; }
  // An area outside 0-14, or NOT_WALKABLE, is refused and logged.
  void SetArea(int area);
  float Radius() const { return radius_; }
  // Metres; negative values are taken as 0.
  void SetRadius(float radius);

 private:
  Vector3 start_;
  Vector3 end_{0, 0, 1};
  bool bidirectional_ = true;
  int area_ = NavArea::WALKABLE;
  float radius_ = 0.5f;
};

}  // namespace engine
