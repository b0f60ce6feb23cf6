// GPU copies of meshes and textures, made on first draw and made again when the source's
// version moves. Entries whose source has been destroyed are freed by Collect.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Trackable.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class GlResourceCache {
 public:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };

  GlResourceCache() = default;
  ~GlResourceCache();
  GlResourceCache(const GlResourceCache&) = delete;
  GlResourceCache& operator=(const GlResourceCache&) = delete;

  const GpuMesh& MeshFor(const Mesh& mesh);
  // Binds nothing; the texture name for glBindTexture.
  unsigned TextureFor(const Texture& texture);
  // Mip-mapped textures are drawn from this many levels below full size.
  void SetMipSkip(int levels);
  // Frees what belongs to destroyed meshes and textures.
  void Collect();

 private:
  template <class Gpu>
  struct Entry {
    std::shared_ptr<LifeToken> token;
    std::uint64_t version = 0;
    int mipSkip = 0;
    Gpu gpu;
  };
  std::unordered_map<const Mesh*, Entry<GpuMesh>> meshes_;
  std::unordered_map<const Texture*, Entry<unsigned>> textures_;
  int mipSkip_ = 0;
};

}  // namespace engine
