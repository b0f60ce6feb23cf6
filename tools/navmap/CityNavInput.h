// The navigation bake input of the city layout, for the tools and benchmarks that need the city
// mesh without building the whole city scene: every surface a slab with the area of its kind
// (road, pavement, crossing; the other kinds plain walkable ground), every solid a blocker, and
// the water cut out of the surface under it.
#pragma once

#include <string>

#include "content/layout/CityLayout.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshBuildInput.h"

namespace tools {

// The game's areas of the city surfaces.
inline constexpr int AREA_ROAD = 3;
inline constexpr int AREA_PAVEMENT = 4;
inline constexpr int AREA_CROSSING = 5;

inline int CityArea(std::string_view kind) {
  if (kind == content::surface::ROAD) {
    return AREA_ROAD;
  }
  if (kind == content::surface::PAVEMENT) {
    return AREA_PAVEMENT;
  }
  if (kind == content::surface::CROSSING) {
    return AREA_CROSSING;
  }
  return engine::NavArea::WALKABLE;
}

inline engine::NavMeshBuildInput CityNavInput(const content::CityLayout& layout,
                                              const engine::NavMeshBuildSettings& settings = {}) {
  using engine::Vector3;
  engine::NavMeshBuildInput input;
  input.settings = settings;
  auto slab = [](const content::LayoutRect& rect, float bottom, float top) {
    return engine::Matrix4x4::TRS({rect.x, (bottom + top) * 0.5f, rect.z},
                                  engine::Quaternion::Euler(0, rect.yaw, 0),
                                  {rect.width, std::max(top - bottom, 0.01f), rect.depth});
  };
  auto add = [&](const std::string& name, int area, const engine::Matrix4x4& box) {
    engine::NavMeshBuildSource& source = input.sources.emplace_back();
    source.name = name;
    source.area = area;
    source.AddBox(box, {}, Vector3::One());
  };
  for (const content::LayoutSurface& s : layout.surfaces) {
    add(s.kind, CityArea(s.kind), slab(s.rect, s.bottom, s.top));
  }
  for (const content::LayoutSolid& s : layout.solids) {
    add(s.kind, engine::NavArea::NOT_WALKABLE, slab(s.rect, s.bottom, s.top));
  }
  for (const content::LayoutWater& w : layout.waters) {
    auto corners = engine::NavBoxCorners(slab(w.rect, w.bottom, w.level), {}, Vector3::One());
    engine::NavMeshAreaVolumeSource& volume = input.volumes.emplace_back();
    volume.footprint = {corners[0], corners[1], corners[5], corners[4]};
    volume.minY = w.bottom - 1.0f;
    volume.maxY = w.level + 1.0f;
    volume.area = engine::NavArea::NOT_WALKABLE;
  }
  return input;
}

}  // namespace tools
