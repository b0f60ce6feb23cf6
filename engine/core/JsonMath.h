// JSON records of the small math types data assets hold: {"r","g","b","a"} colours and
// {"x","y","z"} vectors, with the reading rules of every JSON record.
#pragma once

#include "engine/core/JsonRecord.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

CITYDRIVE_JSON_RECORD(Color, r, g, b, a)
CITYDRIVE_JSON_RECORD(Vector2, x, y)
CITYDRIVE_JSON_RECORD(Vector3, x, y, z)

}  // namespace engine
