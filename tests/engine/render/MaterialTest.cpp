/*
 * Checks how materials are shared, copied and read by property name. The fixture gives each test a
 * headless world and one gray material. Renderers made through its helper all start with that same
 * material in slot 0, so a test can change something through one renderer and look for it through
 * another. The later tests build Material objects directly and check what the named shader
 * decides: the properties offered, the defaults, the queue and the fallback for an unknown name.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "tests/testing/HeadlessWorld.h"

namespace engine {
namespace {

class MaterialTest : public ::testing::Test {
 protected:
  MeshRenderer& MakeRenderer(const std::string& name) {
    // Each renderer sits on its own object but receives the same material pointer, which is what
    // lets the tests compare identity between renderers.
    return MeshRenderer::Attach(world.Create(name), MeshFactory::Shared(PrimitiveShape::BOX),
                                shared);
  }

  testing::HeadlessWorld world;
  std::shared_ptr<Material> shared = Material::Colored(Color::Gray(), "Paint");
};

TEST_F(MaterialTest, SharedMaterialChangesEveryUser) {
  MeshRenderer& a = MakeRenderer("A");
  MeshRenderer& b = MakeRenderer("B");
  a.SharedMaterial()->SetColor("_EmissionColor", Color::Yellow());
  EXPECT_EQ(b.SharedMaterial()->GetColor("_EmissionColor"), Color::Yellow());
  EXPECT_EQ(a.SharedMaterial(), b.SharedMaterial());
}

TEST_F(MaterialTest, OwnCopyLeavesTheSharedAssetAlone) {
  MeshRenderer& a = MakeRenderer("A");
  MeshRenderer& b = MakeRenderer("B");
  // GetMaterial puts a private copy into this renderer's slot, so the red lands in the copy while
  // the asset and B stay gray.
  std::shared_ptr<Material> own = a.GetMaterial(0);
  own->SetMainColor(Color::Red());
  EXPECT_NE(own, shared);
  EXPECT_EQ(shared->MainColor(), Color::Gray());
  EXPECT_EQ(b.SharedMaterial()->MainColor(), Color::Gray());
  // Asking again gives the same copy; the shared view of the slot is that copy now.
  EXPECT_EQ(a.GetMaterial(0), own);
  EXPECT_EQ(a.SharedMaterial(0), own);
  EXPECT_TRUE(a.IsOwnMaterial(0));
  EXPECT_FALSE(b.IsOwnMaterial(0));
  // Putting a shared material back ends the own copy.
  a.SetSharedMaterial(shared, 0);
  EXPECT_FALSE(a.IsOwnMaterial(0));
}

TEST_F(MaterialTest, SlotsGrowAndBadIndexesGiveNull) {
  MeshRenderer& a = MakeRenderer("A");
  // Writing slot 2 of a renderer with one slot grows the list to 3, and slot 1 in between stays
  // null.
  a.SetSharedMaterial(Material::Colored(Color::Blue()), 2);
  EXPECT_EQ(a.MaterialCount(), 3);
  EXPECT_EQ(a.SharedMaterial(1), nullptr);
  // An empty slot holds nothing to copy, so asking for an own material gives null just as an index
  // past the end does.
  EXPECT_EQ(a.GetMaterial(1), nullptr);
  EXPECT_EQ(a.GetMaterial(7), nullptr);
  EXPECT_EQ(a.SharedMaterial(-1), nullptr);
  // None of the reads above, not even index 7, made the list longer.
  EXPECT_EQ(a.Materials().size(), 3u);
}

TEST_F(MaterialTest, CloneOfARendererCopiesOwnMaterialsAndSharesShared) {
  MeshRenderer& a = MakeRenderer("A");
  a.SetSharedMaterial(shared, 1);
  // Slot 0 now holds A's own copy and slot 1 still holds the shared asset, so one clone meets both
  // kinds.
  a.GetMaterial(0)->SetMainColor(Color::Green());
  MeshRenderer& copy = Instantiate(a);
  EXPECT_EQ(copy.SharedMaterial(1), shared);
  ASSERT_NE(copy.SharedMaterial(0), a.SharedMaterial(0));
  EXPECT_EQ(copy.SharedMaterial(0)->MainColor(), Color::Green());
  // Painting the clone black must leave A green, which proves that the two own copies are separate
  // objects.
  copy.GetMaterial(0)->SetMainColor(Color::Black());
  EXPECT_EQ(a.SharedMaterial(0)->MainColor(), Color::Green());
}

TEST_F(MaterialTest, CloneAndCopyPropertiesAreIndependent) {
  shared->SetFloat("_Glossiness", 0.9f);
  shared->SetTextureOffset("_MainTex", {0.25f, 0.5f});
  shared->SetRenderQueue(3000);
  std::shared_ptr<Material> copy = shared->Clone();
  copy->SetFloat("_Glossiness", 0.1f);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Glossiness"), 0.9f);
  EXPECT_EQ(copy->GetTextureOffset("_MainTex"), (Vector2{0.25f, 0.5f}));
  EXPECT_EQ(copy->RenderQueue(), 3000);

  // Starts from a different shader, so the name check below can pass only if the copy brings the
  // shader too.
  Material paint("ColorMask/Standard");
  paint.CopyPropertiesFrom(*shared);
  // The shader comes along: a paint look copied onto a plain slot draws as paint.
  EXPECT_EQ(paint.ShaderName(), shared->ShaderName());
  EXPECT_EQ(&paint.GetShader(), &shared->GetShader());
  EXPECT_EQ(paint.MainColor(), Color::Gray());
  EXPECT_FLOAT_EQ(paint.GetFloat("_Glossiness"), 0.9f);
  EXPECT_EQ(paint.RenderQueue(), 3000);
}

TEST_F(MaterialTest, ShadersOfferTheirPropertiesAndDefaults) {
  struct Case {
    const char* shader;
    const char* property;
    bool offered;
  };
  const Case cases[] = {
      {"Standard", "_EmissionColor", true},
      {"Standard", "_MaskColor", false},
      {"Velt/MaskedStandart(Specular setup)", "_MaskColor", true},
      {"Custom/CustomStandard (Specular setup)", "_MaskColor", true},
      {"ColorMask/Standard", "_RedColor", true},
      {"ColorMask/Standard (Specular setup)", "_AlphaColor", true},
      {"ColorMask/Standard", "_MaskColor", false},
      {"Sky/Procedural", "_AtmosphereThickness", true},
      {"Unlit/Texture", "_MainTex", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Material(c.shader).HasProperty(c.property), c.offered)
        << c.shader << " " << c.property;
  }
  // Nothing has been set on these materials, so the reads return defaults.
  EXPECT_EQ(Material().MainColor(), Color::White());
  EXPECT_EQ(Material().GetColor("_EmissionColor"), Color::Black());
  EXPECT_FLOAT_EQ(Material("Sky/Procedural").GetFloat("_AtmosphereThickness"), 1.0f);
  EXPECT_EQ(Material().RenderQueue(), RenderQueue::GEOMETRY);
  EXPECT_EQ(Material("Unlit/Transparent").RenderQueue(), RenderQueue::TRANSPARENT);
}

TEST_F(MaterialTest, PropertiesTheShaderLacksAreKeptSilently) {
  LogCapture log;
  Material m("Standard");
  // A value the shader does not offer is still stored and can be read back; only HasProperty tells
  // the difference.
  m.SetColor("_RedColor", Color::Red());
  EXPECT_FALSE(m.HasProperty("_RedColor"));
  EXPECT_EQ(m.GetColor("_RedColor"), Color::Red());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MaterialTest, UnknownShaderDrawsAsStandardAndSaysSoOnce) {
  LogCapture log;
  Material a("No/Such Shader");
  // A second material with the same bad name shows that the log line is not repeated for each
  // material.
  Material b("No/Such Shader");
  EXPECT_EQ(a.ShaderName(), "No/Such Shader");
  EXPECT_EQ(a.GetShader().name, "Standard");
  int lines = 0;
  for (const LogLine& line : log.Lines()) {
    // The comparison adds 1 for a line that names the shader and 0 otherwise.
    lines += line.text.find("No/Such Shader") != std::string::npos;
  }
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace engine
