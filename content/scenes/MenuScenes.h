// The main menu (build index 0: a title and a Play button that takes the city through the
// loading scene) and the loading scene (last: the scene loader that loads the pending scene in
// the background, a progress bar and the percentage).
#pragma once

#include <string_view>

#include "engine/core/Scene.h"

namespace content {

inline constexpr std::string_view MAIN_MENU_SCENE = "MainMenu";
inline constexpr std::string_view LOADING_SCENE = "Loading";

void BuildMainMenu(engine::Scene& scene);
void BuildLoadingScene(engine::Scene& scene);

}  // namespace content
