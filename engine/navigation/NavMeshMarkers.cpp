// The setters of the bake's marker components (NavMeshSource, NavMeshLink, NavMeshAreaVolume).
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMeshAreaVolume.h"
#include "engine/navigation/NavMeshLink.h"
#include "engine/navigation/NavMeshSource.h"

namespace engine {

namespace {
// The setters store an area only when this returns true, so a refused value leaves the previous
// one in force.
bool AcceptArea(const Component& marker, int area, bool allowNotWalkable) {
  if (NavArea::IsValid(area) && (allowNotWalkable || area != NavArea::NOT_WALKABLE)) {
    return true;
  }
  Log::Warning(marker.TypeName() + " on '" + marker.Owner().Name() + "': area " +
               std::to_string(area) + " refused (areas 0-14" +
               (allowNotWalkable ? "" : ", links never NOT_WALKABLE") + ")");
  return false;
}
}  // namespace

void NavMeshSource::SetArea(int area) {
  if (AcceptArea(*this, area, true)) {
    area_ = area;
  }
}

void NavMeshLink::SetArea(int area) {
  if (AcceptArea(*this, area, false)) {
    area_ = area;
  }
}

void NavMeshLink::SetRadius(float radius) {
  // Finiteness is tested first because std::max(NaN, 0.0f) returns NaN, its comparison being
  // false, and positive infinity would pass through. Both become 0, as does -2.
  radius_ = std::isfinite(radius) ? std::max(radius, 0.0f) : 0.0f;
}

void NavMeshAreaVolume::SetSize(Vector3 size) {
  // The size is a full extent around a centre, so a negative component describes the same box as
  // its absolute value.
  size_ = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
}

void NavMeshAreaVolume::SetArea(int area) {
  if (AcceptArea(*this, area, true)) {
    area_ = area;
  }
}

}  // namespace engine
