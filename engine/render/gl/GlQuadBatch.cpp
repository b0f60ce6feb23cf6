/*
 * Gathers vertices and indices in memory and sends them to the GPU as one indexed draw on Flush.
 * Quads pass through AddCorners, while ready-made triangles are appended with their indices
 * shifted. Whatever is gathered is drawn with the state bound at the flush, so a caller must flush
 * before changing program settings, texture or blending.
 */
#include "engine/render/gl/GlQuadBatch.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace engine {

GlQuadBatch::GlQuadBatch() {
  // Guards the layout described to GL below: 3 floats of position, 2 of uv and 4 of colour, 36
  // bytes with no padding.
  static_assert(sizeof(Vertex) == 9 * sizeof(float));
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this binding, so Flush gets `ibo_` back by binding `vao_`. It does
  // not remember the GL_ARRAY_BUFFER binding, which is why Flush binds `vbo_` again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

GlQuadBatch::~GlQuadBatch() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
}

void GlQuadBatch::AddQuad(const Rect& s, const Rect& uv, Color color, float z) {
  AddCorners({Vector3{s.XMin(), s.YMin(), z}, Vector3{s.XMin(), s.YMax(), z},
              Vector3{s.XMax(), s.YMax(), z}, Vector3{s.XMax(), s.YMin(), z}},
             uv, color);
}

void GlQuadBatch::AddCorners(const std::array<Vector3, 4>& corners, const Rect& uv, Color color) {
  auto first = static_cast<std::uint32_t>(vertices_.size());
  vertices_.push_back({corners[0], {uv.XMin(), uv.YMin()}, color});
  vertices_.push_back({corners[1], {uv.XMin(), uv.YMax()}, color});
  vertices_.push_back({corners[2], {uv.XMax(), uv.YMax()}, color});
  vertices_.push_back({corners[3], {uv.XMax(), uv.YMin()}, color});
  // Two triangles share the diagonal from corner 0 to corner 2. For a second quad `first` is 4,
  // giving 4, 5, 6 and 4, 6, 7.
  indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void GlQuadBatch::AddTriangles(const std::vector<Vertex>& vertices,
                               const std::vector<std::uint32_t>& indices) {
  // Incoming indices count from the start of `vertices`; with 8 vertices already held, index 2
  // becomes 10.
  auto first = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (std::uint32_t index : indices) {
    if (index < vertices.size()) {
      indices_.push_back(first + index);
    }
  }
}

void GlQuadBatch::Flush() {
  // Vertices without indices draw nothing, but they are dropped here so they do not pile up for
  // the next flush.
  if (indices_.empty()) {
    vertices_.clear();
    return;
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // New storage is given on each flush, so the size may change freely and the driver need not wait
  // for earlier draws to finish with the old data.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  vertices_.clear();
  indices_.clear();
}

}  // namespace engine
