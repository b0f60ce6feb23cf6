// The look of one person, picked by a seed: skin tone, hair colour and cut, shirt, trousers
// and shoes. Repaints the parts of a pedestrian built from the pedestrian template (parts drawn
// with the "Skin", "Hair", "Shirt", "Trousers" and "Shoes" materials); the variant materials
// are shared between everyone who draws the same colour.
#pragma once

#include <cstdint>

#include "engine/core/SceneObject.h"

namespace content {

class PersonLook {
 public:
  static void Dress(engine::SceneObject& person, std::uint32_t seed);
};

}  // namespace content
