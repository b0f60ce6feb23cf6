// Small steps of the menu builders: a screen canvas, elements with a rect, images, labels
// (optionally localised by identifier) and buttons, all on the UI layer.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"

namespace content {

// A screen overlay canvas scaling with the screen against 1280 x 720.
engine::SceneObject& AddCanvas(engine::Scene& scene, std::string name);
// A rect of `size` whose pivot sits at `position` from the anchor point `anchor` (fractions of
// the parent's rect).
engine::RectLayout Anchored(engine::Vector2 anchor, engine::Vector2 size,
                            engine::Vector2 position = {});
engine::SceneObject& AddElement(engine::SceneObject& parent, std::string name,
                                const engine::RectLayout& layout);
engine::Image& AddImage(engine::SceneObject& parent, std::string name,
                        const engine::RectLayout& layout, engine::Color color);
// A label; a non-empty `textId` fills it from the text table (game::TextLocalizableEntity).
engine::Text& AddLabel(engine::SceneObject& parent, std::string name,
                       const engine::RectLayout& layout, std::string_view textId, std::string text,
                       int fontSize);
// A button with a centred localised label as child "Label".
engine::Button& AddButton(engine::SceneObject& parent, std::string name,
                          const engine::RectLayout& layout, std::string_view textId);

}  // namespace content
