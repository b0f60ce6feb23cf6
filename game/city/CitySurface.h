// Marks a static surface of the city by what it is: the navigation bake takes the triangles of
// the mesh collider on the same object and gives them the area of `kind` ("road", "pavement",
// "crossing"; other kinds are walkable ground of no special area).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace content {

class CitySurface final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CitySurface)

  std::string kind;  // a content::surface name
};

}  // namespace content
