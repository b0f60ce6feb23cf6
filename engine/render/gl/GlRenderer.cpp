/*
 * Turns one frame's scene into GL calls in a fixed sequence: Render clears the window, DrawCamera
 * runs per screen camera, then DrawFlares and DrawUi add quads on top. DrawCamera culls the mesh
 * renderers into two lists of Draw records, sorts them, sets the uniforms shared by the camera's
 * meshes and hands the records to DrawMesh. The passes share GL's global state (viewport, scissor,
 * depth mask, blending, winding), so each sets what it needs and resets part of it for the next.
 * Flares and UI fill the same quad batch, which has to be flushed before its texture or uniforms
 * change.
 */
#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlQuadBatch.h"
#include "engine/render/gl/GlResourceCache.h"
#include "engine/render/gl/GlShaderSources.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Render counts frames from one, so the cache is first swept on frame 120, then on 240.
constexpr int COLLECT_EVERY_FRAMES = 120;
// How far the sky's lower part fades into the fog colour: the fog seen over this distance.
constexpr float SKY_FOG_METRES = 150.0f;
// Side of a flare's quad at brightness 1, as a share of the camera view's height.
constexpr float FLARE_SCREEN_FRACTION = 0.12f;

// The values are sent as uMode and must match the numbers tested in QUAD_FRAGMENT, where anything
// but 1 and 2 samples the texture in full.
enum QuadMode { TEXTURED = 0, GLOW = 1, ALPHA_ONLY = 2 };

Vector3 Rgb(Color c) {
  return {c.r, c.g, c.b};
}

// Only the sign matters to DrawMesh: it is negative when an odd number of axes is mirrored. Scale
// (-1, 1, 1) gives -1 and flips the winding; (-1, -1, 1) gives 1 and does not.
float Determinant3x3(const Matrix4x4& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
         m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// Clamps the point into the box and measures to the result, so a point inside gives 0. For a box
// from 0 to 2 on each axis, (5, 1, 1) clamps to (2, 1, 1), a distance of 3.
float DistanceToBox(Vector3 p, const Bounds& b) {
  Vector3 lo = b.Min(), hi = b.Max();
  Vector3 nearest{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y),
                  std::clamp(p.z, lo.z, hi.z)};
  return Vector3::Distance(p, nearest);
}

// Only the first paint property counts. White is the neutral factor, so a shader without one keeps
// its main colour unchanged.
Color PaintOf(const Material& material) {
  const ShaderInfo& shader = material.GetShader();
  return shader.paintProperties.empty() ? Color::White()
                                        : material.GetColor(shader.paintProperties.front());
}

}  // namespace

// One mesh with one material, queued for a single camera. It holds raw pointers, so it must not
// outlive the DrawCamera call that builds and consumes it.
struct GlRenderer::Draw {
  const MeshRenderer* renderer;
  const Mesh* mesh;
  const Material* material;
  Matrix4x4 model;
  Bounds bounds;
  int queue;
  float depth;
};

// The GL objects are created here, so the context must already be current. A program that fails to
// build does not stop construction; IsValid reports it later.
GlRenderer::GlRenderer()
    : cache_(std::make_unique<GlResourceCache>()),
      meshProgram_(std::make_unique<GlProgram>("mesh", glsl::MESH_VERTEX, glsl::MESH_FRAGMENT)),
      skyProgram_(std::make_unique<GlProgram>("sky", glsl::SKY_VERTEX, glsl::SKY_FRAGMENT)),
      quadProgram_(std::make_unique<GlProgram>("quad", glsl::QUAD_VERTEX, glsl::QUAD_FRAGMENT)),
      quads_(std::make_unique<GlQuadBatch>()),
      fallbackMaterial_(Material::Colored(Color::Magenta(), "missing")) {
  glGenVertexArrays(1, &emptyVao_);
}

// The cache, programs and batch are destroyed after this body has run, so the context must stay
// current until the members are gone too.
GlRenderer::~GlRenderer() {
  glDeleteVertexArrays(1, &emptyVao_);
}

bool GlRenderer::IsValid() const {
  return meshProgram_->IsValid() && skyProgram_->IsValid() && quadProgram_->IsValid();
}

void GlRenderer::BindTexture(const Texture* texture) {
  // The unit is selected before TextureFor runs, because an upload there binds the texture to
  // whichever unit is active. Unit 0 is what the sampler uniforms are set to.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cache_->TextureFor(texture ? *texture : *Texture::White()));
}

void GlRenderer::Render(const RenderSystem& frame) {
  drawCalls_ = 0;
  if (++frames_ % COLLECT_EVERY_FRAMES == 0) {
    cache_->Collect();
  }
  // glClear obeys the scissor box and the depth mask, so both are reset first; otherwise state
  // left by an earlier pass could keep part of the window from being cleared.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, Screen::Width(), Screen::Height());
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!IsValid()) {
    return;
  }
  std::vector<Camera*> cameras = frame.ScreenCamerasInDrawOrder();
  for (const Camera* camera : cameras) {
    DrawCamera(frame, *camera);
  }
  // The last camera drawn lies on top, so its view places the flares and the world-space canvases.
  // With no camera, the overlay UI is still drawn.
  const Camera* top = cameras.empty() ? nullptr : cameras.back();
  if (top) {
    DrawFlares(frame, *top);
  }
  if (UiSystem* ui = UiSystem::Find()) {
    DrawUi(ui->BuildDrawLists(), top);
  }
}

void GlRenderer::DrawCamera(const RenderSystem& frame, const Camera& camera) {
  Rect r = camera.PixelRect();
  GLint x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
  GLsizei w = camera.PixelWidth(), h = camera.PixelHeight();
  glViewport(x, y, w, h);
  // The viewport alone does not limit glClear; the scissor keeps this camera's clear inside its
  // own rectangle.
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);

  Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
  const RenderSettings& settings = frame.Settings();
  // A missing skybox, or one whose shader is not of the sky kind, leaves the plain background
  // colour. That clear happens under a sky as well, since the depth buffer needs it.
  bool sky = camera.clearFlags == CameraClear::SKY && settings.skybox &&
             settings.skybox->GetShader().kind == ShaderKind::SKY;
  switch (camera.clearFlags) {
    case CameraClear::SKY:
    case CameraClear::SOLID_COLOR: {
      Color c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClear::DEPTH_ONLY:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::NOTHING:
      break;
  }
  if (sky) {
    DrawSky(frame, camera, viewProjection);
  }

  const Transform& eye = camera.OwnerTransform();
  Vector3 eyePosition = eye.Position(), forward = eye.Forward();
  Frustum frustum = camera.ViewFrustum();
  std::vector<Draw> opaque, blended;
  for (const Renderer* base : frame.Renderers()) {
    // Renderers of other kinds fail the cast, end up with a null mesh and are skipped below.
    const auto* renderer = dynamic_cast<const MeshRenderer*>(base);
    const Mesh* mesh = renderer ? renderer->GetMesh() : nullptr;
    int layer = base->Owner().Layer();
    if (!mesh || mesh->Indices().empty() || !camera.cullingMask.Contains(layer)) {
      continue;
    }
    Bounds bounds = renderer->WorldBounds();
    if (!frustum.Intersects(bounds, camera.CullDistance(layer))) {
      continue;
    }
    Matrix4x4 model = renderer->OwnerTransform().LocalToWorldMatrix();
    // Depth is measured along the view direction to the centre of the bounds, not as straight
    // distance. With the eye at the origin looking along +z, a centre at (3, 0, 10) has depth 10.
    float depth = Vector3::Dot(bounds.center - eyePosition, forward);
    // Each material slot becomes a draw of the whole mesh, so two materials draw it twice and a
    // renderer with none draws nothing. An empty slot takes the magenta fallback.
    for (int i = 0; i < renderer->MaterialCount(); ++i) {
      std::shared_ptr<Material> material = renderer->SharedMaterial(i);
      const Material* m = material ? material.get() : fallbackMaterial_.get();
      Draw draw{renderer, mesh, m, model, bounds, m->RenderQueue(), depth};
      (RenderQueue::IsBlended(draw.queue) ? blended : opaque).push_back(draw);
    }
  }
  // The queue decides first, then nearer meshes go first so that the depth test can reject hidden
  // pixels behind them. Being stable, the sort keeps the renderers' order on ties, which stops
  // equal draws from swapping between frames.
  std::stable_sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) {
    return a.queue != b.queue ? a.queue < b.queue : a.depth < b.depth;
  });
  // Blending mixes with what is already in the buffer, so within a queue the farther draw has to
  // come first.
  std::stable_sort(blended.begin(), blended.end(), [](const Draw& a, const Draw& b) {
    return a.queue != b.queue ? a.queue < b.queue : a.depth > b.depth;
  });

  // These uniforms hold for all of this camera's meshes. DrawMesh sets only the per-draw ones and
  // relies on this program staying in use.
  meshProgram_->Use();
  meshProgram_->Set("uViewProjection", viewProjection);
  meshProgram_->Set("uCameraPosition", eyePosition);
  meshProgram_->Set("uMainTex", 0);
  Color ambient = settings.Ambient();
  meshProgram_->Set("uAmbient", Rgb(ambient));
  meshProgram_->Set("uReflection", settings.reflectionIntensity);
  meshProgram_->Set("uReflectionColor", Rgb(ambient));
  Light* sun = settings.Sun();
  // Without a sun the colour is black, so the direction sent in its place has no effect.
  meshProgram_->Set("uSunDirection", sun ? sun->Direction() : Vector3::Down());
  meshProgram_->Set("uSunColor", sun ? Rgb(sun->color * sun->intensity) : Vector3::Zero());
  meshProgram_->Set("uFogColor", Rgb(settings.fogColor));
  // Density 0 makes the shader's exp term 1, which leaves the colour unfogged; a negative density
  // is treated the same way.
  meshProgram_->Set("uFogDensity", settings.fog ? std::max(0.0f, settings.fogDensity) : 0.0f);

  // DrawSky leaves depth testing and culling off, so they are switched on again here. GL_LEQUAL
  // lets a second material on the same mesh pass at equal depth.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  for (const Draw& draw : opaque) {
    DrawMesh(frame, camera, draw);
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended meshes are still hidden by opaque ones but write no depth, so they cannot block one
  // another.
  glDepthMask(GL_FALSE);
  for (const Draw& draw : blended) {
    DrawMesh(frame, camera, draw);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // DrawMesh leaves the winding of its last mesh behind; this returns it to the usual clockwise
  // front.
  glFrontFace(GL_CW);
}

