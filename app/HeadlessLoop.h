// Runs the game's main loop without a window: fixed 60 Hz frames as fast as the machine goes,
// for tests, bots and benchmarks. Prints a one-line summary at the end.
#pragma once

#include "app/Options.h"

namespace engine {
class Engine;
}

namespace app {

int RunHeadless(engine::Engine& engine, const Options& options);

}  // namespace app
