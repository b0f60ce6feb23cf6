// The OpenGL 3.3 core backend (within what GLES 3 also offers). First the sun's shadow map,
// fitted to the main camera's view; then per screen camera, lowest depth first: clear (sky,
// colour, depth or nothing), opaque meshes by render queue, blended ones (queue 2500 and up)
// back to front, then lens flares over the top camera's view and the UI overlay last. Lit
// shaders take the sun (shadowed), ambient light from the sky, a bounded number of point and
// spot lights (the quality level's pixel light count), emission (times the emission map) and
// exponential fog, lit in linear space and tone mapped. What is drawn follows the current
// quality level unless one is forced. Needs a current GL context for its whole life.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SkyColors.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Camera;
class GlProgram;
class GlQuadBatch;
class GlResourceCache;
class GlShadowMap;
class Material;
class Renderer;

class GlRenderer final : public RenderBackend {
 public:
  GlRenderer();
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False when a program failed to build (logged); Render then only clears.
  bool IsValid() const;
  void Render(const RenderSystem& frame) override;
  // Draws UI lists over the frame: screen overlays in pixels, world-space canvases through
  // `worldCamera` (skipped when null).
  void DrawUi(const std::vector<UiDrawList>& lists, const Camera* worldCamera);
  // The pixels drawn so far this frame, bottom row first.
  std::shared_ptr<Texture> ReadPixels(int width, int height) const;
  // Waits until the GPU has drawn everything asked so far (timing, read-backs).
  void Finish() const;
  // Draw calls of the last frame (shadow casters, meshes, sky, flare and UI batches).
  int DrawCallCount() const { return drawCalls_; }
  // Meshes drawn into the shadow map last frame (0: no shadow pass ran).
  int ShadowCasterCount() const { return shadowCasters_; }
  // Draws at `level` instead of the current quality level (null goes back to it).
  void ForceLevel(std::optional<QualityLevel> level) { forcedLevel_ = std::move(level); }
  const QualityLevel& Level() const;

 private:
  struct Draw;
  void DrawShadows(const RenderSystem& frame, const Camera& camera);
  void DrawCamera(const RenderSystem& frame, const Camera& camera);
  void SetLighting(const RenderSystem& frame, const Camera& camera);
  void DrawSky(const RenderSystem& frame, const Camera& camera, const Matrix4x4& viewProjection);
  void DrawMesh(const RenderSystem& frame, const Camera& camera, const Draw& draw);
  void DrawFlares(const RenderSystem& frame, const Camera& camera);
  void BindTexture(const Texture* texture, int unit = 0);

  std::unique_ptr<GlResourceCache> cache_;
  std::unique_ptr<GlProgram> meshProgram_;
  std::unique_ptr<GlProgram> skyProgram_;
  std::unique_ptr<GlProgram> quadProgram_;
  std::unique_ptr<GlProgram> shadowProgram_;
  std::unique_ptr<GlShadowMap> shadowMap_;
  std::unique_ptr<GlQuadBatch> quads_;
  unsigned emptyVao_ = 0;
  std::shared_ptr<Material> fallbackMaterial_;
  std::optional<QualityLevel> forcedLevel_;
  SkyColors sky_{};
  bool hasSky_ = false;
  bool shadowed_ = false;
  int frames_ = 0;
  int drawCalls_ = 0;
  int shadowCasters_ = 0;
};

}  // namespace engine