void GlRenderer::DrawSky(const RenderSystem& frame, const Camera& camera,
                         const Matrix4x4& viewProjection) {
  const RenderSettings& settings = frame.Settings();
  const Material& sky = *settings.skybox;
  Light* sun = settings.Sun();
  skyProgram_->Use();
  skyProgram_->Set("uInverseViewProjection", Matrix4x4::Inverse(viewProjection));
  skyProgram_->Set("uCameraPosition", camera.OwnerTransform().Position());
  // The shader wants the direction towards the sun, the reverse of the way its light travels.
  // Without a sun, straight up gives full daylight, and the black sun colour hides the disc.
  skyProgram_->Set("uToSun", sun ? -sun->Direction() : Vector3::Up());
  skyProgram_->Set("uSunColor",
                   sun ? Rgb(sun->color * std::min(sun->intensity, 1.5f)) : Vector3::Zero());
  skyProgram_->Set("uSkyTint", sky.GetColor("_SkyTint"));
  skyProgram_->Set("uGroundColor", sky.GetColor("_GroundColor"));
  skyProgram_->Set("uThickness", sky.GetFloat("_AtmosphereThickness"));
  skyProgram_->Set("uExposure", sky.GetFloat("_Exposure"));
  skyProgram_->Set("uSunSize", sky.GetFloat("_SunSize"));
  skyProgram_->Set("uFogColor", Rgb(settings.fogColor));
  // The same exponential as the mesh fog, taken at one fixed distance: density 0.01 gives 1 -
  // exp(-1.5), about 0.78.
  float fog = settings.fog ? 1.0f - std::exp(-settings.fogDensity * SKY_FOG_METRES) : 0.0f;
  skyProgram_->Set("uFogAmount", fog);
  // The sky is drawn before the meshes and must leave the cleared depth untouched, so that they
  // can cover it.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // The core profile needs a vertex array bound even though the shader reads no attributes. It
  // builds the corners (-1, -1), (3, -1) and (-1, 3) from the vertex index, one triangle that
  // covers the view.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  ++drawCalls_;
}

