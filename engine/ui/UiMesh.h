// Triangles a graphic emits in its own rect space (z 0); the UI moves them to the canvas.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;

  uint32_t AddVertex(Vector2 position, Vector2 uv, Color color);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Two triangles over `rect`, with `uv` spread over it.
  void AddQuad(const Rect& rect, const Rect& uv, Color color);
  void Clear();
};

}  // namespace engine
