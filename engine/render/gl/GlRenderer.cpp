/*
 * Draws one frame: it clears the window, works out the sky's colours, renders the sun's depth map,
 * then for each camera the sky, the opaque meshes and the blended ones, and last the flares and
 * the UI. The order matters, since `hasSky_`, `sky_` and `shadowed_` are settled before the
 * cameras run and are read while they draw. Meshes and textures reach the GPU through `cache_`,
 * flares and UI through the shared `quads_` batch, which is emptied before its next user. Passes
 * leave GL state behind, so each sets what it depends on.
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
#include "engine/render/gl/GlShadowMap.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// At 60 frames per second the cache's Collect runs about every two seconds.
constexpr int COLLECT_EVERY_FRAMES = 120;
// How far the sky's lower part fades into the fog colour: the fog seen over this distance.
constexpr float SKY_FOG_METRES = 150.0f;
// The width of a flare of brightness 1 as a part of the camera's pixel height: about 130 pixels at
// 1080.
constexpr float FLARE_SCREEN_FRACTION = 0.12f;
// Meshes flatter than this cast no shadow worth a draw (ground slabs, road markings).
constexpr float MIN_CASTER_HEIGHT = 0.2f;
// How many shadow texels a receiver is looked up off its surface.
constexpr float SHADOW_NORMAL_OFFSET_TEXELS = 1.5f;
// Each value serves both as the number given to a sampler uniform and as the offset from
// GL_TEXTURE0, so the two uses must stay in step. Distinct units keep the shadow map bound while
// DrawMesh changes the other textures.
enum TextureUnit { MAIN_UNIT = 0, SHADOW_UNIT = 1, EMISSION_UNIT = 2 };

// The numbers are sent as `uMode`, so they must agree with those the quad shader tests for.
enum QuadMode { TEXTURED = 0, GLOW = 1, ALPHA_ONLY = 2, OUTLINED = 3 };

Vector3 Rgb(Color c) {
  return {c.r, c.g, c.b};
}

// Callers need only the sign: a negative value means the transform mirrors, as a scale of (-1, 1,
// 1) does with its determinant of -1.
float Determinant3x3(const Matrix4x4& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
         m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// Clamping the point to the box on each axis gives the box's nearest point. A point inside is its
// own nearest, so the distance is 0; (5, 0, 0) against a box from -1 to 1 gives 4.
float DistanceToBox(Vector3 p, const Bounds& b) {
  Vector3 lo = b.Min(), hi = b.Max();
  Vector3 nearest{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y),
                  std::clamp(p.z, lo.z, hi.z)};
  return Vector3::Distance(p, nearest);
}

// The layer's draw distance (the camera's own, else the world's) scaled by the quality level.
float DrawDistance(const Camera& camera, const RenderSettings& settings, int layer, float lodBias) {
  // A layer number outside the tables would index past them, so it gets the far plane instead.
  if (layer < 0 || layer >= LayerMask::LAYER_COUNT) {
    return camera.farClipPlane;
  }
  auto i = static_cast<size_t>(layer);
  float set = camera.LayerCullDistances()[i] > 0 ? camera.LayerCullDistances()[i]
                                                 : settings.layerDrawDistances[i];
  // Zero or less means no distance is set. With 200 set, a bias of 0.5 ends the layer at 100 and a
  // bias of 2 at 400, unless the far plane is nearer.
  return set > 0 ? std::min(set * lodBias, camera.farClipPlane) : camera.farClipPlane;
}

// A depth map knows only covered or not covered, so a blended surface would throw a solid shadow;
// it is left out.
bool CastsShadow(const Material* material) {
  return material && material->GetShader().kind == ShaderKind::LIT &&
         !RenderQueue::IsBlended(material->RenderQueue());
}

// Only the first listed paint property counts. White is the neutral answer, as DrawMesh multiplies
// the main colour by the result.
Color PaintOf(const Material& material) {
  const ShaderInfo& shader = material.GetShader();
  return shader.paintProperties.empty() ? Color::White()
                                        : material.GetColor(shader.paintProperties.front());
}

}  // namespace

// One pairing of mesh and material waiting to be drawn for a camera. The pointers are borrowed, so
// renderers, meshes and materials must stay alive until the lists of that DrawCamera call are
// drawn. `bounds` is in world space, for the light search.
struct GlRenderer::Draw {
  const MeshRenderer* renderer;
  const Mesh* mesh;
  const Material* material;
  Matrix4x4 model;
  Bounds bounds;
  int queue;
  float depth;
};

// A GL context must be current, as GL objects are created here. A shader that fails to build does
// not stop construction; IsValid tells of it afterwards.
GlRenderer::GlRenderer()
    : cache_(std::make_unique<GlResourceCache>()),
      meshProgram_(std::make_unique<GlProgram>("mesh", glsl::MESH_VERTEX, glsl::MESH_FRAGMENT)),
      skyProgram_(std::make_unique<GlProgram>("sky", glsl::SKY_VERTEX, glsl::SKY_FRAGMENT)),
      quadProgram_(std::make_unique<GlProgram>("quad", glsl::QUAD_VERTEX, glsl::QUAD_FRAGMENT)),
      shadowProgram_(
          std::make_unique<GlProgram>("shadow", glsl::SHADOW_VERTEX, glsl::SHADOW_FRAGMENT)),
      shadowMap_(std::make_unique<GlShadowMap>()),
      quads_(std::make_unique<GlQuadBatch>()),
      fallbackMaterial_(Material::Colored(Color::Magenta(), "missing")) {
  // Core GL refuses to draw without a bound vertex array, and the sky has no vertex data of its
  // own, so it binds this empty one.
  glGenVertexArrays(1, &emptyVao_);
}

GlRenderer::~GlRenderer() {
  glDeleteVertexArrays(1, &emptyVao_);
}

bool GlRenderer::IsValid() const {
  return meshProgram_->IsValid() && skyProgram_->IsValid() && quadProgram_->IsValid() &&
         shadowProgram_->IsValid();
}

const QualityLevel& GlRenderer::Level() const {
  return forcedLevel_ ? *forcedLevel_ : QualitySettings::Current();
}

// Null is replaced by the white texture, so a sampler does not read whatever an earlier draw left
// on the unit. The mip skip is set first so the lookup works with the current quality level. Unit
// 0 is made active again because other code here binds without choosing a unit.
void GlRenderer::BindTexture(const Texture* texture, int unit) {
  cache_->SetMipSkip(Level().textureMipSkip);
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, cache_->TextureFor(texture ? *texture : *Texture::White()));
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::Render(const RenderSystem& frame) {
  drawCalls_ = 0;
  shadowCasters_ = 0;
  // DrawShadows returns early without touching this flag, so a value left from the last frame
  // would have the meshes sample an outdated map.
  shadowed_ = false;
  if (++frames_ % COLLECT_EVERY_FRAMES == 0) {
    cache_->Collect();
  }
  // Clears obey both the scissor and the depth mask. Either may still be set from the last frame,
  // and the clear would then miss part of the window or the depth buffer.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, Screen::Width(), Screen::Height());
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The clear has already happened, so a failed program gives a black window and not a stale
  // picture.
  if (!IsValid()) {
    return;
  }
  std::vector<Camera*> cameras = frame.ScreenCamerasInDrawOrder();
  const RenderSettings& settings = frame.Settings();
  hasSky_ = settings.skybox && settings.skybox->GetShader().kind == ShaderKind::SKY;
  if (hasSky_) {
    Light* sun = settings.Sun();
    // A light's direction is the way its light travels, so it is negated to point at the sun. With
    // no sun the sky is evaluated as if it stood straight overhead.
    sky_ = SkyColors::Evaluate(sun ? -sun->Direction() : Vector3::Up(), *settings.skybox,
                               settings.ambientIntensity);
  }
  // There is one shadow map per frame, fitted to a single camera. If the main camera is not among
  // those drawn, the last in draw order is used; with no cameras the map is skipped.
  Camera* main = Camera::Main();
  if (std::find(cameras.begin(), cameras.end(), main) == cameras.end()) {
    main = cameras.empty() ? nullptr : cameras.back();
  }
  if (main) {
    DrawShadows(frame, *main);
  }
  for (const Camera* camera : cameras) {
    DrawCamera(frame, *camera);
  }
  // Flares and world-space canvases are projected once, through the camera drawn last, not once
  // for each camera.
  const Camera* top = cameras.empty() ? nullptr : cameras.back();
  if (top) {
    DrawFlares(frame, *top);
  }
  if (UiSystem* ui = UiSystem::Find()) {
    DrawUi(ui->BuildDrawLists(), top);
  }
}

void GlRenderer::DrawShadows(const RenderSystem& frame, const Camera& camera) {
  const QualityLevel& level = Level();
  // Every early return below leaves the frame unshadowed. A direction with y of -0.02 puts the sun
  // about 1.1 degrees above the horizon, the lowest that still casts. Prepare is asked last, so a
  // map is readied only when the other conditions hold.
  Light* sun = frame.Settings().Sun();
  // A sun at or below the horizon lights nothing directly: no shadows to draw.
  if (level.shadowResolution <= 0 || level.shadowDistance <= 0 || !sun || sun->intensity <= 0 ||
      sun->Direction().y > -0.02f || !shadowMap_->Prepare(level.shadowResolution)) {
    return;
  }
  shadowMap_->Fit(camera, sun->Direction(), level.shadowDistance);
  shadowMap_->BeginCasting();
  shadowProgram_->Use();
  shadowProgram_->Set("uLightViewProjection", shadowMap_->LightViewProjection());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Faces turned from the sun: half the fill, and lit faces never shadow themselves.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the light, further on faces steep to it, so that rounding
  // does not speckle surfaces with their own shadow.
  glPolygonOffset(1.5f, 2.0f);
  for (const Renderer* base : frame.Renderers()) {
    const auto* renderer = dynamic_cast<const MeshRenderer*>(base);
    const Mesh* mesh = renderer ? renderer->GetMesh() : nullptr;
    // The first material decides for the whole mesh. The mask is that of the camera the map is
    // fitted to, so a layer hidden from it casts no shadow in the other cameras' views either.
    if (!mesh || mesh->Indices().empty() || !camera.cullingMask.Contains(base->Owner().Layer()) ||
        !CastsShadow(renderer->SharedMaterial(0).get())) {
      continue;
    }
    Bounds bounds = renderer->WorldBounds();
    if (bounds.Size().y < MIN_CASTER_HEIGHT || !shadowMap_->Casts(bounds)) {
      continue;
    }
    Matrix4x4 model = renderer->OwnerTransform().LocalToWorldMatrix();
    shadowProgram_->Set("uModel", model);
    // Clockwise is the front in this renderer. Mirroring reverses the winding, and without the
    // swap the culling would keep the wrong side of the mesh.
    glFrontFace(Determinant3x3(model) < 0 ? GL_CCW : GL_CW);
    const GlResourceCache::GpuMesh& gpu = cache_->MeshFor(*mesh);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    ++shadowCasters_;
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  // Back to the window's framebuffer; otherwise the cameras would draw into the shadow map. The
  // viewport needs no restoring, since DrawCamera sets its own.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowed_ = true;
}

// Sets what stays the same for all meshes of one camera; DrawMesh adds the rest. DrawCamera puts
// the mesh program in use before calling it, and that order must hold.
void GlRenderer::SetLighting(const RenderSystem& frame, const Camera& camera) {
  const RenderSettings& settings = frame.Settings();
  const QualityLevel& level = Level();
  GlProgram& p = *meshProgram_;
  p.Set("uCameraPosition", camera.OwnerTransform().Position());
  p.Set("uMainTex", MAIN_UNIT);
  p.Set("uShadowMap", SHADOW_UNIT);
  p.Set("uEmissionMap", EMISSION_UNIT);
  bool toneMap = level.toneMapping;
  p.Set("uToneMap", toneMap ? 1 : 0);
  p.Set("uExposure", 1.0f);
  Vector3 ambient = Rgb(settings.Ambient());
  // The sky's ambient terms are linear light, so they are used only when tone mapping is on.
  // Otherwise the flat ambient colour serves for both up and down, and the direction a surface
  // faces makes no difference to it.
  bool fromSky = toneMap && hasSky_;
  p.Set("uAmbient", fromSky ? sky_.ambientUp : ambient);
  p.Set("uAmbientDown", fromSky ? sky_.ambientDown : ambient);
  p.Set("uReflection", settings.reflectionIntensity);
  p.Set("uReflectionColor", fromSky ? sky_.ambientUp : ambient);
  Light* sun = settings.Sun();
  p.Set("uSunDirection", sun ? sun->Direction() : Vector3::Down());
  p.Set("uSunColor", sun ? Rgb(sun->color * sun->intensity) : Vector3::Zero());
  p.Set("uFogColor", Rgb(settings.fogColor));
  // Fog that is off is sent as a density of 0, and a negative density is raised to the same value.
  p.Set("uFogDensity", settings.fog ? std::max(0.0f, settings.fogDensity) : 0.0f);
  // Zero taps stands for no shadows. The matrix and offset are then set to neutral values, not
  // left as an earlier frame had them.
  p.Set("uShadowTaps", shadowed_ ? level.shadowTaps : 0);
  if (shadowed_) {
    p.Set("uShadowMatrix", shadowMap_->LightViewProjection());
    p.Set("uShadowTexel", 1.0f / static_cast<float>(shadowMap_->Resolution()));
    // The offset is in metres and follows the map's detail: texels of 0.05 m give 0.075 m.
    p.Set("uShadowNormalOffset", shadowMap_->TexelMetres() * SHADOW_NORMAL_OFFSET_TEXELS);
    glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, shadowMap_->DepthTexture());
    glActiveTexture(GL_TEXTURE0);
  } else {
    p.Set("uShadowMatrix", Matrix4x4::Identity());
    p.Set("uShadowNormalOffset", 0.0f);
  }
}

void GlRenderer::DrawCamera(const RenderSystem& frame, const Camera& camera) {
  Rect r = camera.PixelRect();
  GLint x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
  GLsizei w = camera.PixelWidth(), h = camera.PixelHeight();
  // The viewport does not limit glClear, but the scissor does. Without it, a camera covering part
  // of the window would wipe what the others drew.
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);

  Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
  const RenderSettings& settings = frame.Settings();
  // A camera that asks for a sky when there is no usable sky material still gets its background
  // colour, from the clear below.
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
    // The colours stay while the depths go, so this camera's meshes land on top of the earlier
    // picture however far away they are.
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
    const auto* renderer = dynamic_cast<const MeshRenderer*>(base);
    const Mesh* mesh = renderer ? renderer->GetMesh() : nullptr;
    int layer = base->Owner().Layer();
    if (!mesh || mesh->Indices().empty() || !camera.cullingMask.Contains(layer)) {
      continue;
    }
    Bounds bounds = renderer->WorldBounds();
    if (!frustum.Intersects(bounds, DrawDistance(camera, settings, layer, Level().lodBias))) {
      continue;
    }
    Matrix4x4 model = renderer->OwnerTransform().LocalToWorldMatrix();
    // Measured along the view direction, not straight to the eye: a box centred 10 ahead and 5 to
    // the side has depth 10. The materials of a mesh share this value, and the stable sorts keep
    // those in the same queue in slot order.
    float depth = Vector3::Dot(bounds.center - eyePosition, forward);
    for (int i = 0; i < renderer->MaterialCount(); ++i) {
      std::shared_ptr<Material> material = renderer->SharedMaterial(i);
      // An empty material slot is drawn in magenta, so the gap shows on screen instead of the mesh
      // vanishing.
      const Material* m = material ? material.get() : fallbackMaterial_.get();
      Draw draw{renderer, mesh, m, model, bounds, m->RenderQueue(), depth};
      (RenderQueue::IsBlended(draw.queue) ? blended : opaque).push_back(draw);
    }
  }
  // Near before far within a queue: close surfaces fill the depth buffer first, and the pixels
  // they hide can be skipped.
  std::stable_sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) {
    return a.queue != b.queue ? a.queue < b.queue : a.depth < b.depth;
  });
  // Far before near within a queue, since each blended surface mixes with the colours already
  // behind it.
  std::stable_sort(blended.begin(), blended.end(), [](const Draw& a, const Draw& b) {
    return a.queue != b.queue ? a.queue < b.queue : a.depth > b.depth;
  });

  meshProgram_->Use();
  meshProgram_->Set("uViewProjection", viewProjection);
  SetLighting(frame, camera);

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
  // The depth test stays on, so opaque walls still hide blended surfaces. Writing stops, so one
  // blended surface does not cut away another that is drawn after it.
  glDepthMask(GL_FALSE);
  for (const Draw& draw : blended) {
    DrawMesh(frame, camera, draw);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // The last mesh may have been a mirrored one, which leaves the winding reversed.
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
  skyProgram_->Set("uToSun", sun ? -sun->Direction() : Vector3::Up());
  // The sky caps the sun's intensity at 1.5: a sun of 3 counts as 1.5 here, while SetLighting
  // gives meshes the full 3.
  skyProgram_->Set("uSunColor",
                   sun ? Rgb(sun->color * std::min(sun->intensity, 1.5f)) : Vector3::Zero());
  skyProgram_->Set("uZenith", sky_.zenith);
  skyProgram_->Set("uHorizon", sky_.horizon);
  skyProgram_->Set("uGround", sky_.ground);
  skyProgram_->Set("uThickness", std::clamp(sky.GetFloat("_AtmosphereThickness"), 0.0f, 5.0f));
  skyProgram_->Set("uExposure", sky.GetFloat("_Exposure"));
  skyProgram_->Set("uSunSize", sky.GetFloat("_SunSize"));
  skyProgram_->Set("uFogColor", Rgb(settings.fogColor));
  // A density of 0.01 over 150 metres gives 1 - exp(-1.5), about 0.78; a density of 0 leaves the
  // sky unfogged.
  float fog = settings.fog ? 1.0f - std::exp(-settings.fogDensity * SKY_FOG_METRES) : 0.0f;
  skyProgram_->Set("uFogAmount", fog);
  // The sky neither tests nor writes depth, so the meshes drawn afterwards cover it at any
  // distance.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  // No vertex data is bound; the vertex shader has to place the three corners of this single
  // triangle itself.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  ++drawCalls_;
}

// Adds the uniforms, textures and lights of one draw to those set by SetLighting, then draws the
// mesh's full index range. Blending and depth writes are as DrawCamera left them for the list
// being drawn.
void GlRenderer::DrawMesh(const RenderSystem& frame, const Camera& camera, const Draw& draw) {
  const Material& m = *draw.material;
  const ShaderInfo& shader = m.GetShader();
  GlProgram& p = *meshProgram_;
  p.Set("uModel", draw.model);
  // The inverse transpose keeps normals square to their surface under uneven scale. For a scale of
  // (2, 1, 1) it halves a normal's x, where the model matrix would double it.
  p.Set3x3("uNormalMatrix", Matrix4x4::Transpose(Matrix4x4::Inverse(draw.model)));
  Vector2 scale = m.GetTextureScale(Material::MAIN_TEXTURE);
  Vector2 offset = m.GetTextureOffset(Material::MAIN_TEXTURE);
  p.Set("uUvTransform", Vector4{scale.x, scale.y, offset.x, offset.y});
  p.Set("uColor", m.MainColor() * PaintOf(m));
  bool lit = shader.kind == ShaderKind::LIT;
  p.Set("uLit", lit ? 1 : 0);
  p.Set("uEmission", lit ? Rgb(m.GetColor(Material::EMISSION_COLOR)) : Vector3::Zero());
  p.Set("uGlossiness", m.GetFloat("_Glossiness"));
  // A blended surface's texture is its shape (a soft patch, a light's pool): always kept.
  bool textured = Level().textures || RenderQueue::IsBlended(draw.queue);
  BindTexture(textured ? m.GetTexture(Material::MAIN_TEXTURE).get() : nullptr, MAIN_UNIT);
  if (lit) {
    BindTexture(textured ? m.GetTexture(Material::EMISSION_MAP).get() : nullptr, EMISSION_UNIT);
  }

  // The point and spot lights that reach the mesh, up to the quality level's count: the
  // nearest to it, and of those touching a large mesh (a merged street) the nearest the camera.
  Vector3 eye = camera.OwnerTransform().Position();
  std::vector<std::pair<float, const Light*>> reaching;
  if (lit) {
    for (const Light* light : frame.Lights()) {
      if (light->type == LightType::DIRECTIONAL || light->intensity <= 0) {
        continue;
      }
      float distance = DistanceToBox(light->Position(), draw.bounds);
      if (distance < light->range) {
        // A lamp 2 m from the box and 30 m from the eye scores 2 + 15 = 17 and goes ahead of one
        // touching the box but 40 m from the eye, which scores 20.
        float key = distance + 0.5f * Vector3::Distance(light->Position(), eye);
        reaching.emplace_back(key, light);
      }
    }
    std::sort(reaching.begin(), reaching.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  // The smallest of the three wins. MAX_LIGHTS must stay among them, as it keeps the loop below
  // inside the fixed arrays.
  int count = std::min<int>(
      {static_cast<int>(reaching.size()), QualitySettings::PixelLightCount(), glsl::MAX_LIGHTS});
  Vector4 positions[glsl::MAX_LIGHTS], colors[glsl::MAX_LIGHTS], directions[glsl::MAX_LIGHTS];
  for (int i = 0; i < count; ++i) {
    const Light& light = *reaching[static_cast<size_t>(i)].second;
    positions[i] = Vector4::From(light.Position(), std::max(light.range, 1e-3f));
    colors[i] = Vector4::From(Rgb(light.color * light.intensity), 0);
    // `spotAngle` is the full cone, so half of it is used: 60 degrees gives cos 30, about 0.87.
    // Other lights get -2, which is below every cosine, so no direction counts as outside the
    // cone.
    float cutoff =
        light.type == LightType::SPOT ? std::cos(light.spotAngle * 0.5f * Mathf::DEG2RAD) : -2.0f;
    directions[i] = Vector4::From(light.Direction(), cutoff);
  }
  // Sent even when it is 0; otherwise the program would keep the previous mesh's count and light
  // this one with that mesh's lamps.
  p.Set("uLightCount", count);
  if (count > 0) {
    p.SetArray("uLightPosition", positions, count);
    p.SetArray("uLightColor", colors, count);
    p.SetArray("uLightDirection", directions, count);
  }
  // A mirrored transform turns the winding around.
  glFrontFace(Determinant3x3(draw.model) < 0 ? GL_CCW : GL_CW);
  const GlResourceCache::GpuMesh& gpu = cache_->MeshFor(*draw.mesh);
  glBindVertexArray(gpu.vao);
  glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  ++drawCalls_;
}

void GlRenderer::DrawFlares(const RenderSystem& frame, const Camera& camera) {
  Rect view = camera.PixelRect();
  float base = view.height * FLARE_SCREEN_FRACTION;
  const Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
  for (const LensFlare* flare : frame.Flares()) {
    if (flare->brightness <= 0) {
      continue;
    }
    Vector3 world = flare->OwnerTransform().Position();
    Vector3 screen = camera.WorldToScreenPoint(world);
    // Drops lamps behind the camera or nearer than the near plane, and those whose centre is
    // outside the view, even where the rim of the glow would still reach in.
    if (screen.z <= camera.nearClipPlane || !view.Contains({screen.x, screen.y})) {
      continue;
    }
    // Size grows with brightness up to 4, but opacity stops at 1: a brightness of 2 gives a glow
    // twice as wide at full alpha.
    float size = base * std::min(flare->brightness, 4.0f);
    Color c = flare->color;
    c.a = std::min(1.0f, flare->brightness);
    // The glow stands at its lamp's depth, so a wall in front of the lamp hides it.
    float depth = viewProjection.MultiplyPoint(world).z;
    quads_->AddQuad({screen.x - size * 0.5f, screen.y - size * 0.5f, size, size}, {0, 0, 1, 1}, c,
                    depth);
  }
  if (quads_->Empty()) {
    return;
  }
  // The quads are placed in window pixels, so the viewport returns to the whole window and the
  // last camera's scissor is lifted.
  glViewport(0, 0, Screen::Width(), Screen::Height());
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Light is added to what is already there, so the glows only brighten and their order among
  // themselves does not matter.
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
  // One unit is one pixel, from the bottom left corner. The wide depth range keeps elements that
  // are moved or tilted in z from being cut off.
  Matrix4x4 overlay = Matrix4x4::Ortho(0, width, 0, height, -10000, 10000);
  for (const UiDrawList& list : lists) {
    bool world = list.renderMode == CanvasRenderMode::WORLD_SPACE;
    if (world && !worldCamera) {
      continue;
    }
    if (world) {
      quadProgram_->Set("uProjection",
                        worldCamera->ProjectionMatrix() * worldCamera->WorldToCameraMatrix());
      // World canvases are tested against the scene's depth, so walls can hide them; overlays are
      // drawn over everything.
      glEnable(GL_DEPTH_TEST);
    } else {
      quadProgram_->Set("uProjection", overlay);
      glDisable(GL_DEPTH_TEST);
    }
    // Items are drawn in list order, and each is flushed before the next, because clipping, mode
    // and texture can change from item to item.
    for (const UiDrawItem& item : list.items) {
      if (item.clipped && !world) {
        glEnable(GL_SCISSOR_TEST);
        // glScissor takes whole pixels and rejects negative sizes. A corner at 10.6 with a width
        // of 20.2 becomes 10 and 21, and a negative width becomes 0, which hides the item.
        glScissor(static_cast<GLint>(std::floor(item.clipRect.x)),
                  static_cast<GLint>(std::floor(item.clipRect.y)),
                  static_cast<GLsizei>(std::max(0.0f, std::ceil(item.clipRect.width))),
                  static_cast<GLsizei>(std::max(0.0f, std::ceil(item.clipRect.height))));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      auto ellipse = std::find_if(item.clips.begin(), item.clips.end(),
                                  [](const UiClip& c) { return c.shape == UiClipShape::ELLIPSE; });
      // Only the first ellipse among the clips is applied. It is given in window pixels, so world
      // canvases go without.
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
        // The pointer returned by Get lasts to the end of this statement, which is long enough for
        // the bind.
        BindTexture(item.texture.empty() ? nullptr : TextureLibrary::Get(item.texture).get());
      } else {
        std::shared_ptr<FontAtlas> atlas = FontAtlas::ForName(item.font);
        // Nothing of this item has been queued yet, so leaving here passes no quads on to the next
        // one.
        if (!atlas) {
          continue;
        }
        for (const UiTextLine& line : item.lines) {
          for (const FontAtlas::PlacedGlyph& g :
               atlas->Layout(line.text, {line.origin.x, line.origin.y}, item.fontSize, !world)) {
            if (!world) {
              quads_->AddQuad(g.screen, g.uv, item.color, line.origin.z);
              continue;
            }
            // Laid out flat from the line's origin, then turned into the canvas's plane.
            auto at = [&line](float x, float y) {
              return line.origin + line.right * (x - line.origin.x) + line.up * (y - line.origin.y);
            };
            const Rect& r = g.screen;
            quads_->AddCorners({at(r.XMin(), r.YMin()), at(r.XMin(), r.YMax()),
                                at(r.XMax(), r.YMax()), at(r.XMax(), r.YMin())},
                               g.uv, item.color);
          }
        }
        const bool outlined = item.outlineWidth > 0 && item.outlineColor.a > 0;
        quadProgram_->Set("uMode", outlined ? OUTLINED : ALPHA_ONLY);
        if (outlined) {
          // In texels of the size the glyphs were rasterised at, within their clear border.
          const float texels = item.outlineWidth *
                               static_cast<float>(FontAtlas::RasterSize(item.fontSize, !world)) /
                               std::max(item.fontSize, 1e-3f);
          // An outline of 2 on size 20 text rasterised at 40 is 4 texels wide. The cap stays half
          // a texel inside the padding, so the outline does not pick up a neighbouring glyph.
          quadProgram_->Set("uOutlineRadius",
                            std::min(texels, static_cast<float>(FontAtlas::PADDING) - 0.5f));
          quadProgram_->Set("uOutlineColor", item.outlineColor);
        }
        BindTexture(atlas->AtlasTexture().get());
      }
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

// Waits until the GPU has carried out all commands issued so far.
void GlRenderer::Finish() const {
  glFinish();
}

// Reads the window's lower left corner. It must run before the buffers are swapped, as the back
// buffer's contents are undefined afterwards. GL gives the bottom row first, which is the order
// Texture keeps, so no flip is needed.
std::shared_ptr<Texture> GlRenderer::ReadPixels(int width, int height) const {
  auto texture = std::make_shared<Texture>(width, height);
  // The sizes come from the texture and not from the arguments, since its constructor raises
  // anything below 1. The buffer, the read and SetPixels therefore agree.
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
