// Something agents steer around while it is enabled: a standing car, a person who is not
// walking. Avoidance only: it never changes paths (no carving). A box is stood in for by a
// row of circles along its longer side, a capsule by one circle. Moving it moves the circles.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace navigation_internal {
class NavCrowd;
struct ObstacleRecord;
}  // namespace navigation_internal

enum class NavObstacleShape { BOX, CAPSULE };

class NavMeshObstacle final : public Component {
 public:
  CITYDRIVE_COMPONENT(NavMeshObstacle)

  NavMeshObstacle();
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("shape", &NavMeshObstacle::shape_);
    v("center", &NavMeshObstacle::center_);
    v("size", &NavMeshObstacle::size_);
    v("radius", &NavMeshObstacle::radius_);
    v("height", &NavMeshObstacle::height_);
  }
  // Out of line: the copy needs the complete record type.
  NavMeshObstacle(const NavMeshObstacle& other);
  ~NavMeshObstacle() override;

  NavObstacleShape Shape() const { return shape_; }
  void SetShape(NavObstacleShape shape);
  // In the object's local space (scaled with it).
  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center);
  // Box size; negative components are taken as their absolute value.
  Vector3 Size() const { return size_; }
  void SetSize(Vector3 size);
  // Capsule radius and height (metres).
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class navigation_internal::NavCrowd;
  void ShapeChanged();

  NavObstacleShape shape_ = NavObstacleShape::BOX;
  Vector3 center_;
  Vector3 size_ = Vector3::One();
  float radius_ = 0.5f;
  float height_ = 2.0f;
  std::unique_ptr<navigation_internal::ObstacleRecord> record_;
};

}  // namespace engine
