// What draws a frame: the GL backend in a window, nothing when headless. The render system
// calls it once per frame after culling.
#pragma once

namespace engine {

class RenderSystem;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Render(const RenderSystem& frame) = 0;
};

}  // namespace engine
