/*
 * Registers the content with the engine and the game in one call: layers, materials, remote call
 * names, content version, scene list, object templates and city wirings. Scenes and wirings are
 * handed over as a name with a callable, so RegisterAll itself builds no scene and needs none to
 * exist.
 */
#include "content/ContentRegistry.h"

#include <string>

#include "content/parts/ContentMaterials.h"
#include "content/parts/Layers.h"
#include "content/scenes/CityNavigation.h"
#include "content/scenes/CityPedestrians.h"
#include "content/scenes/CityScene.h"
#include "content/scenes/CityTraffic.h"
#include "content/scenes/MenuScenes.h"
#include "content/templates/CarTemplates.h"
#include "content/templates/CivilianTemplates.h"
#include "content/templates/PropTemplates.h"
#include "content/templates/ThumbFitting.h"
#include "content/templates/TuningTemplates.h"
#include "content/ui/UiWiring.h"
#include "content/wiring/CityGameWiring.h"
#include "content/wiring/MarkerFitting.h"
#include "engine/net/NetworkService.h"
#include "engine/scene/SceneManager.h"
#include "game/online/OnlineVersion.h"
#include "game/online/RemoteCallNames.h"
#include "game/services/AnalyticsManager.h"

namespace content {

void RegisterAll() {
  RegisterLayers();
  ContentMaterials::ServeByName();
  game::RemoteCallNames::Register();
  engine::NetworkService::SetContentVersion(game::OnlineVersion::CONTENT);
  // Each entry pairs a scene name with the function that fills the scene; the main menu stands
  // first, then the city, then the loading scene.
  engine::SceneManager::SetBuildList({
      {std::string(MAIN_MENU_SCENE), BuildMainMenu},
      {std::string(CityScene::NAME), [](engine::Scene& scene) { CityScene::Build(scene); }},
      {std::string(LOADING_SCENE), BuildLoadingScene},
  });
  RegisterCarTemplates();
  RegisterPropTemplates();
  RegisterCivilianTemplates();
  RegisterTuningTemplates();
  game::ThumbFitting::RegisterTemplates();
  game::MarkerFitting::RegisterTemplates();
  // Each wiring is callable with the scene and its layout, so a new one needs that same parameter
  // list. The name is converted explicitly because a string_view does not turn into a std::string
  // by itself.
  CityScene::AddWiring(std::string(CityGameWiring::NAME), CityGameWiring::Wire);
  CityScene::AddWiring(std::string(CityNavigation::NAME), CityNavigation::Wire);
  CityScene::AddWiring(std::string(UiWiring::NAME), UiWiring::WireCity);
  CityScene::AddWiring(std::string(CityPedestrians::NAME), CityPedestrians::Wire);
  CityScene::AddWiring(std::string(CityTraffic::NAME), CityTraffic::Wire);
  // Analytics needs only an object with one component, so a lambda does the work; the layout
  // parameter stays unnamed because it is required by the signature but not used.
  CityScene::AddWiring("Analytics", [](engine::Scene& scene, const CityLayout&) {
    scene.CreateObject("Analytics").AddComponent<game::AnalyticsManager>();
  });
}

}  // namespace content
