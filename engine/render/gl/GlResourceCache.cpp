/*
 * Looks up the OpenGL names for a mesh or texture by the source's address, and uploads the data
 * when the stored life token or version differs from the source's. The token catches a new object
 * that reuses a destroyed one's address. A repeat upload refills the same names, which live until
 * Collect or the destructor deletes them. The GL context must be current for uploads and deletions
 * alike.
 */
#include "engine/render/gl/GlResourceCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {

void Free(GlResourceCache::GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  // Upload takes a zero vao to mean that nothing has been generated yet, so the old names must not
  // linger here.
  m = {};
}

// Normals and Uvs are read by vertex index, so both must be at least as long as Vertices.
void Upload(const Mesh& mesh, GlResourceCache::GpuMesh& m) {
  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
  }
  // Interleaved position, normal, uv.
  std::vector<float> data;
  data.reserve(mesh.Vertices().size() * 8);
  for (size_t i = 0; i < mesh.Vertices().size(); ++i) {
    const Vector3& p = mesh.Vertices()[i];
    const Vector3& n = mesh.Normals()[i];
    const Vector2& uv = mesh.Uvs()[i];
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it has to be made while the vao is bound; unbinding
  // the vao at the end keeps it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
               mesh.Indices().data(), GL_STATIC_DRAW);
  // Eight floats make a 32 byte stride: position at byte 0, normal at 12, uv at 24, at the
  // locations MESH_VERTEX declares.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  m.indexCount = static_cast<int>(mesh.Indices().size());
}

void Upload(const Texture& texture, unsigned& id) {
  if (!id) {
    glGenTextures(1, &id);
  }
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture.Pixels().data());
  bool linear = texture.filterMode == FilterMode::BILINEAR;
  bool mipmapped = linear && texture.mipmaps;
  if (mipmapped) {
    glGenerateMipmap(GL_TEXTURE_2D);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmapped ? GL_LINEAR_MIPMAP_LINEAR
                  : linear  ? GL_LINEAR
                            : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  GLint wrap = texture.wrapMode == WrapMode::REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

GlResourceCache::~GlResourceCache() {
  for (auto& [mesh, entry] : meshes_) {
    Free(entry.gpu);
  }
  for (auto& [texture, entry] : textures_) {
    glDeleteTextures(1, &entry.gpu);
  }
}

const GlResourceCache::GpuMesh& GlResourceCache::MeshFor(const Mesh& mesh) {
  // A first lookup inserts an entry with a null token, which leads to the upload. The returned
  // reference survives later insertions, since unordered_map does not move its elements, but not
  // the Collect that erases its entry.
  Entry<GpuMesh>& entry = meshes_[&mesh];
  if (entry.token != mesh.Token() || entry.version != mesh.Version()) {
    entry.token = mesh.Token();
    entry.version = mesh.Version();
    Upload(mesh, entry.gpu);
  }
  return entry.gpu;
}

// An upload or a changed mip skip leaves the texture bound on the active unit, replacing what was
// bound there.
unsigned GlResourceCache::TextureFor(const Texture& texture) {
  Entry<unsigned>& entry = textures_[&texture];
  if (entry.token != texture.Token() || entry.version != texture.Version()) {
    entry.token = texture.Token();
    entry.version = texture.Version();
    Upload(texture, entry.gpu);
    entry.mipSkip = 0;
  }
  if (texture.mipmaps && entry.mipSkip != mipSkip_) {
    entry.mipSkip = mipSkip_;
    glBindTexture(GL_TEXTURE_2D, entry.gpu);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, mipSkip_);
  }
  return entry.gpu;
}

void GlResourceCache::SetMipSkip(int levels) {
  mipSkip_ = std::max(0, levels);
}

// Only the token is read, never the source pointer, which may dangle by now; the entry's shared
// ownership keeps the token readable. An Entry does not delete its GL objects itself, so that
// comes before the erase.
void GlResourceCache::Collect() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.token->alive) {
      ++it;
      continue;
    }
    Free(it->second.gpu);
    it = meshes_.erase(it);
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.token->alive) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.gpu);
    it = textures_.erase(it);
  }
}

}  // namespace engine
