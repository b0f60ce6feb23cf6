/*
 * Checks that fitting a driver's seat to a car prototype survives copying and can be repeated. The
 * first test fits an inactive prototype, instantiates it elsewhere with a turn, and sends a walker
 * in and out of the copy to see where he ends up. The second fits the same car twice and counts
 * the seats and horns.
 */
#include "content/templates/CarSeatFitting.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Instantiate.h"
#include "game/interaction/Horn.h"
#include "tests/game/interaction/InteractionTesting.h"

namespace game::testing {
namespace {

using engine::Vector3;

class CarSeatFittingTest : public InteractionTest {};

TEST_F(CarSeatFittingTest, ACopyOfAFittedModelGetsOutAtItsOwnPointFacingAlongTheCar) {
  // The prototype, as a template builder leaves it: inactive, with a turned get-out point.
  kits::CarController& model = Car({0, 0, 0});
  model.aiControlled = false;
  engine::SceneObject& prototype = model.Owner();
  engine::SceneObject& point = world.Create("GetOutPoint", &prototype.transform);
  point.transform.SetLocalPosition({-1.9f, 0, 0.8f});
  // A deliberate 90 degree turn that the fitting has to remove; the identity check below shows it
  // gone.
  point.transform.SetLocalEulerAngles({0, 90, 0});
  prototype.SetActive(false);
  EnterExitCar& fitted = CarSeatFitting::FitSeat(prototype);
  EXPECT_EQ(fitted.getOutPosition.Get(), &point);
  EXPECT_EQ(point.transform.LocalRotation(), engine::Quaternion::Identity());

  engine::SceneObject& copy =
      engine::Instantiate(prototype, Vector3{30, 0, 0}, engine::Quaternion::Euler(0, 90, 0));
  copy.SetActive(true);
  auto* seat = copy.GetComponent<EnterExitCar>();
  ASSERT_NE(seat, nullptr);
  ASSERT_TRUE(seat->getOutPosition);
  EXPECT_EQ(seat->getOutPosition->transform.Parent(), &copy.transform);
  engine::Transform* horn = copy.transform.Find(CarSeatFitting::HORN);
  ASSERT_NE(horn, nullptr);
  auto* source = horn->Owner().GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  // The horn is set to loop, yet it must stay silent on a copy that has merely been activated.
  EXPECT_TRUE(source->loop);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_NE(horn->Owner().GetComponent<Horn>(), nullptr);

  CameraRig();
  engine::SceneObject& walker = Walker();
  seat->Enter(&walker);
  seat->Exit();
  // The expected point is worked out from the copy's transform, not the prototype's. With the copy
  // at x 30 and turned by 90 degrees, the local offset (-1.9, 0, 0.8) lands at about (30.8, 0,
  // 1.9).
  EXPECT_LT(Vector3::Distance(walker.transform.Position(),
                              copy.transform.TransformPoint({-1.9f, 0, 0.8f})),
            1e-3f);
  // The copy is turned by 90 and its point adds nothing. Had the point kept its own 90, the walker
  // would face 180.
  EXPECT_NEAR(walker.transform.EulerAngles().y, 90, 1e-3) << "the car's heading";
}

TEST_F(CarSeatFittingTest, FittingTwiceKeepsOneSeatAndOneHorn) {
  kits::CarController& model = Car({0, 0, 0});
  model.Owner().SetActive(false);
  CarSeatFitting::FitSeat(model.Owner());
  CarSeatFitting::FitSeat(model.Owner());
  EXPECT_EQ(model.Owner().GetComponents<EnterExitCar>().size(), 1u);
  int horns = 0;
  // Children are counted by name because a lookup by name yields a single match and would hide a
  // second horn.
  for (const engine::Transform* child : model.Owner().transform.Children()) {
    horns += child->Owner().Name() == CarSeatFitting::HORN ? 1 : 0;
  }
  EXPECT_EQ(horns, 1);
}

}  // namespace
}  // namespace game::testing
