// A view of the scene: perspective with a vertical field of view and clip planes, drawn in
// order of `depth` (higher on top) into its viewport of the screen, or into a texture when
// `targetTexture` is set. Screen points are pixels from the bottom left of the screen; their z
// is the distance in front of the camera along its forward (negative behind it). Per-layer cull
// distances (0: the far plane) hide objects of a layer farther than that along the view.
#pragma once

#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Frustum.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClear { SKY, SOLID_COLOR, DEPTH_ONLY, NOTHING };

class Camera final : public Component {
 public:
  CITYDRIVE_COMPONENT(Camera)
  using LayerDistances = std::array<float, LayerMask::LAYER_COUNT>;

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0;  // draw priority
  LayerMask cullingMask = LayerMask::Everything();
  CameraClear clearFlags = CameraClear::SKY;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  Rect viewport{0, 0, 1, 1};  // fraction of the screen
  std::shared_ptr<Texture> targetTexture;

  // The enabled camera on an active object that draws to the screen, highest depth first
  // (the earliest enabled among equals); null when there is none.
  static Camera* Main();
  // Every enabled camera on an active object, in the order they were enabled.
  static std::vector<Camera*> AllCameras();

  bool RendersToScreen() const { return targetTexture == nullptr; }
  // The pixel rectangle drawn to (of the target texture when there is one).
  Rect PixelRect() const;
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  const LayerDistances& LayerCullDistances() const { return layerCullDistances_; }
  // Negative distances are taken as 0 (the far plane).
  void SetLayerCullDistances(const LayerDistances& distances);

  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 ProjectionMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  // x, y as 0..1 of the viewport.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // The world point at screen (x, y) and distance z in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // From the near plane through the screen point.
  Ray ScreenPointToRay(Vector2 screen) const;

  Frustum ViewFrustum() const;
  // How far along the view objects of `layer` are drawn.
  float CullDistance(int layer) const;
  // Whether a world box on `layer` is inside this camera's view after its culling mask and
  // the layer's cull distance.
  bool CanSee(const Bounds& worldBounds, int layer) const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  LayerDistances layerCullDistances_{};
};

}  // namespace engine
