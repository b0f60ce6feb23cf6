/*
 * Plays the demo as a small state machine: OnInput runs one step per call, and a step either waits
 * by counting calls or does its work and moves on through Advance. Controller, car and goal are
 * looked up afresh on each call rather than stored. PlanDrive must fill the route before Drive
 * runs, because Drive dereferences it. Drive asks the route for the wanted keys and HoldKeys turns
 * them into key presses and releases. The DRIVE step ends on arrival, on a time limit or when the
 * car is gone.
 */
#include "app/DemoTour.h"

#include <cstdio>
#include <string>

#include "content/scenes/CityNavigation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/ui/Button.h"
#include "game/city/CityPlace.h"
#include "game/city/GameController.h"
#include "game/core/GlobalEvents.h"
#include "game/population/TrafficController.h"
#include "kits/character/CharacterMotor.h"
#include "kits/vehicle/CarController.h"

namespace app {
namespace {

using engine::KeyCode;
using engine::Vector3;

constexpr int MENU_FRAMES = 30;
constexpr int SEAT_FRAMES = 30;
constexpr int START_FRAMES = 90;  // the kit's starter takes about a second
constexpr int CITY_WAIT_FRAMES = 600;
// 7200 calls, which is two minutes at 60 steps a second.
constexpr int MAX_DRIVE_FRAMES = 60 * 120;
constexpr float STREET_SEARCH_METRES = 40;

// Null when there is no controller or no current car, so callers need just one check.
kits::CarController* CurrentCar(game::GameController* controller) {
  const auto car = controller ? controller->CurrentCar() : std::nullopt;
  return car ? car->controller.Get() : nullptr;
}

game::EnterExitCar* CurrentSeat(game::GameController* controller) {
  const auto car = controller ? controller->CurrentCar() : std::nullopt;
  return car ? car->enterExit.Get() : nullptr;
}

// Rounds to whole metres, so 412.6 becomes "413 m".
std::string Metres(float metres) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f m", metres);
  return text;
}

}  // namespace

// The counter starts again at 0 and OnInput raises it before the switch, so the first call in the
// new step sees 1 and a test for 30 succeeds on the 30th call.
void DemoTour::Advance(Step next) {
  step_ = next;
  framesInStep_ = 0;
}

void DemoTour::OnInput() {
  ++framesInStep_;
  engine::Engine& engine = engine::Engine::Current();
  auto* controller = engine.FindComponent<game::GameController>();
  switch (step_) {
    case Step::MENU:
      if (framesInStep_ == MENU_FRAMES) {
        engine::SceneObject* play = engine.FindObject("PlayButton");
        auto* button = play ? play->GetComponent<engine::Button>() : nullptr;
        engine::Log::Info(button ? "demo: pressing Play" : "demo: no Play button, waiting");
        if (button && button->Click()) {
          Advance(Step::LOADING);
        } else {
          // Starts the count again so that Play is tried once more 30 calls later; left running,
          // the counter would be past MENU_FRAMES and the equality test would not match again.
          framesInStep_ = 0;
        }
      }
      break;
    case Step::LOADING:
      // A current car is the sign that the city is ready; the steps after this one work on that
      // car.
      if (controller && controller->CurrentCar()) {
        engine::Log::Info("demo: the city is loaded");
        // The tour drives its route blind, the same every time: it keeps the streets clear.
        if (auto* traffic = engine::FindComponent<game::TrafficController>()) {
          traffic->Suspend();
        }
        Advance(Step::SEAT);
      } else if (framesInStep_ == CITY_WAIT_FRAMES) {
        engine::Log::Warning("demo: no current car in the city; the tour stays on foot");
        Advance(Step::DONE);
      }
      break;
    case Step::SEAT:
      if (controller && framesInStep_ == SEAT_FRAMES) {
        engine::Log::Info("demo: getting into the current car");
        game::GlobalEvents::OnPlayerInCarStateChanged(true, CurrentSeat(controller));
        Advance(Step::START_ENGINE);
      }
      break;
    case Step::START_ENGINE:
      // PlanDrive picks the next step itself: DRIVE with a route, LEAVE without one.
      if (framesInStep_ == START_FRAMES) {
        PlanDrive();
      }
      break;
    case Step::DRIVE:
      Drive();
      break;
    case Step::LEAVE:
      if (controller && framesInStep_ == SEAT_FRAMES) {
        engine::Log::Info("demo: getting out");
        game::GlobalEvents::OnPlayerInCarStateChanged(false, CurrentSeat(controller));
        Advance(Step::FACE);
      }
      break;
    case Step::FACE:
      if (framesInStep_ == SEAT_FRAMES) {
        FaceTheStreet();
        Advance(Step::DONE);
      }
      break;
    case Step::DONE:
      break;
  }
}

