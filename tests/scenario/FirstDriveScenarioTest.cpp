// The first drive of a new player: in the start car, straight ahead with the gas held, across
// the street, the pavement and the grass strip into the building there; then the car must back
// out and drive away (crashes at other speeds and angles: the vehicle kit's WallCrashTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "game/core/GlobalEvents.h"
#include "tests/scenario/CityScenario.h"

namespace {

using engine::KeyCode;
using engine::Vector3;

class FirstDriveScenarioTest : public scenario::CityScenario {
 protected:
  void SetUp() override {
    CityScenario::SetUp();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->CurrentCar());
    car = controller->CurrentCar()->controller.Get();
    ASSERT_NE(car, nullptr);
    game::GlobalEvents::OnPlayerInCarStateChanged(true, controller->CurrentCar()->enterExit.Get());
    Seconds(1.5f);  // the starter
    ASSERT_TRUE(car->EngineRunning());
  }

  Vector3 Position() const { return car->OwnerTransform().Position(); }

  // Holds the gas until the car has hit something (lost half its top speed), at most
  // `seconds`; then lets go and lets it settle. The top speed, km/h.
  float DriveIntoIt(float seconds) {
    input.InjectKey(KeyCode::W, true);
    float top = 0;
    for (int i = 0; i < static_cast<int>(seconds / scenario::FRAME); ++i) {
      Frames(1);
      top = std::max(top, car->Speed());
      if (top > 15 && car->Speed() < top / 2) {
        break;
      }
    }
    input.InjectKey(KeyCode::W, false);
    Seconds(1.5f);
    return top;
  }
  // Holds `key` (with `steer` too, when given); how far the car got from where it stood.
  float Hold(KeyCode key, float seconds, std::optional<KeyCode> steer = std::nullopt) {
    const Vector3 from = Position();
    input.InjectKey(key, true);
    if (steer) {
      input.InjectKey(*steer, true);
    }
    Seconds(seconds);
    input.InjectKey(key, false);
    if (steer) {
      input.InjectKey(*steer, false);
    }
    Frames(1);
    return Vector3::Distance(Position(), from);
  }

  kits::CarController* car = nullptr;
};

TEST_F(FirstDriveScenarioTest, StraightIntoTheBuildingThenBackOutAndDriveAway) {
  const Vector3 parked = Position();
  EXPECT_GT(DriveIntoIt(20), 40);
  EXPECT_GT(Vector3::Distance(Position(), parked), 50) << "the drive ended early";
  EXPECT_LT(car->Speed(), 3) << "the car stands against the building";
  EXPECT_GT(Hold(KeyCode::S, 4), 4) << "the car did not back out";
  EXPECT_GT(Hold(KeyCode::W, 4, KeyCode::D), 4) << "the car did not drive away";
}

}  // namespace
