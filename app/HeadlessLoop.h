// Runs the game's main loop without a window: fixed 60 Hz frames as fast as the machine goes,
// for tests, bots and benchmarks. Prints a one-line summary at the end.
#pragma once

#include <functional>
#include <optional>

#include "app/Options.h"

namespace engine {
class Engine;
}

namespace app {

// The game time of one frame wherever the game runs on the fixed step (headless, the demo).
inline constexpr float FIXED_FRAME_SECONDS = 1.0f / 60.0f;

// Asked after every frame: an exit code ends the run (0: as finished, with its summary).
using StopCheck = std::function<std::optional<int>()>;

int RunHeadless(engine::Engine& engine, const Options& options, const StopCheck& stop = {});

}  // namespace app