void GlRenderer::DrawMesh(const RenderSystem& frame, const Camera& camera, const Draw& draw) {
  const Material& m = *draw.material;
  const ShaderInfo& shader = m.GetShader();
  GlProgram& p = *meshProgram_;
  p.Set("uModel", draw.model);
  // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
  // stretching x by 2 multiplies a normal's x by 0.5. The shader normalizes the result.
  p.Set3x3("uNormalMatrix", Matrix4x4::Transpose(Matrix4x4::Inverse(draw.model)));
  Vector2 scale = m.GetTextureScale(Material::MAIN_TEXTURE);
  Vector2 offset = m.GetTextureOffset(Material::MAIN_TEXTURE);
  p.Set("uUvTransform", Vector4{scale.x, scale.y, offset.x, offset.y});
  p.Set("uColor", m.MainColor() * PaintOf(m));
  bool lit = shader.kind == ShaderKind::LIT;
  p.Set("uLit", lit ? 1 : 0);
  // The shader adds emission outside its lit branch, so unlit materials must send zero.
  p.Set("uEmission", lit ? Rgb(m.GetColor(Material::EMISSION_COLOR)) : Vector3::Zero());
  p.Set("uGlossiness", m.GetFloat("_Glossiness"));
  std::shared_ptr<Texture> texture = m.GetTexture(Material::MAIN_TEXTURE);
  BindTexture(texture.get());

  // The nearest point and spot lights that reach the mesh, up to the quality level's count.
  std::vector<std::pair<float, const Light*>> reaching;
  if (lit) {
    for (const Light* light : frame.Lights()) {
      // Directional lights are left out here; the sun reaches the shader through its own uniforms.
      if (light->type == LightType::DIRECTIONAL || light->intensity <= 0) {
        continue;
      }
      // Measured to the box rather than its centre, so a lamp near one end of a long floor still
      // counts.
      float distance = DistanceToBox(light->Position(), draw.bounds);
      if (distance < light->range) {
        reaching.emplace_back(distance, light);
      }
    }
    std::sort(reaching.begin(), reaching.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  // With 5 lights in reach, a quality limit of 4 and room for 8, the nearest 4 are used.
  // MAX_LIGHTS must agree with the literal 8 in MESH_FRAGMENT's arrays and loop.
  int count = std::min<int>(
      {static_cast<int>(reaching.size()), QualitySettings::PixelLightCount(), glsl::MAX_LIGHTS});
  Vector4 positions[glsl::MAX_LIGHTS], colors[glsl::MAX_LIGHTS], directions[glsl::MAX_LIGHTS];
  for (int i = 0; i < count; ++i) {
    const Light& light = *reaching[static_cast<size_t>(i)].second;
    // The shader divides distance by this w component, so the range is kept above zero.
    positions[i] = Vector4::From(light.Position(), std::max(light.range, 1e-3f));
    colors[i] = Vector4::From(Rgb(light.color * light.intensity), 0);
    // A spot stores the cosine of half its angle: 60 degrees gives cos 30, about 0.87. A point
    // light stores -2, below any cosine and below the shader's -1.5 test, so no cone is applied.
    float cutoff =
        light.type == LightType::SPOT ? std::cos(light.spotAngle * 0.5f * Mathf::DEG2RAD) : -2.0f;
    directions[i] = Vector4::From(light.Direction(), cutoff);
  }
  p.Set("uLightCount", count);
  if (count > 0) {
    p.SetArray("uLightPosition", positions, count);
    p.SetArray("uLightColor", colors, count);
    p.SetArray("uLightDirection", directions, count);
  }
  // A mirrored transform turns the winding around.
  glFrontFace(Determinant3x3(draw.model) < 0 ? GL_CCW : GL_CW);
  // Fetch the mesh before binding its vertex array: an upload inside MeshFor ends by unbinding the
  // current one.
  const GlResourceCache::GpuMesh& gpu = cache_->MeshFor(*draw.mesh);
  glBindVertexArray(gpu.vao);
  glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  ++drawCalls_;
  (void)camera;
}

void GlRenderer::DrawFlares(const RenderSystem& frame, const Camera& camera) {
  Rect view = camera.PixelRect();
  float base = view.height * FLARE_SCREEN_FRACTION;
  for (const LensFlare* flare : frame.Flares()) {
    if (flare->brightness <= 0) {
      continue;
    }
    Vector3 screen = camera.WorldToScreenPoint(flare->OwnerTransform().Position());
    // A flare needs its centre beyond the near plane and inside the view; otherwise the whole quad
    // is dropped, even if its edge would show.
    if (screen.z <= camera.nearClipPlane || !view.Contains({screen.x, screen.y})) {
      continue;
    }
    // Size grows with brightness up to 4, while alpha stops at 1. In a view 1000 pixels high,
    // brightness 2 gives a 240 pixel quad at full alpha; 0.5 gives 60 pixels at half alpha.
    float size = base * std::min(flare->brightness, 4.0f);
    Color c = flare->color;
    c.a = std::min(1.0f, flare->brightness);
    quads_->AddQuad({screen.x - size * 0.5f, screen.y - size * 0.5f, size, size}, {0, 0, 1, 1}, c);
  }
  if (quads_->Empty()) {
    return;
  }
  glViewport(0, 0, Screen::Width(), Screen::Height());
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Additive blending: flares brighten what lies beneath, and their order does not matter, so one
  // draw call serves them all.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  quadProgram_->Use();
  quadProgram_->Set("uProjection", Matrix4x4::Ortho(0, static_cast<float>(Screen::Width()), 0,
                                                    static_cast<float>(Screen::Height()), -1, 1));
  quadProgram_->Set("uMode", GLOW);
  quadProgram_->Set("uEllipse", 0);
  quadProgram_->Set("uTexture", 0);
  BindTexture(nullptr);
  quads_->Flush();
  ++drawCalls_;
  glDisable(GL_BLEND);
}

void GlRenderer::DrawUi(const std::vector<UiDrawList>& lists, const Camera* worldCamera) {
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  glViewport(0, 0, Screen::Width(), Screen::Height());
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  quadProgram_->Use();
  quadProgram_->Set("uTexture", 0);
  Matrix4x4 overlay = Matrix4x4::Ortho(0, width, 0, height, -10000, 10000);
  for (const UiDrawList& list : lists) {
    bool world = list.renderMode == CanvasRenderMode::WORLD_SPACE;
    if (world && !worldCamera) {
      continue;
    }
    if (world) {
      quadProgram_->Set("uProjection",
                        worldCamera->ProjectionMatrix() * worldCamera->WorldToCameraMatrix());
      // World-space canvases are tested against the depth left by the cameras, so scene geometry
      // can hide them.
      glEnable(GL_DEPTH_TEST);
    } else {
      quadProgram_->Set("uProjection", overlay);
      glDisable(GL_DEPTH_TEST);
    }
    for (const UiDrawItem& item : list.items) {
      // Clip rectangles are in screen pixels, so they are not applied to world-space lists. Sizes
      // are held at 0 or more because glScissor rejects negative ones.
      if (item.clipped && !world) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(std::floor(item.clipRect.x)),
                  static_cast<GLint>(std::floor(item.clipRect.y)),
                  static_cast<GLsizei>(std::max(0.0f, std::ceil(item.clipRect.width))),
                  static_cast<GLsizei>(std::max(0.0f, std::ceil(item.clipRect.height))));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      // Only the first ellipse among the clips is used. The shader compares it with raw vertex
      // positions, which are pixels in an overlay but not on a world-space canvas, so it stays off
      // there.
      auto ellipse = std::find_if(item.clips.begin(), item.clips.end(),
                                  [](const UiClip& c) { return c.shape == UiClipShape::ELLIPSE; });
      quadProgram_->Set("uEllipse", ellipse != item.clips.end() && !world ? 1 : 0);
      if (ellipse != item.clips.end()) {
        quadProgram_->Set("uEllipseCentre", ellipse->screenBounds.Center());
        quadProgram_->Set("uEllipseRadii", ellipse->screenBounds.Size() * 0.5f);
      }
      if (item.kind == UiDrawKind::MESH) {
        std::vector<GlQuadBatch::Vertex> vertices;
        vertices.reserve(item.vertices.size());
        for (const UiVertex& v : item.vertices) {
          vertices.push_back({v.position, v.uv, v.color});
        }
        quads_->AddTriangles(vertices, item.indices);
        quadProgram_->Set("uMode", TEXTURED);
        BindTexture(item.texture.empty() ? nullptr : TextureLibrary::Get(item.texture).get());
      } else {
        std::shared_ptr<FontAtlas> atlas = FontAtlas::ForName(item.font);
        // Skipping before any glyph is added leaves the batch empty for the next item.
        if (!atlas) {
          continue;
        }
        for (const UiTextLine& line : item.lines) {
          for (const FontAtlas::PlacedGlyph& g :
               atlas->Layout(line.text, {line.origin.x, line.origin.y}, item.fontSize)) {
            quads_->AddQuad(g.screen, g.glyph->uv, item.color, line.origin.z);
          }
        }
        quadProgram_->Set("uMode", ALPHA_ONLY);
        BindTexture(atlas->AtlasTexture().get());
      }
      // Texture, mode and clipping can change from item to item, so the batch is flushed per item.
      // One that added nothing costs no draw call.
      if (!quads_->Empty()) {
        quads_->Flush();
        ++drawCalls_;
      }
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void GlRenderer::Finish() const {
  glFinish();
}

std::shared_ptr<Texture> GlRenderer::ReadPixels(int width, int height) const {
  auto texture = std::make_shared<Texture>(width, height);
  // The buffer and the read below both take their size from the texture, not the arguments, so
  // they agree whatever size it settled on.
  std::vector<Color32> pixels(static_cast<size_t>(texture->Width()) * texture->Height());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, texture->Width(), texture->Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  for (Color32& p : pixels) {
    p.a = 255;  // the back buffer's alpha is whatever blending left; a screenshot is opaque
  }
  texture->SetPixels(std::move(pixels));
  return texture;
}

}  // namespace engine
