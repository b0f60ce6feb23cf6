// The windowed run of the game: an SDL window with a GL context and the GL renderer, the sound
// device, and the main loop (events into input, one engine frame per displayed frame at real
// frame time, or on the fixed step for the demo so that it plays the same every time, swap, and a
// rest so frames come no faster than the display shows them). With --frames N it stops after N
// frames; with --screenshot FILE it writes the last frame drawn as a PNG. When no window can be
// opened the run goes on headless.
#pragma once

#include <cstdint>
#include <memory>

#include "app/HeadlessLoop.h"
#include "app/Options.h"

namespace engine {
class Engine;
class GlRenderer;
class GlSurface;
}  // namespace engine

namespace app {

class SdlEventPump;

class GameWindow {
 public:
  GameWindow();
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Opens the window and hooks the renderer, UI text measuring and audio into `engine`.
  // False (logged) when there is no display or no OpenGL 3.3.
  bool Open(engine::Engine& engine, const Options& options);
  // Runs until the window closes or the frame budget ends; the process exit code.
  int Run(engine::Engine& engine, const Options& options, const StopCheck& stop = {});

 private:
  void SyncScreenSize(engine::Engine& engine);
  bool WriteScreenshot(const std::string& path);
  void RestUntilNextFrame(std::uint64_t frameStart) const;

  std::unique_ptr<engine::GlSurface> surface_;
  std::unique_ptr<engine::GlRenderer> renderer_;
  std::unique_ptr<SdlEventPump> events_;
};

// The windowed run, or the headless one when the window cannot open.
int RunWindowed(engine::Engine& engine, const Options& options, const StopCheck& stop = {});

}  // namespace app
