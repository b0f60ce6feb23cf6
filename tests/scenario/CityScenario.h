// The harness of the city scenarios: the real city loaded headless at 20 frames a second, and
// the player's hands: taps on the screen, thumbs tapped once shown, the view turned by dragging,
// walking with the joystick keys and driving a route with the keyboard.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "game/city/GameController.h"
#include "game/interaction/ButtonThumb.h"
#include "game/interaction/CarCanvas.h"
#include "game/interaction/FPSCanvas.h"
#include "game/interaction/InteractiveThumb.h"
#include "game/ownership/CarSettings.h"
#include "game/persistence/PlayerMoney.h"
#include "game/population/BaseCityLifeController.h"
#include "kits/vehicle/CarController.h"
#include "tests/testing/HeadlessWorld.h"

namespace scenario {

using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

inline constexpr int CITY = 1;
inline constexpr float FRAME = 1.0f / 20.0f;
inline constexpr int FINGER = 7;

inline float Heading(const engine::Transform& t) {
  const Vector3 f = t.Forward();
  return std::atan2(f.x, f.z) * 57.29578f;
}
inline float HeadingTo(Vector3 from, Vector3 to) {
  return std::atan2(to.x - from.x, to.z - from.z) * 57.29578f;
}
// Degrees to turn clockwise (seen from above) from `from` to `to`, in (-180, 180].
inline float Turn(float from, float to) {
  float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
  return d;
}
inline float Flat(Vector3 a, Vector3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

class CityScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Prefs::SetCurrent(store);
    content::RegisterAll();
    ASSERT_NE(game::CarSettings::Instance(), nullptr);
    PrepareStore();
    engine::SceneManager::Current().LoadScene(CITY);
    Frames(2);
    // The scripted drives follow their routes blind: they run in streets without traffic, and
    // the scripted walks without people who would push the walker aside.
    if (!WithTraffic()) {
      for (auto* life : engine::FindComponents<game::BaseCityLifeController>()) {
        life->Suspend();
      }
    }
    controller = engine::FindComponent<game::GameController>();
    wallet = engine::FindComponent<game::PlayerMoney>();
  }
  void TearDown() override {
    engine::Prefs::SetCurrent(nullptr);
    game::CarSettings::Unload();
  }
  // Stored progress the city starts from.
  virtual void PrepareStore() {}
  virtual bool WithTraffic() const { return false; }

