/*
 * Collects vertices and the triangle indices that point into them.
 */
#include "engine/ui/UiMesh.h"

namespace engine {

uint32_t UiMesh::AddVertex(Vector2 position, Vector2 uv, Color color) {
  vertices.push_back({{position.x, position.y, 0}, uv, color});
  return static_cast<uint32_t>(vertices.size() - 1);
}

void UiMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.insert(indices.end(), {a, b, c});
}

void UiMesh::AddQuad(const Rect& rect, const Rect& uv, Color color) {
  // Corners go clockwise with y up, and both triangles keep that winding. Using the returned
  // indices lets quads share a mesh: a second one gets 4 to 7.
  uint32_t bl = AddVertex({rect.XMin(), rect.YMin()}, {uv.XMin(), uv.YMin()}, color);
  uint32_t tl = AddVertex({rect.XMin(), rect.YMax()}, {uv.XMin(), uv.YMax()}, color);
  uint32_t tr = AddVertex({rect.XMax(), rect.YMax()}, {uv.XMax(), uv.YMax()}, color);
  uint32_t br = AddVertex({rect.XMax(), rect.YMin()}, {uv.XMax(), uv.YMin()}, color);
  AddTriangle(bl, tl, tr);
  AddTriangle(tr, br, bl);
}

// Both lists go together, since indices refer to positions in `vertices`.
void UiMesh::Clear() {
  vertices.clear();
  indices.clear();
}

}  // namespace engine
