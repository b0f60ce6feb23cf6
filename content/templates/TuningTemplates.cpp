#include "content/templates/TuningTemplates.h"

#include <string>

#include "content/parts/PartBuilder.h"
#include "engine/scene/TemplateLibrary.h"

namespace content {
namespace {

using engine::SceneObject;

// A tyre of diameter 1 and a rim of the style's size, both turning about X.
void Wheel(SceneObject& root, float tyreWidth, float rimDiameter, std::string_view rim) {
  AddCylinder(root, "Tyre", {}, 1.0f, tyreWidth, "Tyre", {0, 0, 90});
  AddCylinder(root, "Rim", {}, rimDiameter, tyreWidth + 0.02f, rim, {0, 0, 90});
}

}  // namespace

void RegisterTuningTemplates() {
  using engine::TemplateLibrary;
  TemplateLibrary::Register("Wheel_Standard",
                            [](SceneObject& root) { Wheel(root, 0.3f, 0.62f, "Rim"); });
  TemplateLibrary::Register("Wheel_Sport",
                            [](SceneObject& root) { Wheel(root, 0.34f, 0.78f, "Metal"); });
  TemplateLibrary::Register("Wheel_Offroad",
                            [](SceneObject& root) { Wheel(root, 0.42f, 0.52f, "Interior"); });
  TemplateLibrary::Register("Spoiler_Lip", [](SceneObject& root) {
    AddBox(root, "Lip", {0, 0.03f, 0}, {1.5f, 0.05f, 0.22f}, "Metal");
  });
  TemplateLibrary::Register("Spoiler_Wing", [](SceneObject& root) {
    for (float x : {-0.55f, 0.55f}) {
      AddBox(root, x < 0 ? "PostL" : "PostR", {x, 0.13f, 0}, {0.05f, 0.26f, 0.12f}, "Metal");
    }
    AddBox(root, "Wing", {0, 0.28f, -0.02f}, {1.55f, 0.04f, 0.36f}, "Metal");
  });
  TemplateLibrary::Register("Hood_Scoop", [](SceneObject& root) {
    AddBox(root, "Scoop", {0, 0.06f, 0}, {0.6f, 0.12f, 0.55f}, "Interior");
  });
}

}  // namespace content
