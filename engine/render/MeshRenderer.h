// Draws the mesh of the MeshFilter on its object, submesh-free: every material slot draws the
// whole mesh in turn (usually there is one). Without a filter or a mesh nothing is drawn and
// the bounds are an empty box at the object's position.
#pragma once

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
 public:
  CITYDRIVE_COMPONENT(MeshRenderer)

  // Adds (or reuses) a filter with `mesh` and a renderer with `material` as its shared slot 0.
  static MeshRenderer& Attach(SceneObject& object, std::shared_ptr<Mesh> mesh,
                              std::shared_ptr<Material> material);

  // The filter's mesh; null when there is none.
  Mesh* GetMesh() const;
  Bounds WorldBounds() const override;
};

}  // namespace engine
