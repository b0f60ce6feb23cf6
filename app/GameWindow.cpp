/*
 * Owns the window, GL renderer and event pump, and drives the engine from them. Open builds the
 * surface before the renderer, which needs its GL context, and hooks the engine up once both
 * exist. Run then repeats one cycle: pump events, step and draw a frame, ask whether to stop,
 * swap, rest. RunWindowed ties the two together and falls back to the headless loop when Open
 * fails.
 */
#include "app/GameWindow.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "app/SdlEventPump.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/AtlasTextMeasurer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlSurface.h"
#include "engine/ui/UiSystem.h"

namespace app {

// Defined here because the header only forward-declares the types its unique_ptrs hold; they are
// complete in this file.
GameWindow::GameWindow() = default;

GameWindow::~GameWindow() {
  renderer_.reset();  // while the context still exists
  events_.reset();
  surface_.reset();
}

bool GameWindow::Open(engine::Engine& engine, const Options& options) {
  engine::SurfaceOptions surface;
  surface.width = options.width;
  surface.height = options.height;
  surface.fullscreen = options.fullscreen;
  surface.samples = engine::QualitySettings::Current().antialiasing;
  surface_ = engine::GlSurface::Create(surface);
  if (!surface_) {
    return false;
  }
  renderer_ = std::make_unique<engine::GlRenderer>();
  if (!renderer_->IsValid()) {
    engine::Log::Error("GameWindow: the GL renderer could not be built");
    // The renderer goes before the surface, as in the destructor. The engine has not been given
    // the renderer yet, so the caller can still run headless.
    renderer_.reset();
    surface_.reset();
    return false;
  }
  events_ = std::make_unique<SdlEventPump>();
  engine::Log::Info("GameWindow: " + surface_->Describe());
  SyncScreenSize(engine);
  // The engine gets a raw pointer while this window keeps ownership, so frames must be drawn while
  // the window lives.
  engine.GetOrAddSystem<engine::RenderSystem>().SetBackend(renderer_.get());
  engine::UiSystem::Current().SetTextMeasurer(std::make_shared<engine::AtlasTextMeasurer>());
  engine.GetOrAddSystem<engine::AudioSystem>().OpenDevice();
  return true;
}

// Uses the drawable size in pixels, which can be larger than the window size on a high-density
// display.
void GameWindow::SyncScreenSize(engine::Engine& engine) {
  engine.GetOrAddSystem<engine::InputSystem>().SetScreenSize(surface_->DrawableWidth(),
                                                             surface_->DrawableHeight());
}

bool GameWindow::WriteScreenshot(const std::string& path) {
  auto pixels = renderer_->ReadPixels(surface_->DrawableWidth(), surface_->DrawableHeight());
  if (!pixels->SavePng(path)) {
    return false;
  }
  engine::Log::Info("GameWindow: screenshot written to " + path);
  return true;
}

// Without a working swap interval (a virtual display, a driver that ignores it) the loop would
// draw as fast as it can: it sleeps out the rest of the display's frame instead.
void GameWindow::RestUntilNextFrame(std::uint64_t frameStart) const {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double period = 1.0 / static_cast<double>(surface_->RefreshRate());
  // Subtracts as integer ticks and converts afterwards, which keeps the precision of the large
  // counter values.
  const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
  const double rest = period - spent;
  // At 60 Hz a period is 16.67 ms; with 4.2 ms spent, 12.47 remain and the delay is cut to 12. A
  // frame that ran over gives a negative rest and skips the delay.
  if (rest > 0.001) {
    SDL_Delay(static_cast<Uint32>(rest * 1000.0));
  }
}

int GameWindow::Run(engine::Engine& engine, const Options& options, const StopCheck& stop) {
  engine::InputSystem& input = engine.GetOrAddSystem<engine::InputSystem>();
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  int frames = 0;
  bool quit = false;
  while (!quit) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(surface_->Window(), &windowWidth, &windowHeight);
    // A drawable 2560 wide in a window 1280 wide gives a scale of 2; a zero width falls back to 1
    // instead of dividing by zero.
    float pixelScale =
        windowWidth > 0 ? static_cast<float>(surface_->DrawableWidth()) / windowWidth : 1.0f;
    SdlEventPump::Requests requests = events_->Pump(input, surface_->DrawableHeight(), pixelScale);
    if (requests.toggleFullscreen) {
      surface_->SetFullscreen(!surface_->IsFullscreen());
    }
    // Done before the frame so that it already sees the new size.
    if (requests.resized || requests.toggleFullscreen) {
      SyncScreenSize(engine);
    }
    Uint64 now = SDL_GetPerformanceCounter();
    // Runs from the same point in the previous cycle, so it includes that cycle's swap and rest.
    float seconds = static_cast<float>(now - last) / static_cast<float>(frequency);
    last = now;
    // Renders through the GL backend in its render step.
    engine.Frame(options.demo ? FIXED_FRAME_SECONDS : seconds);
    ++frames;
    std::optional<int> code = stop ? stop() : std::nullopt;
    // A non-zero code leaves at once, with no screenshot and no summary; a code of 0 ends the loop
    // the normal way below.
    if (code && *code != 0) {
      return *code;
    }
    // Tested after the frame, so a budget of 0 still draws one.
    quit = requests.quit || code || (options.frames && frames >= *options.frames);
    // Must come before the swap, after which the back buffer's contents are undefined.
    if (quit && options.screenshotPath && !WriteScreenshot(*options.screenshotPath)) {
      return 1;
    }
    surface_->SwapBuffers();
    RestUntilNextFrame(frameStart);
  }
  std::printf("citydrive: %d frames, %.2f s played\n", frames, engine.Clock().gameTime);
  return 0;
}

int RunWindowed(engine::Engine& engine, const Options& options, const StopCheck& stop) {
  GameWindow window;
  if (!window.Open(engine, options)) {
    engine::Log::Warning("GameWindow: no window, running headless");
    int result = RunHeadless(engine, options, stop);
    // A screenshot that cannot be made turns success into 1, while a failing run keeps its own
    // code.
    if (result == 0 && options.screenshotPath) {
      engine::Log::Error("GameWindow: no window, so no screenshot for " + *options.screenshotPath);
      return 1;
    }
    return result;
  }
  return window.Run(engine, options, stop);
}

}  // namespace app
