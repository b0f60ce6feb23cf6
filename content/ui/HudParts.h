// The pieces the HUDs are made of, so both read alike: round dark controls with a white symbol,
// toggles whose disc lights up in their colour while on, dark backing panels, and white labels
// outlined in black that shrink to fit their box, so they read over any part of the city.
#pragma once

#include <string>
#include <string_view>

#include "content/ui/HudIcons.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/interaction/ScreenKeepOut.h"

namespace content {

inline constexpr engine::Color HUD_FACE_COLOR{0.08f, 0.09f, 0.11f, 0.72f};
inline constexpr engine::Color HUD_PANEL_COLOR{0.05f, 0.06f, 0.08f, 0.55f};
inline constexpr engine::Color HUD_SYMBOL_COLOR{1, 1, 1, 0.92f};
inline constexpr float HUD_OUTLINE_WIDTH = 1.6f;

engine::Sprite HudSprite(HudIcon icon, bool onDisc = false);

// The symbol as a child image filling `fraction` of its parent, taking no touches.
engine::Image& AddSymbol(engine::SceneObject& parent, HudIcon icon, float fraction = 0.62f,
                         engine::Color color = HUD_SYMBOL_COLOR);
// A round button: a dark disc with the symbol.
engine::Button& AddIconButton(engine::SceneObject& parent, std::string name,
                              const engine::RectLayout& layout, HudIcon icon);
// A round toggle: a dark disc with the symbol, lit in `onColor` while on.
engine::Toggle& AddIconToggle(engine::SceneObject& parent, std::string name,
                              const engine::RectLayout& layout, HudIcon icon,
                              engine::Color onColor);
engine::Image& AddPanel(engine::SceneObject& parent, std::string name,
                        const engine::RectLayout& layout);
// A white outlined label, localised by `textId` when given, shrinking to fit its box.
engine::Text& AddHudLabel(engine::SceneObject& parent, std::string name,
                          const engine::RectLayout& layout, std::string_view textId, int fontSize,
                          engine::TextAnchor alignment = engine::TextAnchor::MIDDLE_CENTER);

// The controls of a HUD that a player sees as one thing each, shown or not: the outermost objects
// with a visible graphic (the clear drag surface is left out). What is drawn over the world keeps
// off them.
game::KeepOutAreas HudControls(engine::SceneObject& hud);

}  // namespace content
