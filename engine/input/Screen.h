// The size of the current engine's screen (the window's drawable area) in pixels. The app sets
// it on every resize through InputSystem::SetScreenSize; headless runs keep the default 1280x720.
#pragma once

namespace engine {

class Screen {
 public:
  static int Width();
  static int Height();
};

}  // namespace engine
