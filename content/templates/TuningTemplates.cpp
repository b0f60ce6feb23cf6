/*
 * Builds wheels, spoilers and a hood scoop from cylinders and boxes, and registers each under its
 * template name. The three wheel templates share BuildWheelModel and differ only in the style they
 * pass.
 */
#include "content/templates/TuningTemplates.h"

#include <string>

#include "content/parts/PartBuilder.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/ownership/RendererHolder.h"

namespace content {
namespace {

using engine::SceneObject;

}  // namespace

void BuildWheelModel(SceneObject& root, WheelStyle style) {
  struct Look {
    float tyreWidth, rimDiameter;
    std::string_view rim;
  };
  // Sizes are for a wheel of diameter 1: the sport rim leaves (1 - 0.78) / 2 = 0.11 of tyre around
  // it, the off-road rim 0.19.
  const Look look = style == WheelStyle::SPORT     ? Look{0.34f, 0.78f, "Metal"}
                    : style == WheelStyle::OFFROAD ? Look{0.42f, 0.62f, "Interior"}
                                                   : Look{0.3f, 0.86f, "Rim"};
  AddCylinder(root, "Tyre", {}, 1.0f, look.tyreWidth, "Tyre", {0, 0, 90});
  // Wider than the tyre by 0.02, so the rim stands out 0.01 on each side instead of ending level
  // with it.
  SceneObject& rim =
      AddCylinder(root, "Rim", {}, look.rimDiameter, look.tyreWidth + 0.02f, look.rim, {0, 0, 90});
  rim.AddComponent<game::CarWheelRenderer>();
}

void RegisterTuningTemplates() {
  using engine::TemplateLibrary;
  TemplateLibrary::Register("Wheel_Standard",
                            [](SceneObject& root) { BuildWheelModel(root, WheelStyle::STANDARD); });
  TemplateLibrary::Register("Wheel_Sport",
                            [](SceneObject& root) { BuildWheelModel(root, WheelStyle::SPORT); });
  TemplateLibrary::Register("Wheel_Offroad",
                            [](SceneObject& root) { BuildWheelModel(root, WheelStyle::OFFROAD); });
  TemplateLibrary::Register("Spoiler_Lip", [](SceneObject& root) {
    AddBox(root, "Lip", {0, 0.03f, 0}, {1.5f, 0.05f, 0.22f}, "Metal");
  });
  TemplateLibrary::Register("Spoiler_Wing", [](SceneObject& root) {
    for (float x : {-0.55f, 0.55f}) {
      AddBox(root, x < 0 ? "PostL" : "PostR", {x, 0.13f, 0}, {0.05f, 0.26f, 0.12f}, "Metal");
    }
    // The posts reach up to 0.26 and the wing's underside is at 0.28 - 0.02 = 0.26, so it rests on
    // them.
    AddBox(root, "Wing", {0, 0.28f, -0.02f}, {1.55f, 0.04f, 0.36f}, "Metal");
  });
  TemplateLibrary::Register("Hood_Scoop", [](SceneObject& root) {
    AddBox(root, "Scoop", {0, 0.06f, 0}, {0.6f, 0.12f, 0.55f}, "Interior");
  });
}

}  // namespace content
