/*
 * Puts the game's objects into a city scene whose place objects already exist, since they are
 * looked up by the names the layout gives them. Wire passes the start pose, layers and UI
 * factories to game::CitySetup, creates the wallet, then marks the garage and dealer places before
 * the car manager joins the Places object.
 */
#include "content/CityGameWiring.h"

#include "content/CityPlace.h"
#include "content/Layers.h"
#include "content/UiParts.h"
#include "engine/core/Log.h"
#include "game/ownership/CarManager.h"
#include "game/ownership/DealerSpawnPlace.h"
#include "game/ownership/GarageSpawnPlace.h"
#include "game/persistence/PlayerMoney.h"

namespace content {
namespace {

// Entry i of the catalogue belongs to place i of each kind: the places go on in index order.
template <class Marker>
void Mark(engine::Scene& scene, const CityLayout& layout, std::string_view kind) {
  for (const LayoutPlace* p : layout.PlacesOfKind(kind)) {
    // A layout place without a scene object is logged and skipped, so the remaining places still
    // get their marker.
    if (engine::SceneObject* place = scene.FindObject(p->name)) {
      place->AddComponent<Marker>();
    } else {
      engine::Log::Error("CityGameWiring: no place object " + p->name);
    }
  }
}

}  // namespace

game::CityUiKit CityGameWiring::UiKit() {
  // The lambdas capture nothing, so the kit can outlive this call and serve any scene passed to
  // it.
  game::CityUiKit kit;
  kit.anchored = [](engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position) {
    return Anchored(anchor, size, position);
  };
  // The return type is spelled out because a lambda would otherwise deduce a value and drop the
  // reference; callers need the object in the scene itself. The same holds for the element, image
  // and button factories.
  kit.canvas = [](engine::Scene& scene, std::string name) -> engine::SceneObject& {
    return AddCanvas(scene, std::move(name));
  };
  kit.element = [](engine::SceneObject& parent, std::string name,
                   const engine::RectLayout& layout) -> engine::SceneObject& {
    return AddElement(parent, std::move(name), layout);
  };
  kit.image = [](engine::SceneObject& parent, std::string name, const engine::RectLayout& layout,
                 engine::Color color) -> engine::Image& {
    return AddImage(parent, std::move(name), layout, color);
  };
  kit.button = [](engine::SceneObject& parent, std::string name, const engine::RectLayout& layout,
                  std::string_view textId) -> engine::Button& {
    return AddButton(parent, std::move(name), layout, textId);
  };
  return kit;
}

void CityGameWiring::Wire(engine::Scene& scene, const CityLayout& layout) {
  game::CitySetup::Options options;
  // Without a player start in the layout, position and yaw keep the values Options gives them.
  if (const LayoutPlace* start = layout.FindPlace(place::PLAYER_START)) {
    options.playerStart = {start->position.x, start->position.y, start->position.z};
    options.playerStartYaw = start->yaw;
  }
  options.playerLayer = layers::PLAYER;
  options.playerCarLayer = layers::PLAYER_CAR;
  // Joining both masks makes cars count as ground for the walker.
  options.walkerGround = masks::GROUND | masks::CARS;
  game::CitySetup::Wire(scene, options, UiKit());

  scene.CreateObject("Wallet").AddComponent<game::PlayerMoney>();
  engine::SceneObject* places = scene.FindObject("Places");
  // This exit comes after the city setup and the wallet, so both remain while the markers and car
  // manager are left out.
  if (!places) {
    engine::Log::Error("CityGameWiring: the city has no Places; no car manager");
    return;
  }
  Mark<game::GarageSpawnPlace>(scene, layout, place::GARAGE);
  Mark<game::DealerSpawnPlace>(scene, layout, place::DEALER);
  places->AddComponent<game::CarManager>();
}

}  // namespace content