  void Frames(int n) { world.Step(n, FRAME); }
  void Seconds(float s) { Frames(static_cast<int>(s / FRAME + 0.5f)); }
  void Tap(Vector2 at) {
    input.InjectTouchDown(FINGER, at);
    Frames(1);
    input.InjectTouchUp(FINGER, at);
    Frames(1);
  }
  // Taps a panel button once it shows.
  void TapButton(const engine::SceneObject& button, const char* what) {
    for (int i = 0; i < 40 && !button.ActiveInHierarchy(); ++i) {
      Frames(1);
    }
    ASSERT_TRUE(button.ActiveInHierarchy()) << what << " not shown";
    Seconds(0.3f);
    Tap(ScreenOf(button));
  }
  static Vector2 ScreenOf(const engine::SceneObject& element) {
    const Vector3 p = element.transform.Position();
    return {p.x, p.y};
  }
  static bool OnScreen(Vector2 p) {
    return p.x > 0 && p.y > 0 && p.x < static_cast<float>(engine::Screen::Width()) &&
           p.y < static_cast<float>(engine::Screen::Height());
  }
  // Taps a thumb's control once it is shown, visible and on screen.
  void TapThumb(const game::InteractiveThumb& thumb, const char* what) {
    for (int i = 0; i < 60 && !(thumb.thumbObject && thumb.thumbObject->ActiveInHierarchy() &&
                                OnScreen(ScreenOf(*thumb.thumbObject)));
         ++i) {
      Frames(1);
    }
    ASSERT_TRUE(thumb.thumbObject) << what << ": no control shown";
    ASSERT_TRUE(OnScreen(ScreenOf(*thumb.thumbObject)))
        << what << ": control off screen at " << ScreenOf(*thumb.thumbObject).x << ","
        << ScreenOf(*thumb.thumbObject).y << " thumb " << thumb.SelfTransform().Position().x << ","
        << thumb.SelfTransform().Position().y << "," << thumb.SelfTransform().Position().z
        << " walker " << Walker().transform.Position().x << "," << Walker().transform.Position().z
        << " heading " << Heading(Walker().transform) << " cam "
        << (engine::Camera::Main() ? engine::Camera::Main()->Owner().Name() : "none");
    Tap(ScreenOf(*thumb.thumbObject));
  }
  engine::SceneObject& Walker() { return controller->player->Owner(); }
  // Turns the walker's view by dragging on the walking HUD, as a finger would.
  void Face(Vector3 target) {
    for (int i = 0; i < 20; ++i) {
      const engine::Transform& w = Walker().transform;
      const float turn = Turn(Heading(w), HeadingTo(w.Position(), target));
      if (std::fabs(turn) < 4) {
        return;
      }
      const Vector2 from = FreeSpot();
      const float pixels = std::clamp(turn * 8.0f, -400.0f, 400.0f);
      input.InjectTouchDown(FINGER, from);
      Frames(1);
      for (int step = 1; step <= 4; ++step) {
        input.InjectTouchMove(FINGER, from + Vector2{pixels * static_cast<float>(step) / 4, 0});
        Frames(1);
      }
      input.InjectTouchUp(FINGER, from + Vector2{pixels, 0});
      Frames(1);
    }
  }
  // A point of the screen where only the HUD's drag surface takes the touch.
  static Vector2 FreeSpot() {
    for (float y : {520.0f, 420.0f, 320.0f, 620.0f}) {
      for (float x : {640.0f, 480.0f, 800.0f, 320.0f, 960.0f}) {
        engine::SceneObject* hit = engine::UiSystem::Current().RaycastTop({x, y});
        if (hit && hit->Name() == "TouchSurface") {
          return {x, y};
        }
      }
    }
    ADD_FAILURE() << "no free spot to drag on";
    return {640, 520};
  }
  // Walks with the joystick keys until within `near` metres of `target`, turning again only when
  // the way has drifted (a steady push sprints).
  void WalkTo(Vector3 target, float near) {
    auto away = [&] { return Flat(Walker().transform.Position(), target) > near; };
    for (int leg = 0; leg < 12 && away(); ++leg) {
      Face(target);
      input.InjectKey(KeyCode::W, true);
      for (int i = 0; i < 400 && away(); ++i) {
        const engine::Transform& w = Walker().transform;
        if (std::fabs(Turn(Heading(w), HeadingTo(w.Position(), target))) > 20 &&
            Flat(w.Position(), target) > 1.5f) {
          break;
        }
        Frames(1);
      }
      input.InjectKey(KeyCode::W, false);
      Frames(1);
    }
    ASSERT_LE(Flat(Walker().transform.Position(), target), near + 0.5f)
        << "walker at " << Walker().transform.Position().x << "," << Walker().transform.Position().z
        << " target " << target.x << "," << target.z;
  }
  // Walks backwards with the joystick keys until `far` metres from `target`.
  void StepBack(Vector3 target, float far) {
    input.InjectKey(KeyCode::S, true);
    for (int i = 0; i < 90 && Flat(Walker().transform.Position(), target) < far; ++i) {
      Frames(1);
    }
    input.InjectKey(KeyCode::S, false);
    Frames(1);
  }
  // Drives through `points` with the keyboard, stopping at the last.
  void DriveThrough(kits::CarController& car, const std::vector<Vector3>& points) {
    size_t next = 0;
    for (int frame = 0; frame < 4000 && next < points.size(); ++frame) {
      const engine::Transform& t = car.OwnerTransform();
      const bool last = next + 1 == points.size();
      const float distance = Flat(t.Position(), points[next]);
      if (distance < (last ? 1.5f : 5.0f)) {
        ++next;
        continue;
      }
      const float turn = Turn(Heading(t), HeadingTo(t.Position(), points[next]));
      input.InjectKey(KeyCode::D, turn > 3);
      input.InjectKey(KeyCode::A, turn < -3);
      const float target = last && distance < 12 ? 8.0f : (std::fabs(turn) > 25 ? 12.0f : 30.0f);
      input.InjectKey(KeyCode::W, car.Speed() < target);
      input.InjectKey(KeyCode::S, car.Speed() > target + 8);
      Frames(1);
    }
    for (KeyCode key : {KeyCode::W, KeyCode::A, KeyCode::D}) {
      input.InjectKey(key, false);
    }
    // Brake to a crawl (holding on would reverse), then hold the handbrake.
    input.InjectKey(KeyCode::S, true);
    for (int i = 0; i < 120 && car.Speed() > 2.5f; ++i) {
      Frames(1);
    }
    input.InjectKey(KeyCode::S, false);
    input.InjectKey(KeyCode::SPACE, true);
    Seconds(1.5f);
    input.InjectKey(KeyCode::SPACE, false);
    Frames(1);
    ASSERT_EQ(next, points.size())
        << "the route was not driven to its end: the car at " << car.OwnerTransform().Position().x
        << "," << car.OwnerTransform().Position().z << " heading " << Heading(car.OwnerTransform());
  }

