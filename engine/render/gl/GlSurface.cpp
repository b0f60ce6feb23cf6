/*
 * Opens an SDL window with an OpenGL 3.3 core context and hands both out as one owning object.
 * Creation sets the context attributes, makes the window, then the context, and tries again
 * without multisampling when either is refused. After that it fits a windowed surface to the
 * desktop and sets the state that needs a current context. The destructor takes things down in
 * reverse, and also cleans up after a creation that got no further than the window.
 */
#include "engine/render/gl/GlSurface.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// When the window system cannot tell the frame's size, a title bar of about this is kept free.
constexpr int TITLE_BAR_RESERVE = 40;

// Shrinks the window, keeping its shape, until it fits the desktop's usable area of its display
// with its title bar and frame, and centres it there.
void FitToDesktop(SDL_Window* window) {
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_Rect usable;
  // With no known display there is nothing to measure against, so the window keeps the size it was
  // asked for.
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) {
    return;
  }
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
    // Only the title bar gets a reserve; the sides and the bottom count as having no frame.
    top = TITLE_BAR_RESERVE;
    left = bottom = right = 0;
  }
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const int roomWidth = usable.w - left - right, roomHeight = usable.h - top - bottom;
  // Ruling out a size of zero here also protects the divisions below.
  if (width <= 0 || height <= 0 || (width <= roomWidth && height <= roomHeight)) {
    return;
  }
  // The tighter direction sets the scale for both. A 1600x1200 window with 1600x600 free gives
  // min(1, 0.5) = 0.5 and becomes 800x600.
  const float scale = std::min(static_cast<float>(roomWidth) / static_cast<float>(width),
                               static_cast<float>(roomHeight) / static_cast<float>(height));
  // The floor of 64 keeps a usable size when there is hardly any room; once it applies, the
  // window's shape may change.
  const int fittedWidth = std::max(64, static_cast<int>(static_cast<float>(width) * scale));
  const int fittedHeight = std::max(64, static_cast<int>(static_cast<float>(height) * scale));
  SDL_SetWindowSize(window, fittedWidth, fittedHeight);
  // SDL places the client area, not the frame, so the left and top borders are added first. An 800
  // wide window in 1600 free gets 400 on each side.
  SDL_SetWindowPosition(window, usable.x + left + (roomWidth - fittedWidth) / 2,
                        usable.y + top + (roomHeight - fittedHeight) / 2);
  Log::Info("GlSurface: " + std::to_string(width) + "x" + std::to_string(height) +
            " does not fit the desktop (" + std::to_string(roomWidth) + "x" +
            std::to_string(roomHeight) + " free); the window opens at " +
            std::to_string(fittedWidth) + "x" + std::to_string(fittedHeight));
}

}  // namespace

std::unique_ptr<GlSurface> GlSurface::Create(const SurfaceOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("GlSurface: no video (") + SDL_GetError() + ")");
    return nullptr;
  }
  // SDL reads these attributes while it creates the window and the context, so they must be set
  // before either exists.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  // A sample count of 0 or 1 means no multisampling. Both attributes are written even then,
  // because SDL keeps earlier values and a retry must overwrite them.
  bool multisampled = options.samples > 1;
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisampled ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisampled ? options.samples : 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (options.resizable) {
    flags |= SDL_WINDOW_RESIZABLE;
  }
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  std::unique_ptr<GlSurface> surface(new GlSurface());
  surface->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!surface->window_ && multisampled) {
    Log::Warning(std::string("GlSurface: no ") + std::to_string(options.samples) +
                 "x multisampled window (" + SDL_GetError() + "); opening one without");
    SurfaceOptions plain = options;
    plain.samples = 0;
    surface.reset();
    return Create(plain);
  }
  if (!surface->window_) {
    Log::Error(std::string("GlSurface: cannot open a window (") + SDL_GetError() + ")");
    // The destructor releases the video subsystem only when there is a window, so here it is done
    // by hand.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  surface->context_ = SDL_GL_CreateContext(surface->window_);
  if (!surface->context_ && multisampled) {
    Log::Warning(std::string("GlSurface: no ") + std::to_string(options.samples) +
                 "x multisampled context (" + SDL_GetError() + "); opening one without");
    // With samples at 0 the next call is not multisampled, so it cannot retry again.
    SurfaceOptions plain = options;
    plain.samples = 0;
    // Closes the window and releases the video subsystem before the next call starts both anew.
    surface.reset();
    return Create(plain);
  }
  if (!surface->context_) {
    Log::Error(std::string("GlSurface: no OpenGL 3.3 core context (") + SDL_GetError() + ")");
    return nullptr;  // the destructor closes the window
  }
  if (!options.fullscreen) {
    FitToDesktop(surface->window_);
  }
  surface->fullscreen_ = options.fullscreen;
  // Needs a current context, which SDL_GL_CreateContext has just provided; the swap interval below
  // depends on it too.
  if (multisampled) {
    glEnable(GL_MULTISAMPLE);
  }
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  return surface;
}

GlSurface::~GlSurface() {
  // The context goes before the window it was created for.
  if (context_) {
    SDL_GL_DeleteContext(context_);
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void GlSurface::MakeCurrent() {
  SDL_GL_MakeCurrent(window_, context_);
}
void GlSurface::SwapBuffers() {
  SDL_GL_SwapWindow(window_);
}

int GlSurface::DrawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int GlSurface::DrawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

bool GlSurface::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("GlSurface: fullscreen refused (") + SDL_GetError() + ")");
    return false;
  }
  // Reached only on success, so a refusal leaves the recorded state as it was.
  fullscreen_ = fullscreen;
  return true;
}

float GlSurface::RefreshRate() const {
  SDL_DisplayMode mode;
  // SDL reports a rate of 0 when it is unspecified, so that falls through to the display's current
  // mode and then to the default.
  if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) {
    return static_cast<float>(mode.refresh_rate);
  }
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    return static_cast<float>(mode.refresh_rate);
  }
  return DEFAULT_REFRESH_RATE;
}

unsigned GlSurface::WindowId() const {
  return SDL_GetWindowID(window_);
}

std::string GlSurface::Describe() const {
  // glGetString gives null when there is no usable context, and a std::string must not be built
  // from null.
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
}

}  // namespace engine
