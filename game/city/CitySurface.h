// Marks a static surface of the city by what it is: the navigation bake takes the triangles of
// the mesh collider on the same object and gives them the area of `kind` ("road", "pavement",
// "crossing"; other kinds are walkable ground of no special area).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class CitySurface final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CitySurface)

  std::string kind;  // a surface kind of the city layout ("road", "pavement", ...)
};

}  // namespace game