  // On foot by the current car: its driver's door by the door's thumb (from a step back, to see
  // the handle), then the HUD's enter button; the engine runs once seated.
  void OpenDoorAndGetIn() { OpenDoorAndGetIn(controller->CurrentCar()->controller->Owner()); }
  // The same at another of the player's cars.
  void OpenDoorAndGetIn(engine::SceneObject& body) {
    auto* doorThumb =
        body.transform.Find("DoorFL/DoorFLThumb")->Owner().GetComponent<game::ButtonThumb>();
    ASSERT_NE(doorThumb, nullptr);
    Face(doorThumb->SelfTransform().Position());
    StepBack(doorThumb->SelfTransform().Position(), 2.4f);
    Face(doorThumb->SelfTransform().Position());
    TapThumb(*doorThumb, "driver's door");
    Seconds(1);
    ASSERT_TRUE(
        body.GetComponent<game::CarBehaviour>()->IsCarPartOpened(game::CarPartType::DOOR_FL));
    GetIn(*body.GetComponentInChildren<game::EnterExitCar>(true));
  }
  // Walks to the open driver's door and taps the walking HUD's enter button.
  void GetIn() { GetIn(*controller->CurrentCar()->enterExit); }
  void GetIn(game::EnterExitCar& seat) {
    WalkTo(seat.getOutPosition->transform.Position(), 0.6f);
    Seconds(0.5f);
    auto* walkingHud = engine::FindComponent<game::FPSCanvas>();
    ASSERT_NE(walkingHud, nullptr);
    ASSERT_TRUE(walkingHud->carEnterButton->Owner().ActiveInHierarchy()) << "the door is open";
    Tap(ScreenOf(walkingHud->carEnterButton->Owner()));
    ASSERT_TRUE(seat.isPlayerIn);
    Seconds(1.5f);
    ASSERT_TRUE(controller->CurrentCar()->controller->EngineRunning());
  }
  // Taps the car HUD's exit button.
  void GetOut() {
    auto* carHud = engine::FindComponent<game::CarCanvas>();
    ASSERT_NE(carHud, nullptr);
    ASSERT_TRUE(carHud->carExitButton->Owner().ActiveInHierarchy());
    Tap(ScreenOf(carHud->carExitButton->Owner()));
    ASSERT_FALSE(controller->CurrentCar()->enterExit->isPlayerIn);
    Seconds(0.5f);
  }

  std::shared_ptr<engine::MemoryPreferenceStore> store =
      std::make_shared<engine::MemoryPreferenceStore>();
  engine::testing::HeadlessWorld world;
  engine::InputSystem& input = engine::InputSystem::Current();
  game::GameController* controller = nullptr;
  game::PlayerMoney* wallet = nullptr;
};

}  // namespace scenario