void DemoTour::PlanDrive() {
  kits::CarController* car = CurrentCar(engine::FindComponent<game::GameController>());
  game::CityPlace* goal = game::CityPlace::Find(GOAL_KIND);
  if (car && goal) {
    route_ = DemoRoute::Plan(car->OwnerTransform().Position(), goal->OwnerTransform().Position());
  }
  // A missing car, a missing goal and a failed plan all leave the route empty, so this one test
  // covers them. Past it the car is known to exist, since the route is filled only when a car was
  // found.
  if (!route_) {
    engine::Log::Warning("demo: no road to the " + std::string(GOAL_KIND) + "; getting out");
    Advance(Step::LEAVE);
    return;
  }
  engine::Log::Info("demo: driving " + Metres(route_->Length()) + " to the " +
                    std::string(GOAL_KIND));
  lastPosition_ = car->OwnerTransform().Position();
  // Moves the distance from its initial -1 to 0, which is how DrivenMetres shows that the drive
  // has begun.
  drivenMetres_ = 0;
  Advance(Step::DRIVE);
}

void DemoTour::Drive() {
  kits::CarController* car = CurrentCar(engine::FindComponent<game::GameController>());
  if (!car) {
    Advance(Step::DONE);
    return;
  }
  Vector3 position = car->OwnerTransform().Position();
  // Adds up the movement between calls, so this is the path driven and not the straight line: 3 m
  // out and 3 m back count as 6.
  drivenMetres_ += Vector3::Distance(position, lastPosition_);
  lastPosition_ = position;
  // Steer is asked once per call because it counts the calls spent waiting for a person.
  HoldKeys(route_->Steer(*car));
  if (route_->Arrived()) {
    engine::Log::Info("demo: at the " + std::string(GOAL_KIND) + " after " + Metres(drivenMetres_));
  } else if (framesInStep_ >= MAX_DRIVE_FRAMES) {
    engine::Log::Warning("demo: the drive to the " + std::string(GOAL_KIND) +
                         " took too long; stopping after " + Metres(drivenMetres_));
  } else {
    return;
  }
  // Default keys are all up, so whatever is still held gets released here. On arrival that
  // includes the handbrake, which would otherwise stay pressed after the drive.
  HoldKeys({});
  Advance(Step::LEAVE);
}

// Sends just the changes against the keys held since the last call. Gas held on two calls running
// injects nothing the second time; steering going from -1 to 1 releases A and presses D. The new
// keys must be stored last, after the comparisons.
void DemoTour::HoldKeys(const DemoRoute::Keys& keys) {
  auto& input = engine::Engine::Current().GetOrAddSystem<engine::InputSystem>();
  auto hold = [&input](KeyCode key, bool now, bool before) {
    if (now != before) {
      input.InjectKey(key, now);
    }
  };
  hold(KeyCode::W, keys.gas, held_.gas);
  hold(KeyCode::S, keys.brake, held_.brake);
  hold(KeyCode::SPACE, keys.handbrake, held_.handbrake);
  hold(KeyCode::A, keys.steer < 0, held_.steer < 0);
  hold(KeyCode::D, keys.steer > 0, held_.steer > 0);
  held_ = keys;
}

void DemoTour::FaceTheStreet() {
  auto* controller = engine::FindComponent<game::GameController>();
  kits::CharacterMotor* walker = controller ? controller->player.Get() : nullptr;
  engine::NavMesh* mesh = engine::NavigationSystem::Current().Mesh();
  if (!walker || !mesh) {
    return;
  }
  engine::Transform& body = walker->OwnerTransform();
  // The mask admits road alone, so the pavement or lot under the walker's feet is not taken for
  // the street.
  auto street = mesh->SamplePosition(body.Position(), STREET_SEARCH_METRES,
                                     engine::NavArea::Mask(content::CityNavigation::ROAD_AREA));
  if (!street) {
    engine::Log::Warning("demo: no street in sight");
    return;
  }
  Vector3 look = street->position - body.Position();
  // Dropping the height difference keeps the walker upright: a look of (3, -1, 4) turns it along
  // (3, 0, 4).
  body.SetRotation(engine::Quaternion::LookRotation(Vector3{look.x, 0, look.z}));
  engine::Log::Info("demo: done, the walker faces the street");
}

}  // namespace app
