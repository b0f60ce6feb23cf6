// The templates the catalogue's tuning choices name: wheels of diameter 1 (the choice's scale
// sizes them to the car), turning about X, their rim painted by the wheel colour; spoilers and
// hood scoops standing on their mount.
#pragma once

#include "engine/core/SceneObject.h"

namespace content {

enum class WheelStyle { STANDARD, SPORT, OFFROAD };

// A wheel of diameter 1 under `root`: "Tyre" and the paintable "Rim".
void BuildWheelModel(engine::SceneObject& root, WheelStyle style);

// "Wheel_Standard", "Wheel_Sport", "Wheel_Offroad", "Spoiler_Lip", "Spoiler_Wing",
// "Hood_Scoop".
void RegisterTuningTemplates();

}  // namespace content
