// The checked-in city layout ("city/City"), read once from the content folder and kept: the
// city scene builder, the navigation bake and the Parts that lay their points along the lanes
// all read the same copy.
#pragma once

#include "content/layout/CityLayout.h"

namespace content {

class CityLayoutAsset {
 public:
  // Null, with one log line, when the file is missing or malformed; the next call tries again.
  static const CityLayout* Get();
  // Drops the kept copy (tests that point the content folder elsewhere).
  static void Forget();
};

}  // namespace content
