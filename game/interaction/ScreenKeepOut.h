// Keeps something drawn over the world (a target label, an interaction control) off the HUD's
// controls: the least move, left, right, up or down, that takes a screen rect off every area that
// is shown, staying on the screen where it can. Screen pixels, origin at the bottom left.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace game {

using KeepOutAreas = std::vector<engine::Ref<engine::RectTransform>>;

// Pixels kept between the rect and an area.
inline constexpr float KEEP_OUT_MARGIN = 4;

// Where the centre of a rect of half size `halfSize` goes instead of `centre`.
engine::Vector2 KeepClear(engine::Vector2 centre, engine::Vector2 halfSize,
                          const KeepOutAreas& areas, engine::Vector2 screen);

}  // namespace game
