// The city scene: the layout turned into scene objects. Under "City": "Surfaces" (Roads,
// Pavements, Crossings, Grass, Park, Lots, Lakebed: one merged mesh and mesh collider each, on
// the Ground layer, marked with their CitySurface kind), "Markings", "Blocks" (Block_<i>, one
// box collider per building), "Structures" (lake walls, bridge railings and piers), "Water"
// (trigger volumes with their WaterBody), "StreetLamps" (StreetLamp_<i> with a light, off by
// day), "Trees" and "ParkedCars" (display cars at the kerbs, see ParkedCars). Under "Places": every
// named place of the layout, grouped by kind, with its CityPlace (cash machines and gas pumps stand
// there as instances of their templates). Then the sun, the sky and the camera. Game steps add
// their own wiring, run after the city is built.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "content/layout/CityLayout.h"
#include "engine/core/Scene.h"

namespace content {

class CityScene {
 public:
  static constexpr std::string_view NAME = "City";
  using Wiring = std::function<void(engine::Scene& scene, const CityLayout& layout)>;

  // The city of the checked-in layout; a flat ground with a camera (and one log line) when the
  // layout cannot be read.
  static void Build(engine::Scene& scene);
  static void Build(engine::Scene& scene, const CityLayout& layout);

  // Adds (or replaces, by name) a step run after the city is built, in the order added.
  static void AddWiring(std::string name, Wiring wiring);

  // The group a place of `kind` is put under ("Garages", "PolicePosts", ...).
  static std::string_view PlaceGroup(std::string_view kind);
};

}  // namespace content
