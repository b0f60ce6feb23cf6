/*
 * Derives a perspective camera's matrices, point conversions and visibility tests from the owner's
 * transform and the public fields. Nothing computed is kept, so a changed field or a moved owner
 * counts from the next call. PixelRect underlies the screen conversions and the aspect ratio,
 * which in turn shapes the projection and the frustum. Enabling and disabling tell the current
 * RenderSystem, whose camera list Main and AllCameras read.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

// Keeps points on the camera plane finite; such points have no screen position anyway.
constexpr float MIN_W = 1e-6f;

}  // namespace

Camera* Camera::Main() {
  Camera* best = nullptr;
  for (Camera* camera : RenderSystem::Current().Cameras()) {
    // The strict comparison keeps the first of equal depths, so the tie rule rests on the order of
    // Cameras().
    if (camera->RendersToScreen() && (!best || camera->depth > best->depth)) {
      best = camera;
    }
  }
  return best;
}

std::vector<Camera*> Camera::AllCameras() {
  return RenderSystem::Current().Cameras();
}

Rect Camera::PixelRect() const {
  float w = targetTexture ? static_cast<float>(targetTexture->Width())
                          : static_cast<float>(Screen::Width());
  float h = targetTexture ? static_cast<float>(targetTexture->Height())
                          : static_cast<float>(Screen::Height());
  return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

int Camera::PixelWidth() const {
  // The fraction is cut off and the result held at 1 or more: 0.0005 of a 1920 pixel width is
  // 0.96, cut to 0 and raised to 1.
  return std::max(1, static_cast<int>(PixelRect().width));
}
int Camera::PixelHeight() const {
  return std::max(1, static_cast<int>(PixelRect().height));
}

float Camera::Aspect() const {
  Rect r = PixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

void Camera::SetLayerCullDistances(const LayerDistances& distances) {
  for (size_t i = 0; i < distances.size(); ++i) {
    layerCullDistances_[i] = std::max(0.0f, distances[i]);
  }
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  const Transform& t = OwnerTransform();
  // The inverse of the owner's pose: first move the camera to the origin, then undo its rotation.
  // The owner's scale plays no part.
  return Matrix4x4::Rotate(Quaternion::Inverse(t.Rotation())) * Matrix4x4::Translate(-t.Position());
}

Matrix4x4 Camera::ProjectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
  Vector4 clip = ProjectionMatrix() * Vector4::From(view, 1.0f);
  // Only the size of w is raised; its sign stays, so a point just behind the camera plane does not
  // flip to the other side.
  float w = std::fabs(clip.w) < MIN_W ? std::copysign(MIN_W, clip.w) : clip.w;
  // Maps -1..1 to 0..1, so 0.5 becomes 0.75. z is the view distance, not the clip depth, because
  // ScreenToWorldPoint takes that distance back.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = WorldToViewportPoint(world);
  Rect r = PixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Rect r = PixelRect();
  float ndcX = (screen.x - r.x) / r.width * 2.0f - 1.0f;
  float ndcY = (screen.y - r.y) / r.height * 2.0f - 1.0f;
  float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::DEG2RAD);
  // Undoes the projection by hand: at distance z half the view height is z * tanHalf, so 60
  // degrees and z = 10 give about 5.77, and the aspect widens that for x.
  Vector3 view{ndcX * screen.z * tanHalf * Aspect(), ndcY * screen.z * tanHalf, screen.z};
  const Transform& t = OwnerTransform();
  return t.Position() + t.Rotation() * view;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, farClipPlane});
  // Both points lie on the same line of sight, so their difference is its direction; equal clip
  // planes would leave it zero.
  return Ray(nearPoint, farPoint - nearPoint);
}

Frustum Camera::ViewFrustum() const {
  const Transform& t = OwnerTransform();
  return Frustum::FromViewProjection(ProjectionMatrix() * WorldToCameraMatrix(), t.Position(),
                                     t.Forward());
}

float Camera::CullDistance(int layer) const {
  float distance = layer >= 0 && layer < LayerMask::LAYER_COUNT
                       ? layerCullDistances_[static_cast<size_t>(layer)]
                       : 0.0f;
  // With the far plane at 1000, a layer distance of 200 gives 200, while 5000, 0 or a layer out of
  // range gives 1000.
  return distance > 0 ? std::min(distance, farClipPlane) : farClipPlane;
}

bool Camera::CanSee(const Bounds& worldBounds, int layer) const {
  // The mask is tested first, so a masked layer costs no frustum; otherwise one is built anew for
  // each call.
  return cullingMask.Contains(layer) && ViewFrustum().Intersects(worldBounds, CullDistance(layer));
}

void Camera::OnEnabled() {
  RenderSystem::Current().Track(*this, true);
}
void Camera::OnDisabled() {
  RenderSystem::Current().Track(*this, false);
}

}  // namespace engine
