/*
 * Fills the engine's and the city's registries with the game's content. It only hands over names
 * and builder functions; the scenes themselves are built later, when they are loaded.
 */
#include "content/ContentRegistry.h"

#include <string>

#include "content/CarTemplates.h"
#include "content/CityGameWiring.h"
#include "content/CityNavigation.h"
#include "content/CityPeople.h"
#include "content/CityScene.h"
#include "content/Layers.h"
#include "content/MenuScenes.h"
#include "content/PropTemplates.h"
#include "content/TuningTemplates.h"
#include "content/UiWiring.h"
#include "engine/scene/SceneManager.h"
#include "game/interaction/MarkerFitting.h"
#include "game/interaction/ThumbFitting.h"
#include "game/services/AnalyticsManager.h"

namespace content {

void RegisterAll() {
  RegisterLayers();
  // A scene's position here is its build index, so reordering rows renumbers scenes.
  // CityScene::Build is overloaded, so a lambda picks the version that takes only the scene.
  engine::SceneManager::SetBuildList({
      {std::string(MAIN_MENU_SCENE), BuildMainMenu},
      {std::string(CityScene::NAME), [](engine::Scene& scene) { CityScene::Build(scene); }},
      {std::string(LOADING_SCENE), BuildLoadingScene},
  });
  RegisterCarTemplates();
  RegisterPropTemplates();
  RegisterTuningTemplates();
  game::ThumbFitting::RegisterTemplates();
  game::MarkerFitting::RegisterTemplates();
  // City steps run in the order added, so one can find objects made by those above it but not
  // below. The name is the key: adding it again replaces the step.
  CityScene::AddWiring(std::string(CityGameWiring::NAME), CityGameWiring::Wire);
  CityScene::AddWiring(std::string(CityNavigation::NAME), CityNavigation::Wire);
  CityScene::AddWiring(std::string(UiWiring::NAME), UiWiring::WireCity);
  CityScene::AddWiring(std::string(CityPeople::NAME), CityPeople::Wire);
  CityScene::AddWiring("Analytics", [](engine::Scene& scene, const CityLayout&) {
    scene.CreateObject("Analytics").AddComponent<game::AnalyticsManager>();
  });
}

}  // namespace content
