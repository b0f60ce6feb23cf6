// Ray casts that look past the caster's own body: suspension rays start inside the chassis,
// feeler rays pass the car's own panels, a walker's feet probe below its capsule. Triggers are
// never hit.
#pragma once

#include <optional>

#include "engine/core/LayerMask.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class RigidBody;
}

namespace kits {

// The nearest non-trigger hit within `maxDistance` on `mask` that does not belong to `ignored`
// (null ignores nothing).
std::optional<engine::RaycastHit> RaycastIgnoring(const engine::RigidBody* ignored,
                                                  engine::Vector3 origin, engine::Vector3 direction,
                                                  float maxDistance, engine::LayerMask mask);

}  // namespace kits
