/*
 * Builds the main menu and the loading scene in code on one shared base of camera, text manager,
 * scene loader and canvas. The menu adds its wiring, labels and buttons, and Play passes the
 * city's build index to the base's scene loader. The loading scene adds a bar and a percentage
 * label, each handed by reference to the component that works with it.
 */
#include "content/scenes/MenuScenes.h"

#include "content/parts/UiParts.h"
#include "content/scenes/CityScene.h"
#include "content/ui/ServicesScreens.h"
#include "content/ui/UiWiring.h"
#include "content/wiring/CitySetup.h"
#include "engine/input/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/core/LoadingProgressBar.h"
#include "game/core/SceneLoader.h"
#include "game/core/SceneLoaderCanvas.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/TextLocalizationManager.h"

namespace content {
namespace {

// Used for both the camera's clear and the full-canvas image, so the two match.
constexpr engine::Color BACKGROUND{0.08f, 0.1f, 0.16f, 1};

// What every menu scene has: a camera clearing to the background, the text manager and the
// scene loader.
engine::SceneObject& MenuBase(engine::Scene& scene) {
  engine::SceneObject& camera = scene.CreateObject("Main Camera");
  auto& c = camera.AddComponent<engine::Camera>();
  c.clearFlags = engine::CameraClear::SOLID_COLOR;
  c.backgroundColor = BACKGROUND;
  scene.CreateObject("Localization").AddComponent<game::TextLocalizationManager>();
  scene.CreateObject("SceneLoader").AddComponent<game::SceneLoader>();
  engine::SceneObject& canvas = AddCanvas(scene, "Canvas");
  AddImage(canvas, "Background", engine::RectLayout::Stretch(), BACKGROUND);
  return canvas;
}

}  // namespace

// MenuBase has to run first: the wiring and widgets below need its canvas, and Play needs its
// scene loader.
void BuildMainMenu(engine::Scene& scene) {
  engine::SceneObject& canvas = MenuBase(scene);
  game::CitySetup::WireMainMenu(scene);
  scene.CreateObject("Analytics").AddComponent<game::AnalyticsManager>();
  UiWiring::WireMainMenu(scene, canvas);
  engine::Text& title =
      AddLabel(canvas, "Title", Anchored({0.5f, 0.7f}, {900, 140}), "", "CityDrive", 96);
  title.color = {1, 0.8f, 0.3f, 1};
  AddLabel(canvas, "Subtitle", Anchored({0.5f, 0.58f}, {900, 50}), "menu_subtitle", "", 28);
  engine::Button& play =
      AddButton(canvas, "PlayButton", Anchored({0.5f, 0.35f}, {320, 90}), "menu_play");
  // Found by the name MenuBase gives the object, so the two names must change together.
  auto* loader = scene.FindObject("SceneLoader")->GetComponent<game::SceneLoader>();
  // The build index is looked up here, while the menu is being built, and stored with the
  // listener. The city must therefore already be in the build list at this point, not just by the
  // time of the click.
  play.onClick.AddPersistentListener(engine::Ref<game::SceneLoader>(loader),
                                     &game::SceneLoader::LoadSceneBehaviour,
                                     engine::SceneManager::BuildIndexOf(CityScene::NAME));
  engine::Button& quit =
      AddButton(canvas, "QuitButton", Anchored({0.5f, 0.1f}, {320, 70}), "menu_quit");
  quit.onClick.AddListener([] { engine::Application::Quit(); });
  ServicesScreens::WireMainMenu(canvas);
}

void BuildLoadingScene(engine::Scene& scene) {
  engine::SceneObject& canvas = MenuBase(scene);
  AddLabel(canvas, "Title", Anchored({0.5f, 0.6f}, {900, 80}), "loading_title", "", 48);
  engine::Image& frame =
      AddImage(canvas, "ProgressBar", Anchored({0.5f, 0.42f}, {700, 36}), {0.2f, 0.22f, 0.3f, 1});
  // A child of the frame, stretched over it, so the frame's darker colour shows wherever the bar
  // is not yet filled.
  engine::Image& fill =
      AddImage(frame.Owner(), "Fill", engine::RectLayout::Stretch(), {0.95f, 0.6f, 0.1f, 1});
  // A filled image is revealed in part and keeps its size: an amount of 0.5 shows 350 of the
  // frame's 700 units.
  fill.type = engine::ImageType::FILLED;
  fill.fillMethod = engine::FillMethod::HORIZONTAL;
  fill.fillOrigin = 0;
  // The component sits on the canvas and reaches the bar through this reference, so it must point
  // to the inner image, not the frame.
  canvas.AddComponent<game::LoadingProgressBar>().fill = engine::Ref<engine::Image>(&fill);
  engine::Text& percent =
      AddLabel(canvas, "ProgressText", Anchored({0.5f, 0.34f}, {300, 50}), "", "0%", 32);
  canvas.AddComponent<game::SceneLoaderCanvas>().progressText = engine::Ref<engine::Text>(&percent);
}

}  // namespace content
