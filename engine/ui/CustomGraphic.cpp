/*
 * Keeps the hook's mesh and tints a copy on each populate, so a new colour alone needs no rebuild.
 */
#include "engine/ui/CustomGraphic.h"

namespace engine {

void CustomGraphic::SetRebuild(RebuildFunction rebuild) {
  rebuild_ = std::move(rebuild);
  dirty_ = true;
}

void CustomGraphic::OnRebuild(UiMesh& mesh, const engine::Rect& rect) {
  if (rebuild_) {
    rebuild_(mesh, rect);
  }
}

void CustomGraphic::OnPopulateMesh(UiMesh& mesh, const engine::Rect& rect, Color color) {
  if (dirty_ || rect != cachedRect_) {
    cache_.Clear();
    OnRebuild(cache_, rect);
    cachedRect_ = rect;
    dirty_ = false;
    ++rebuilds_;
  }
  mesh = cache_;
  // Tinting cache_ itself would multiply the colour in again on every call.
  for (UiVertex& v : mesh.vertices) {
    v.color = v.color * color;
  }
}

}  // namespace engine
