// The one entry point of the content: names the layers, sets the build list (0 "MainMenu",
// 1 "City", last "Loading") and registers every template builder. The app calls it once at
// start-up, before the first scene loads; calling it again changes nothing.
#pragma once

namespace content {

void RegisterAll();

}  // namespace content
