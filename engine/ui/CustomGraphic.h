// A graphic whose triangles come from a rebuild hook (a path line on the map). The hook runs
// when the graphic is marked dirty or its rect changed size; its mesh is kept in between.
// Subclass it and override OnRebuild, or set the rebuild function.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class CustomGraphic : public Graphic {
 public:
  CITYDRIVE_COMPONENT(CustomGraphic)

  using RebuildFunction = std::function<void(UiMesh& mesh, const engine::Rect& rect)>;

  std::string texture;
  void SetRebuild(RebuildFunction rebuild);
  // Asks for a rebuild before the next draw.
  void SetDirty() { dirty_ = true; }
  int RebuildCount() const { return rebuilds_; }

 protected:
  // Fills `mesh` in own-rect space, vertex colours relative to the graphic's colour (white
  // means "the colour").
  virtual void OnRebuild(UiMesh& mesh, const engine::Rect& rect);
  void OnPopulateMesh(UiMesh& mesh, const engine::Rect& rect, Color color) override;
  std::string TextureName() const override { return texture; }

 private:
  RebuildFunction rebuild_;
  UiMesh cache_;
  engine::Rect cachedRect_;
  bool dirty_ = true;
  int rebuilds_ = 0;
};

}  // namespace engine
