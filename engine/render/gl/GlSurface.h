// A window with an OpenGL 3.3 core context, made current on creation (SDL2 + libepoxy). A
// hidden surface serves off-screen drawing (tests, benchmarks); under a display server or the
// offscreen video driver alike. Creation fails softly: null and one log line naming the cause.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct SurfaceOptions {
  std::string title = "CityDrive";
  int width = 1280;
  int height = 720;
  bool visible = true;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
  int samples = 0;  // multisampling; a driver that refuses it gets a window without
};

class GlSurface {
 public:
  static constexpr float DEFAULT_REFRESH_RATE = 60;

  // A window larger than the desktop's free area (title bar and frame counted) opens shrunk to
  // fit it, keeping its shape.
  static std::unique_ptr<GlSurface> Create(const SurfaceOptions& options);
  ~GlSurface();
  GlSurface(const GlSurface&) = delete;
  GlSurface& operator=(const GlSurface&) = delete;

  void MakeCurrent();
  void SwapBuffers();
  // The drawable area in pixels (may differ from the window size on high-density screens).
  int DrawableWidth() const;
  int DrawableHeight() const;
  // Desktop fullscreen; false when the system refused.
  bool SetFullscreen(bool fullscreen);
  bool IsFullscreen() const { return fullscreen_; }
  SDL_Window* Window() const { return window_; }
  unsigned WindowId() const;
  // Frames a second of the display the window is on (DEFAULT_REFRESH_RATE when unknown).
  float RefreshRate() const;
  // The GL renderer string, for the log.
  std::string Describe() const;

 private:
  GlSurface() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
};

}  // namespace engine
