// Streams coloured, textured triangles in screen or world space (lens flares, the UI overlay)
// through one dynamic vertex buffer, drawn at once with the quad program.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class GlQuadBatch {
 public:
  struct Vertex {
    Vector3 position;
    Vector2 uv;
    Color color;
  };

  GlQuadBatch();
  ~GlQuadBatch();
  GlQuadBatch(const GlQuadBatch&) = delete;
  GlQuadBatch& operator=(const GlQuadBatch&) = delete;

  void AddQuad(const Rect& screen, const Rect& uv, Color color, float z = 0);
  // A quad at any four corners: bottom left, top left, top right, bottom right of `uv`.
  void AddCorners(const std::array<Vector3, 4>& corners, const Rect& uv, Color color);
  void AddTriangles(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
  bool Empty() const { return indices_.empty(); }
  // Draws what was added with the bound program and texture, then empties the batch.
  void Flush();

 private:
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine
