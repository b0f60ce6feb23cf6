/*
 * Checks how thumbs build, update and drop their on-screen controls. Each test builds its world
 * objects through the shared fixture, calls Show or changes the part or car a thumb is tied to,
 * and then reads the control through thumbObject, button or toggle. Visibility has two layers
 * here: a thumb may have no control at all, or have one that is switched off. The tests cover
 * plain buttons, thumbs tied to an opening part, and toggles that mirror and set a car's
 * indicator.
 */
#include <gtest/gtest.h>

#include "game/interaction/ButtonThumb.h"
#include "game/interaction/CarPartThumb.h"
#include "game/interaction/EmergencyThumb.h"
#include "game/interaction/InteractiveButtonThumb.h"
#include "game/interaction/InteractiveToggleThumb.h"
#include "tests/game/interaction/ThumbTesting.h"

namespace game {
namespace {

class InteractiveThumbTest : public testing::ThumbTest {
 protected:
  // True when a control exists and is active, so a missing control and a switched-off one both
  // count as not shown.
  bool ControlShown(const InteractiveThumb& thumb) const {
    return thumb.thumbObject && thumb.thumbObject->ActiveSelf();
  }
};

TEST_F(InteractiveThumbTest, ShowingTwiceMakesOneControlAndHidingForgetsIt) {
  InteractiveCarPart& door = Door({1, 0, 0});
  ButtonThumb& thumb = Thumb<ButtonThumb>({1, 0.5f, 0}, [&](ButtonThumb& t) {
    t.attachedObject = &door;
    t.scale = 1.5f;
    t.useCustomColor = true;
    t.customColor = {1, 0, 0, 1};
    t.buttonSprite.texture = "Sprites/Door";
  });
  // The second Show has to reuse the control: the pointer stays the same and the canvas still
  // holds one object.
  thumb.Show();
  engine::SceneObject* control = thumb.thumbObject.Get();
  thumb.Show();
  EXPECT_EQ(thumb.thumbObject.Get(), control);
  EXPECT_EQ(canvas->objects.size(), 1u);
  EXPECT_EQ(control->transform.Parent(), &canvas->container->transform);
  ASSERT_TRUE(thumb.button);
  EXPECT_EQ(thumb.button->image->sprite.texture, "Sprites/Door");
  // The 0.5 comes from the template's image. The custom colour replaces the template's white, so
  // green drops from 1 to 0.
  EXPECT_FLOAT_EQ(thumb.originButtonAlpha, 0.5f);
  EXPECT_EQ(thumb.button->image->color.r, 1);
  EXPECT_EQ(thumb.button->image->color.g, 0);
  EXPECT_EQ(control->transform.LocalScale(), (engine::Vector3{1.5f, 1.5f, 0}));

  thumb.Hide();
  EXPECT_FALSE(thumb.button);
  EXPECT_FALSE(canvas->IsThumbShown(thumb));
  thumb.Hide();  // nothing more
}

TEST_F(InteractiveThumbTest, WithoutACanvasShowDoesNothing) {
  engine::Destroy(canvas->Owner());
  // A step passes between destroying the canvas and creating the thumb, so the thumb comes up in a
  // world without one.
  Steps(1);
  InteractiveButtonThumb& thumb = Thumb<InteractiveButtonThumb>({0, 0, 0}, [](auto&) {});
  thumb.Show();
  EXPECT_FALSE(thumb.thumbObject);
  thumb.Hide();
}

TEST_F(InteractiveThumbTest, ACarPartThumbShowsOnlyOnceTheTrunkHasFinishedOpening) {
  InteractiveCarPart& trunk = Door({0, 0, 1}, 0.2f);
  CarPartThumb& thumb = Thumb<CarPartThumb>({0, 0.5f, 1}, [&](CarPartThumb& t) {
    t.attachedObject = &trunk;
    t.dependedObject = &trunk;
    t.visibleOnOpenDepended = true;
  });
  EXPECT_FALSE(thumb.IsVisible()) << "created hidden on a closed trunk";
  thumb.Show();
  EXPECT_FALSE(ControlShown(thumb));

  trunk.Interact();
  // At 0.02 s a step this is 0.1 s, halfway through the 0.2 s swing. The following 0.3 s goes well
  // past its end.
  Steps(5);
  EXPECT_FALSE(ControlShown(thumb)) << "hidden while the trunk moves";
  Seconds(0.3f);
  EXPECT_TRUE(thumb.IsVisible());
  EXPECT_TRUE(ControlShown(thumb));
}

TEST_F(InteractiveThumbTest, AThumbForTheClosedPartStaysHiddenWhileThePartIsOpen) {
  InteractiveCarPart& door = Door({0, 0, 1}, 0.2f);
  CarPartThumb& thumb = Thumb<CarPartThumb>({0, 0.5f, 1}, [&](CarPartThumb& t) {
    t.attachedObject = &door;
    t.dependedObject = &door;
    t.visibleOnOpenDepended = false;
  });
  EXPECT_TRUE(thumb.IsVisible()) << "shown while closed";
  thumb.Show();
  EXPECT_TRUE(ControlShown(thumb));
  door.Interact();
  Seconds(0.4f);
  ASSERT_TRUE(door.IsOpened());
  // The door's own dependant step ran after its finishing event; the thumb's rule still holds.
  EXPECT_FALSE(thumb.IsVisible());
  EXPECT_FALSE(ControlShown(thumb));
  // Interacting again closes the door, and the thumb returns by itself, without another call to
  // Show.
  door.Interact();
  Seconds(0.4f);
  EXPECT_TRUE(thumb.IsVisible());
  EXPECT_TRUE(ControlShown(thumb));
}

TEST_F(InteractiveThumbTest, TheHazardToggleFollowsTheIndicatorAndSetsIt) {
  kits::CarController& car = Car();
  EmergencyThumb& hazard = Thumb<EmergencyThumb>(
      {0, 1, 0}, [&](EmergencyThumb& t) { t.controlTemplate = toggleTemplate; },
      &car.Owner().transform);
  // The set-up fills in the template alone, so the thumb has to find its car through the parent
  // transform it was created under.
  ASSERT_EQ(hazard.car.Get(), &car);
  car.SetIndicatorMode(kits::IndicatorMode::ALL);
  hazard.Show();
  ASSERT_TRUE(hazard.toggle);
  engine::Toggle& toggle = *hazard.toggle->Toggle();
  EXPECT_TRUE(toggle.IsOn()) << "created on while the hazards blink";

  // One-sided blinking does not count as hazards, so the toggle goes off. That update must not
  // write OFF back to the car, or the left indicator would be lost.
  car.SetIndicatorMode(kits::IndicatorMode::LEFT);
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_EQ(car.GetIndicatorMode(), kits::IndicatorMode::LEFT) << "showing does not set";
  car.SetIndicatorMode(kits::IndicatorMode::ALL);
  EXPECT_TRUE(toggle.IsOn());

  // The listener is added after the indicator changes above, so the count covers the tap and
  // nothing earlier.
  int changes = 0;
  hazard.onValueChanged.AddListener([&changes](bool) { ++changes; });
  Steps(1);
  Tap(ControlAt(hazard));
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_EQ(car.GetIndicatorMode(), kits::IndicatorMode::OFF);
  EXPECT_EQ(changes, 1);
}

TEST_F(InteractiveThumbTest, ToggleThumbsColourAndFadeTheirImageAndCheckMark) {
  InteractiveToggleThumb& thumb = Thumb<InteractiveToggleThumb>({0, 1, 0}, [&](auto& t) {
    t.controlTemplate = toggleTemplate;
    t.buttonSprite.texture = "Sprites/Radio";
  });
  thumb.Show();
  ASSERT_TRUE(thumb.toggle);
  engine::Image& image = *thumb.toggle->image;
  // The cast to a reference throws if the check mark is not an image, which fails the test at this
  // point.
  auto& mark = dynamic_cast<engine::Image&>(*thumb.toggle->Toggle()->graphic);
  EXPECT_FLOAT_EQ(thumb.originButtonAlpha, 0.5f);
  EXPECT_FLOAT_EQ(thumb.originMarkAlpha, 0.25f);
  EXPECT_EQ(image.sprite.texture, "Sprites/Radio");
  EXPECT_EQ(mark.sprite.texture, "Sprites/Radio");
  EXPECT_FLOAT_EQ(mark.color.g, 235.0f / 255.0f);
  // The new opacity multiplies each stored original instead of replacing it: 0.5 * 0.8 = 0.4 for
  // the image and 0.25 * 0.8 = 0.2 for the mark, so their ratio is kept.
  thumb.SetAlpha(0.8f);
  EXPECT_FLOAT_EQ(image.color.a, 0.4f);
  EXPECT_FLOAT_EQ(mark.color.a, 0.2f);
}

}  // namespace
}  // namespace game
