/*
 * Owns a depth texture with its framebuffer, and works out the sun's orthographic view for it.
 * Prepare comes first, because Fit sizes its texels from the resolution stored there and
 * BeginCasting binds the framebuffer made there. Fit then sets the matrix and the caster volume,
 * and BeginCasting leaves the target cleared for the depth draws.
 */
#include "engine/render/gl/GlShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// How far behind the fitted square, towards the sun, casters still count: the city's tallest
// blocks under a low sun.
constexpr float CASTER_REACH = 120.0f;

}  // namespace

GlShadowMap::~GlShadowMap() {
  Free();
}

void GlShadowMap::Free() {
  if (framebuffer_) {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
  }
  framebuffer_ = texture_ = 0;
  resolution_ = 0;
}

bool GlShadowMap::Prepare(int resolution) {
  if (resolution == resolution_ && framebuffer_) {
    return true;
  }
  // One refusal is final: later calls return false at once, whatever resolution they ask for, so
  // the error is not logged every frame.
  if (failed_) {
    return false;
  }
  Free();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling returns a comparison instead of a depth: with LEQUAL, a point no farther from the sun
  // than the stored depth counts as lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // There is no colour attachment, so colour drawing and reading are switched off for this
  // framebuffer.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log::Error("GlShadowMap: the driver refused a " + std::to_string(resolution) +
               " texel depth framebuffer; drawing without shadows");
    Free();
    failed_ = true;
    return false;
  }
  resolution_ = resolution;
  return true;
}

void GlShadowMap::Fit(const Camera& camera, Vector3 sunDirection, float distance) {
  const Transform& eye = camera.OwnerTransform();
  Vector3 forward = eye.Forward();
  // A sphere around the view out to `distance`, so the square does not change size as the
  // camera turns.
  float halfFov = camera.fieldOfView * 0.5f * Mathf::DEG2RAD;
  // Tangent of the angle from the view axis to a corner. A 90 degree field of view at aspect 1
  // gives about 1.41, and a distance of 100 then gives a radius of about 86.6.
  float spread = std::tan(halfFov) * std::sqrt(1 + camera.Aspect() * camera.Aspect());
  float radius = distance * 0.5f * std::sqrt(1 + spread * spread);
  radius_ = radius;
  Vector3 center = eye.Position() + forward * (distance * 0.5f);

  Quaternion toLight = Quaternion::Inverse(Quaternion::LookRotation(sunDirection));
  Matrix4x4 rotation = Matrix4x4::Rotate(toLight);
  texelMetres_ = 2 * radius / static_cast<float>(std::max(resolution_, 1));
  // Whole texels in the light's plane.
  Vector3 local = toLight * center;
  // Snapping keeps shadow edges from crawling as the camera moves. With radius 64 and resolution
  // 1024 a texel is 0.125, so an x of 10.3 becomes 10.25.
  local.x = std::floor(local.x / texelMetres_) * texelMetres_;
  local.y = std::floor(local.y / texelMetres_) * texelMetres_;
  Matrix4x4 view = Matrix4x4::Translate(-local) * rotation;
  float depth = radius + CASTER_REACH;
  // The depth range is lopsided, reaching farther towards the sun: a radius of 80 gives -200 to
  // 80.
  Matrix4x4 projection = Matrix4x4::Ortho(-radius, radius, -radius, radius, -depth, radius);
  lightViewProjection_ = projection * view;
  Vector3 from = Quaternion::Inverse(toLight) * local;
  casterVolume_ = Frustum::FromViewProjection(lightViewProjection_, from, sunDirection);
}

// Needs a successful Prepare. The scissor test and depth mask both limit glClear, so they are set
// before it. The framebuffer and viewport stay changed for the caller to restore.
void GlShadowMap::BeginCasting() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, resolution_, resolution_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
