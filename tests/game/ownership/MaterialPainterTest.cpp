/*
 * Checks how paint reaches a material and how a material reaches a renderer. The first two tests
 * call ApplyColor on bare materials and compare the colour properties before and after, with and
 * without a copy being asked for. The last one paints a material, hands it to ApplyMaterial for a
 * renderer in a headless world, and then asks for a slot and a material that do not exist.
 */
#include "game/ownership/MaterialPainter.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

using engine::Color;
using engine::Material;

// Differs from the grey, red and white used below, so a property that reads as PAINT can only have
// been painted.
const Color PAINT{0.2f, 0.4f, 0.6f, 1};

TEST(MaterialPainterTest, EachShaderTakesTheColourWhereItDrawsIt) {
  struct Case {
    std::string_view shader;
    std::vector<std::string_view> painted;
  };
  const Case cases[] = {
      {MaterialPainter::MASKED_SHADER, {"_MaskColor"}},
      {MaterialPainter::CUSTOM_SHADER, {"_MaskColor"}},
      {MaterialPainter::COLOR_MASK_SHADER,
       {"_RedColor", "_GreenColor", "_BlueColor", "_AlphaColor"}},
      {MaterialPainter::COLOR_MASK_SPECULAR_SHADER,
       {"_RedColor", "_GreenColor", "_BlueColor", "_AlphaColor"}},
      {"Standard", {"_Color"}},
  };
  for (const Case& c : cases) {
    auto original = Material::Create(c.shader);
    original->SetMainColor(Color::Gray());
    // With true the paint goes onto a new material; with false, as in the next test, the given one
    // is painted and returned.
    std::shared_ptr<Material> painted = MaterialPainter::ApplyColor(original, PAINT, true);
    ASSERT_NE(painted, original);
    for (std::string_view property : c.painted) {
      EXPECT_EQ(painted->GetColor(property), PAINT) << c.shader << " " << property;
    }
    // Standard is left out because its painted property is the main colour itself, which cannot
    // also stay grey.
    if (c.painted.front() != "_Color") {
      EXPECT_EQ(painted->MainColor(), Color::Gray()) << c.shader;
    }
    EXPECT_NE(original->GetColor(c.painted.front()), PAINT) << "the original stays as it was";
  }
}

TEST(MaterialPainterTest, AnUnlistedShaderChangesOnlyItsMainColour) {
  auto glass = Material::Create("Standard (Transparent)");
  glass->SetColor(Material::EMISSION_COLOR, Color::Red());
  std::shared_ptr<Material> same = MaterialPainter::ApplyColor(glass, PAINT, false);
  EXPECT_EQ(same, glass);
  EXPECT_EQ(glass->MainColor(), PAINT);
  EXPECT_EQ(glass->GetColor(Material::EMISSION_COLOR), Color::Red());
}

TEST(MaterialPainterTest, ApplyMaterialCopiesTheLookIntoTheRenderersOwnSlotOnly) {
  engine::testing::HeadlessWorld world;
  auto shared = Material::Colored(Color::White());
  engine::SceneObject& object = world.Create("Body");
  engine::MeshRenderer& renderer =
      engine::MeshRenderer::Attach(object, engine::MeshFactory::Box({1, 1, 1}), shared);
  auto paint =
      MaterialPainter::ApplyColor(Material::Create(MaterialPainter::MASKED_SHADER), PAINT, false);
  // The renderer starts on the shared material, so slot 0 must get a material of its own first;
  // otherwise the new shader would show on whatever else uses the shared one.
  ASSERT_TRUE(MaterialPainter::ApplyMaterial(paint.get(), 0, renderer));
  EXPECT_TRUE(renderer.IsOwnMaterial(0));
  EXPECT_EQ(renderer.SharedMaterial(0)->ShaderName(), MaterialPainter::MASKED_SHADER);
  EXPECT_EQ(renderer.SharedMaterial(0)->GetColor("_MaskColor"), PAINT);
  EXPECT_EQ(shared->ShaderName(), "Standard");

  engine::LogCapture log;
  // One material means slot 0 is the last, so slot 1 is out of range. Both refusals return false
  // and log one line, hence two lines.
  EXPECT_FALSE(MaterialPainter::ApplyMaterial(paint.get(), 1, renderer));
  EXPECT_FALSE(MaterialPainter::ApplyMaterial(nullptr, 0, renderer));
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(renderer.MaterialCount(), 1);
}

}  // namespace
}  // namespace game
