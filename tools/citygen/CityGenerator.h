// The city generator: a street grid with blocks, a park with a lake and a bridge, a highway
// loop, the lots of the garage, the dealer, the gas station and the car service, and the named
// places, lane points and walking points of the game. The same options always give the same
// layout, on every platform.
#pragma once

#include "content/layout/CityLayout.h"

namespace citygen {

struct CityGenOptions {
  unsigned seed = 20240601;
  // One garage place and one dealer place per catalogue car.
  int garagePlaces = 8;
};

content::CityLayout GenerateCity(const CityGenOptions& options = {});

}  // namespace citygen
