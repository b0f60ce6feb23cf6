// The sun's shadow map: one depth texture over a square of ground fitted around the view
// (from the camera out to the quality level's shadow distance), seen along the sun. The
// square moves in whole texels, so still shadows do not shimmer as the camera moves.
#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Frustum.h"

namespace engine {

class Camera;

class GlShadowMap {
 public:
  GlShadowMap() = default;
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  // Makes the texture `resolution` texels a side (kept when it already is); false, logged
  // once, when the driver refuses the framebuffer.
  bool Prepare(int resolution);
  // Fits the light's view over `distance` metres ahead of `camera` for a sun shining along
  // `sunDirection` (unit).
  void Fit(const Camera& camera, Vector3 sunDirection, float distance);
  // Binds the framebuffer and clears its depth; the caller draws the casters.
  void BeginCasting() const;

  const Matrix4x4& LightViewProjection() const { return lightViewProjection_; }
  // Whether a box lies where it can cast into the map.
  bool Casts(const Bounds& box) const { return casterVolume_.Intersects(box, radius_); }
  // Texture coordinates in [-1, 1] like clip space: the mesh shader maps them to [0, 1].
  unsigned DepthTexture() const { return texture_; }
  int Resolution() const { return resolution_; }
  // The world size of one texel.
  float TexelMetres() const { return texelMetres_; }

 private:
  void Free();

  unsigned framebuffer_ = 0;
  unsigned texture_ = 0;
  int resolution_ = 0;
  bool failed_ = false;
  float texelMetres_ = 0;
  float radius_ = 0;
  Matrix4x4 lightViewProjection_ = Matrix4x4::Identity();
  Frustum casterVolume_;
};

}  // namespace engine
