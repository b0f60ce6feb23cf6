#include "app/DemoTour.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "game/city/GameController.h"
#include "game/core/GlobalEvents.h"
#include "kits/vehicle/CarController.h"

namespace app {
namespace {

constexpr int MENU_FRAMES = 30;
constexpr int SEAT_FRAMES = 30;
constexpr int START_FRAMES = 90;  // the kit's starter takes about a second
constexpr int BACK_OUT_FRAMES = 120;
constexpr int DRIVE_FRAMES = 240;
constexpr int CITY_WAIT_FRAMES = 600;

kits::CarController* CurrentCar(game::GameController& controller) {
  const auto car = controller.CurrentCar();
  return car ? car->controller.Get() : nullptr;
}

game::EnterExitCar* CurrentSeat(game::GameController& controller) {
  const auto car = controller.CurrentCar();
  return car ? car->enterExit.Get() : nullptr;
}

}  // namespace

void DemoTour::Advance(Step next) {
  step_ = next;
  framesInStep_ = 0;
}

void DemoTour::OnInput() {
  ++framesInStep_;
  engine::Engine& engine = engine::Engine::Current();
  auto* controller = engine.FindComponent<game::GameController>();
  auto& input = engine.GetOrAddSystem<engine::InputSystem>();
  switch (step_) {
    case Step::MENU:
      if (framesInStep_ == MENU_FRAMES) {
        engine::SceneObject* play = engine.FindObject("PlayButton");
        auto* button = play ? play->GetComponent<engine::Button>() : nullptr;
        engine::Log::Info(button ? "demo: pressing Play" : "demo: no Play button, waiting");
        if (button && button->Click()) {
          Advance(Step::LOADING);
        } else {
          framesInStep_ = 0;
        }
      }
      break;
    case Step::LOADING:
      if (controller && controller->CurrentCar()) {
        engine::Log::Info("demo: the city is loaded");
        Advance(Step::SEAT);
      } else if (framesInStep_ == CITY_WAIT_FRAMES) {
        engine::Log::Warning("demo: no current car in the city; the tour stays on foot");
        Advance(Step::DONE);
      }
      break;
    case Step::SEAT:
      if (controller && framesInStep_ == SEAT_FRAMES) {
        engine::Log::Info("demo: getting into the current car");
        game::GlobalEvents::OnPlayerInCarStateChanged(true, CurrentSeat(*controller));
        Advance(Step::START_ENGINE);
      }
      break;
    case Step::START_ENGINE:
      if (kits::CarController* car = controller ? CurrentCar(*controller) : nullptr;
          car && framesInStep_ == START_FRAMES) {
        lastPosition_ = car->OwnerTransform().Position();
        drivenMetres_ = 0;
        input.InjectKey(engine::KeyCode::S, true);  // garage places face the wall: back out first
        Advance(Step::BACK_OUT);
      }
      break;
    case Step::BACK_OUT:
    case Step::DRIVE:
      if (kits::CarController* car = controller ? CurrentCar(*controller) : nullptr) {
        engine::Vector3 position = car->OwnerTransform().Position();
        drivenMetres_ += engine::Vector3::Distance(position, lastPosition_);
        lastPosition_ = position;
        topSpeedKmh_ = std::max(topSpeedKmh_, car->Speed());
      }
      if (step_ == Step::BACK_OUT && framesInStep_ == BACK_OUT_FRAMES) {
        input.InjectKey(engine::KeyCode::S, false);
        input.InjectKey(engine::KeyCode::W, true);
        input.InjectKey(engine::KeyCode::D, true);
        Advance(Step::DRIVE);
      } else if (step_ == Step::DRIVE && framesInStep_ == DRIVE_FRAMES / 4) {
        input.InjectKey(engine::KeyCode::D, false);
      } else if (step_ == Step::DRIVE && framesInStep_ == DRIVE_FRAMES) {
        input.InjectKey(engine::KeyCode::W, false);
        engine::Log::Info("demo: drove " + std::to_string(drivenMetres_) + " m at up to " +
                          std::to_string(topSpeedKmh_) + " km/h");
        Advance(Step::LEAVE);
      }
      break;
    case Step::LEAVE:
      if (controller && framesInStep_ == SEAT_FRAMES) {
        engine::Log::Info("demo: getting out");
        game::GlobalEvents::OnPlayerInCarStateChanged(false, CurrentSeat(*controller));
        Advance(Step::DONE);
      }
      break;
    case Step::DONE:
      break;
  }
}

}  // namespace app
