/*
 * Converts a Place into a RectLayout by passing its fields to Anchored.
 */
#include "content/ui/HudLayout.h"

#include "content/parts/UiParts.h"

namespace content::hud {

engine::RectLayout Layout(const Place& place) {
  return Anchored(place.anchor, place.size, place.position);
}

}  // namespace content::hud
