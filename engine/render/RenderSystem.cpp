/*
 * Runs the render step in order: OnRender settles which renderers are seen and tells their
 * listeners, then passes this object to the backend. Track maintains the lists that this step
 * walks, and queues renderers disabled while visible so that UpdateVisibility can report them
 * later. The culled_ and visible_ flags written here are what Renderer::IsVisible reads.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Membership.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderSystem& RenderSystem::Current() {
  return Engine::Current().GetOrAddSystem<RenderSystem>();
}

std::vector<Camera*> RenderSystem::ScreenCamerasInDrawOrder() const {
  std::vector<Camera*> out;
  for (Camera* camera : cameras_) {
    if (camera->RendersToScreen()) {
      out.push_back(camera);
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

void RenderSystem::UpdateVisibility() {
  std::vector<std::pair<Ref<Renderer>, bool>> changes;
  // A renderer disabled and enabled again between two updates reports false from here and then, if
  // a camera sees it, true from the walk below.
  for (Ref<Renderer>& hidden : hiddenByDisable_) {
    if (hidden) {
      changes.emplace_back(hidden, false);
    }
  }
  // Cleared before the listeners run, so a renderer that a listener disables is queued for the
  // next update instead of being lost.
  hiddenByDisable_.clear();
  // Each camera's frustum is computed once here, not once per renderer.
  std::vector<std::pair<const Camera*, Frustum>> views;
  for (const Camera* camera : cameras_) {
    views.emplace_back(camera, camera->ViewFrustum());
  }
  const bool drawn = backend_ != nullptr;
  for (Renderer* renderer : renderers_) {
    // False makes IsVisible test the cameras on demand, since visible_ is not refreshed for a
    // renderer skipped here.
    renderer->culled_ = drawn || renderer->onVisibilityChanged.HasListeners();
    if (!renderer->culled_) {
      continue;
    }
    Bounds bounds = renderer->WorldBounds();
    int layer = renderer->Owner().Layer();
    bool seen = std::any_of(views.begin(), views.end(), [&](const auto& view) {
      return view.first->cullingMask.Contains(layer) &&
             view.second.Intersects(bounds, view.first->CullDistance(layer));
    });
    if (seen != renderer->visible_) {
      renderer->visible_ = seen;
      changes.emplace_back(Ref<Renderer>(renderer), seen);
    }
  }
  // Listeners may enable, disable or destroy anything: they run after the walk.
  for (auto& [renderer, visible] : changes) {
    // Tested again because an earlier listener in this loop may have destroyed the renderer.
    if (renderer) {
      renderer->onVisibilityChanged.Invoke(visible);
    }
  }
}

bool RenderSystem::SeenByAnyCamera(const Renderer& renderer) const {
  if (!renderer.IsActiveAndEnabled()) {
    return false;
  }
  Bounds bounds = renderer.WorldBounds();
  int layer = renderer.Owner().Layer();
  return std::any_of(cameras_.begin(), cameras_.end(), [&](const Camera* camera) {
    return camera->cullingMask.Contains(layer) &&
           camera->ViewFrustum().Intersects(bounds, camera->CullDistance(layer));
  });
}

void RenderSystem::OnRender() {
  UpdateVisibility();
  if (backend_) {
    backend_->Render(*this);
  }
}

void RenderSystem::Track(Camera& camera, bool enabled) {
  SetMembership(cameras_, camera, enabled);
}

void RenderSystem::Track(Renderer& renderer, bool enabled) {
  SetMembership(renderers_, renderer, enabled);
  // The walk no longer reaches a disabled renderer, so IsVisible must answer from visible_, which
  // is false from here on.
  if (!enabled) {
    renderer.culled_ = true;
  }
  // Only a renderer last known as visible has a change to report. Clearing visible_ also keeps a
  // repeated disable from queueing it twice.
  if (!enabled && renderer.visible_) {
    renderer.visible_ = false;
    hiddenByDisable_.emplace_back(&renderer);
  }
}

void RenderSystem::Track(Light& light, bool enabled) {
  SetMembership(lights_, light, enabled);
}
void RenderSystem::Track(LensFlare& flare, bool enabled) {
  SetMembership(flares_, flare, enabled);
}

}  // namespace engine
