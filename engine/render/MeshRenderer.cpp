/*
 * Attach sets up the filter and renderer pair on an object, and WorldBounds turns the filter's
 * mesh box into the world-space box used for culling.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace engine {

MeshRenderer& MeshRenderer::Attach(SceneObject& object, std::shared_ptr<Mesh> mesh,
                                   std::shared_ptr<Material> material) {
  object.GetOrAddComponent<MeshFilter>()->mesh = std::move(mesh);
  MeshRenderer* renderer = object.GetOrAddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(std::move(material), 0);
  return *renderer;
}

// Looked up on each call, so a mesh swapped in the filter takes effect at once.
Mesh* MeshRenderer::GetMesh() const {
  MeshFilter* filter = Owner().GetComponent<MeshFilter>();
  return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
  const Transform& t = OwnerTransform();
  Mesh* mesh = GetMesh();
  if (!mesh) {
    return {t.Position(), Vector3::Zero()};
  }
  // The box of the transformed local box: centre moved, extents through |matrix|.
  Matrix4x4 m = t.LocalToWorldMatrix();
  const Bounds& local = mesh->LocalBounds();
  Vector3 centre = m.MultiplyPoint3x4(local.center);
  Vector3 e = local.extents;
  Vector3 extents;
  float* out[3] = {&extents.x, &extents.y, &extents.z};
  // Absolute values add up each axis's largest reach and keep extents positive under mirroring. A
  // unit box turned 45 degrees about Y gets 0.707 * 0.5 + 0.707 * 0.5 = 0.707 along X.
  for (int row = 0; row < 3; ++row) {
    *out[row] =
        std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
  }
  return {centre, extents};
}

}  // namespace engine
