// Where every control of the two HUDs sits, in canvas units of the 1280 x 720 reference (the
// canvas keeps at least 1100 x 720 of them on any screen it scales to): corners and edges, apart
// from each other, so no two overlap on any screen from 800 x 600 up.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/RectLayout.h"

namespace content::hud {

struct Place {
  engine::Vector2 anchor;
  engine::Vector2 size;
  engine::Vector2 position;  // of the centre, from the anchor point
};

engine::RectLayout Layout(const Place& place);

// Both HUDs.
inline constexpr Place PAUSE{{1, 1}, {72, 72}, {-56, -56}};
inline constexpr Place MONEY{{1, 1}, {230, 48}, {-227, -56}};
// On foot.
inline constexpr Place JOYSTICK{{0, 0}, {220, 220}, {150, 150}};
inline constexpr Place KNOB_SIZE{{0.5f, 0.5f}, {92, 92}, {0, 0}};
inline constexpr Place HINT{{1, 0}, {72, 72}, {-56, 56}};
inline constexpr Place ENTER{{1, 0}, {200, 64}, {-150, 150}};
// Above the enter button, shown while a weapon is in hand.
inline constexpr Place FIRE{{1, 0}, {120, 120}, {-150, 290}};
// In the car.
inline constexpr Place FUEL_ICON{{0, 1}, {40, 40}, {40, -44}};
inline constexpr Place FUEL_GAUGE{{0, 1}, {200, 22}, {170, -44}};
inline constexpr Place DOOR_WARNING{{0.5f, 1}, {360, 48}, {0, -44}};
inline constexpr Place EXIT{{1, 1}, {200, 64}, {-150, -140}};
inline constexpr Place SPEED_PANEL{{0.5f, 0}, {200, 110}, {0, 70}};
inline constexpr float TOGGLE_SIZE = 80;
inline constexpr float TOGGLE_ROW_Y = 56;
inline constexpr float TOGGLE_STEP = 90;
// From the right edge: the lights, the right blinker, the hazard, the left blinker.
inline constexpr Place ToggleAt(int fromRight) {
  return {{1, 0},
          {TOGGLE_SIZE, TOGGLE_SIZE},
          {-56 - TOGGLE_STEP * static_cast<float>(fromRight), TOGGLE_ROW_Y}};
}
inline constexpr Place HORN{{1, 0}, {80, 80}, {-56, TOGGLE_ROW_Y + TOGGLE_STEP}};

}  // namespace content::hud
