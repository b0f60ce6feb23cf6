// Holds the mesh that the mesh renderer on the same object draws.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
 public:
  CITYDRIVE_COMPONENT(MeshFilter)
  std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
