// The HUD's symbols (content/ui/HudIcons.h), drawn as white shapes on clear with smooth edges
// (4 x 4 samples a pixel), square, rows from the top; or smaller, white on a dark disc.
#pragma once

#include "content/ui/HudIcons.h"
#include "tools/icons/ContentIcons.h"

namespace icons {

Icon DrawHudSymbol(content::HudIcon symbol, int size = 128, bool onDisc = false);

}  // namespace icons
