// The baked navigation mesh seen from above, north up: each triangle filled with the colour of
// its area (road, pavement, crossing, other walkable ground), off-mesh links as red lines, and
// nothing where nothing was baked, so a person can see what agents may walk on.
#pragma once

#include "engine/math/Bounds.h"
#include "engine/navigation/NavMesh.h"
#include "tools/citygen/CityPicture.h"

namespace tools {

// `area` is the ground plan to draw (x, z); `pixels` the picture's width.
citygen::CityPicture DrawNavMesh(const engine::NavMesh& mesh, const engine::Bounds& area,
                                 int pixels = 1024);

}  // namespace tools
