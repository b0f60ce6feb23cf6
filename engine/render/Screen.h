// The size in pixels of the screen the game draws to: the window's drawable area, or the
// headless default 1280x720. Process-wide, as there is one window; the window sets it.
#pragma once

namespace engine {

class Screen {
 public:
  static constexpr int DEFAULT_WIDTH = 1280;
  static constexpr int DEFAULT_HEIGHT = 720;

  static int Width();
  static int Height();
  // Sizes below 1 pixel are raised to 1.
  static void SetSize(int width, int height);
};

}  // namespace engine
