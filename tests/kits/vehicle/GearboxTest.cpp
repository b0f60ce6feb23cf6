// The gearbox on its own: gear ranges, shifting with a pause, torque fading at the top speed.
#include "kits/vehicle/Gearbox.h"

#include <gtest/gtest.h>

namespace kits {
namespace {

// Exercises Gearbox alone, with no car or physics: Configure sets torque, top speed and gear
// count, then each Update takes a speed in km/h and the seconds passed. Gears count from 0 and
// share the top speed equally, so 120 km/h over four gears gives tops of 30, 60, 90 and 120.
// Shifting depends on Update being called, and a shift stops the delivered torque until enough
// time has been passed in. WheelTorque, by contrast, answers for a given gear and speed directly.
TEST(GearboxTest, ShiftsUpThroughEveryGearAsTheSpeedGrowsAndPausesTheTorque) {
  Gearbox box;
  box.Configure(1000, 180, 6);
  std::vector<int> gears;
  int shifts = 0;
  for (float speed = 0; speed <= 180; speed += 0.5f) {
    int before = box.CurrentGear();
    box.Update(speed, 0.02f);
    if (box.CurrentGear() != before) {
      ++shifts;
      EXPECT_TRUE(box.ChangingGear());
      EXPECT_EQ(box.DeliveredTorque(speed), 0) << "no torque during a shift";
      // The gear being left decides: its top times SHIFT_UP_SHARE must have been passed.
      EXPECT_GT(speed, box.GearTopSpeed(before) * Gearbox::SHIFT_UP_SHARE);
    }
    gears.push_back(box.CurrentGear());
  }
  EXPECT_EQ(box.CurrentGear(), 5);
  // Five shifts from gear 0 to gear 5 leave none skipped and none taken twice.
  EXPECT_EQ(shifts, 5);
  EXPECT_TRUE(std::is_sorted(gears.begin(), gears.end()));
}

TEST(GearboxTest, AShiftTakesItsTimeThenTheTorqueIsBack) {
  Gearbox box;
  box.Configure(1000, 120, 4);
  box.Update(29, 0.02f);  // past 95 % of the first gear's 30 km/h
  ASSERT_EQ(box.CurrentGear(), 1);
  int steps = 0;
  while (box.ChangingGear()) {
    box.Update(29, 0.02f);
    ++steps;
  }
  // Time advances in steps of 0.02 s, so the measured pause can miss shiftSeconds by one step plus
  // rounding.
  EXPECT_NEAR(steps * 0.02f, box.shiftSeconds, 0.021f);
  EXPECT_GT(box.DeliveredTorque(29), 0);
}

TEST(GearboxTest, ShiftsDownWhenSlowingWithRoomBetweenUpAndDown) {
  Gearbox box;
  box.Configure(1000, 120, 4);  // gear tops 30, 60, 90, 120
  for (float speed = 0; speed <= 100; speed += 1) {
    box.Update(speed, 1);  // a whole second per update: every shift is over at once
  }
  ASSERT_EQ(box.CurrentGear(), 3);
  box.Update(75, 1);
  EXPECT_EQ(box.CurrentGear(), 3) << "above 80 % of the third gear's top no downshift";
  // The third gear has index 2 and top 90, so the downshift comes below 72 and the upshift into
  // the fourth above 85.5. Speeds in between keep the current gear, which stops it from hunting.
  box.Update(71, 1);
  EXPECT_EQ(box.CurrentGear(), 2);
  // Called twice to leave room for one gear per update on the way from 2 to 0.
  box.Update(10, 1);
  box.Update(10, 1);
  EXPECT_EQ(box.CurrentGear(), 0);
}

TEST(GearboxTest, LowerGearsPullHarderAndNothingDrivesPastTheTopSpeed) {
  Gearbox box;
  box.Configure(1000, 200, 5);
  EXPECT_NEAR(box.WheelTorque(0, 0), 1000 * Gearbox::FIRST_GEAR_MULTIPLIER * 0.85f, 1);
  EXPECT_GT(box.WheelTorque(0, 20), box.WheelTorque(4, 20));
  EXPECT_GT(box.WheelTorque(4, 150), 0);
  EXPECT_GT(box.WheelTorque(4, 190), 0);
  // The torque is exactly zero at the top speed, not just small, and stays zero beyond it.
  EXPECT_EQ(box.WheelTorque(4, 200), 0);
  EXPECT_EQ(box.WheelTorque(4, 230), 0);
  EXPECT_LT(box.WheelTorque(4, 199), box.WheelTorque(4, 190)) << "fades toward the top speed";
}

struct ConfigureCase {
  float torque, speed;
  int gears;
  int expectedGears;
  float expectedTopGearTop;
};

class GearboxConfigureTest : public ::testing::TestWithParam<ConfigureCase> {};

TEST_P(GearboxConfigureTest, RangesAndClampedValues) {
  const ConfigureCase& c = GetParam();
  Gearbox box;
  box.Configure(c.torque, c.speed, c.gears);
  EXPECT_EQ(box.GearCount(), c.expectedGears);
  EXPECT_FLOAT_EQ(box.GearTopSpeed(box.GearCount() - 1), c.expectedTopGearTop);
  EXPECT_GE(box.WheelTorque(0, 0), 0);
}

// The gear count is held between 1 and MAX_GEARS, and a negative speed becomes 0. Whatever the
// count, the last gear ends at the full top speed.
INSTANTIATE_TEST_SUITE_P(Table, GearboxConfigureTest,
                         ::testing::Values(ConfigureCase{2000, 220, 6, 6, 220},
                                           ConfigureCase{2000, 220, 0, 1, 220},
                                           ConfigureCase{2000, 220, 40, Gearbox::MAX_GEARS, 220},
                                           ConfigureCase{-5, -10, 3, 3, 0}));

TEST(GearboxTest, ReconfiguringWithFewerGearsKeepsTheGearInRange) {
  Gearbox box;
  box.Configure(1000, 120, 6);
  for (float speed = 0; speed <= 120; speed += 1) {
    box.Update(speed, 1);
  }
  ASSERT_EQ(box.CurrentGear(), 5);
  box.Configure(1000, 120, 3);
  // Gear 5 no longer exists among three, so the highest one, 2, takes its place. Its top is 120,
  // which is why 120 km/h gives the full 7000 rpm.
  EXPECT_EQ(box.CurrentGear(), 2);
  EXPECT_FLOAT_EQ(box.EngineRpm(120, 800, 7000), 7000);
  EXPECT_FLOAT_EQ(box.EngineRpm(0, 800, 7000), 800);
}

}  // namespace
}  // namespace kits
