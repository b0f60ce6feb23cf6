// The symbols of the HUD's controls, drawn by the icon tool into icons/hud/<name>.png (white on
// clear, tinted by the image showing them) and icons/hud/<name>_disc.png (white on a dark disc,
// for controls over the world).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace content {

enum class HudIcon {
  BLINKER_LEFT,
  BLINKER_RIGHT,
  HAZARD,
  LOW_BEAM,
  HIGH_BEAM,
  HORN,
  RADIO,
  DOOR,
  HOOD,
  TRUNK,
  FUEL,
  NOZZLE,
  PAUSE,
  HINT,
  DISC,
  RING,
  ARROW,
  AVATAR,  // a player with no picture of their own
  BAT,
  CROWBAR,
};

inline constexpr std::array<HudIcon, 20> HUD_ICONS = {
    HudIcon::BLINKER_LEFT, HudIcon::BLINKER_RIGHT, HudIcon::HAZARD, HudIcon::LOW_BEAM,
    HudIcon::HIGH_BEAM,    HudIcon::HORN,          HudIcon::RADIO,  HudIcon::DOOR,
    HudIcon::HOOD,         HudIcon::TRUNK,         HudIcon::FUEL,   HudIcon::NOZZLE,
    HudIcon::PAUSE,        HudIcon::HINT,          HudIcon::DISC,   HudIcon::RING,
    HudIcon::ARROW,        HudIcon::AVATAR,        HudIcon::BAT,    HudIcon::CROWBAR};

constexpr std::string_view HudIconName(HudIcon icon) {
  constexpr std::array<std::string_view, HUD_ICONS.size()> NAMES = {
      "blinker_left", "blinker_right", "hazard", "low_beam", "high_beam", "horn",   "radio",
      "door",         "hood",          "trunk",  "fuel",     "nozzle",    "pause",  "hint",
      "disc",         "ring",          "arrow",  "avatar",   "bat",       "crowbar"};
  return NAMES[static_cast<size_t>(icon)];
}

inline constexpr float HUD_ICON_PIXELS = 128;

// The texture name a sprite uses.
inline std::string HudIconTexture(HudIcon icon, bool onDisc = false) {
  return "icons/hud/" + std::string(HudIconName(icon)) + (onDisc ? "_disc" : "");
}

}  // namespace content
