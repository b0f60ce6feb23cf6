// The templates the catalogue's tuning choices name: wheels of diameter 1 (the choice's scale
// sizes them to the car), turning about X; spoilers and hood scoops standing on their mount.
#pragma once

namespace content {

// "Wheel_Standard", "Wheel_Sport", "Wheel_Offroad", "Spoiler_Lip", "Spoiler_Wing",
// "Hood_Scoop".
void RegisterTuningTemplates();

}  // namespace content
