/*
 * Holds an obstacle's shape settings and keeps the crowd informed: enabling registers it,
 * disabling unregisters it, and each setter stores its value, then marks the crowd's record, if
 * there is one, as dirty.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include <cmath>

#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

NavMeshObstacle::NavMeshObstacle(const NavMeshObstacle& other) : Component(other) {
  CopyFields(*this, other);
}

NavMeshObstacle::NavMeshObstacle() = default;
NavMeshObstacle::~NavMeshObstacle() = default;

void NavMeshObstacle::OnEnabled() {
  NavigationSystem::Current().Crowd().Register(*this);
}

void NavMeshObstacle::OnDisabled() {
  // Goes through the crowd kept in the record rather than the current system, and does nothing
  // when either is null.
  if (record_ && record_->crowd) {
    record_->crowd->Unregister(*this);
  }
}

void NavMeshObstacle::ShapeChanged() {
  if (record_) {
    record_->dirty = true;
  }
}

void NavMeshObstacle::SetShape(NavObstacleShape shape) {
  shape_ = shape;
  ShapeChanged();
}

void NavMeshObstacle::SetCenter(Vector3 center) {
  center_ = center;
  ShapeChanged();
}

void NavMeshObstacle::SetSize(Vector3 size) {
  size_ = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
  ShapeChanged();
}

void NavMeshObstacle::SetRadius(float radius) {
  // NaN or infinity falls back to the default 0.5; -2 becomes 2.
  radius_ = std::isfinite(radius) ? std::fabs(radius) : 0.5f;
  ShapeChanged();
}

void NavMeshObstacle::SetHeight(float height) {
  height_ = std::isfinite(height) ? std::fabs(height) : 2.0f;
  ShapeChanged();
}

}  // namespace engine
