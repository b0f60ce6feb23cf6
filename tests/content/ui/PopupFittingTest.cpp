/*
 * Fits a UIPopup onto a hand-built holder, panel and two texts, then follows one message from
 * hidden to shown to hidden again.
 */
#include "content/ui/PopupFitting.h"

#include <gtest/gtest.h>

#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

TEST(PopupFittingTest, AFittedPopupStartsHiddenAndShowsMessages) {
  engine::testing::HeadlessWorld world;
  engine::SceneObject& holder = world.Create("Popup");
  holder.SetActive(false);
  engine::SceneObject& panel = world.Create("Panel", &holder.transform);
  engine::Text& title = world.Create("Title", &panel.transform).AddComponent<engine::Text>();
  engine::Text& message = world.Create("Message", &panel.transform).AddComponent<engine::Text>();
  UIPopup& popup = PopupFitting::FitPopup(holder, panel, title, message);
  // The popup is fitted while its holder is inactive, and is looked up through Instance() after
  // the holder is switched on.
  holder.SetActive(true);
  EXPECT_EQ(UIPopup::Instance(), &popup);
  EXPECT_FALSE(panel.ActiveSelf());
  UIPopup::ShowPopup("Tank", "Open the tank first", false, popup.defaultTime,
                     popup.defaultFadeTime);
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_EQ(message.text, "Open the tank first");
  // 540 steps, nine seconds at sixty a second, which leaves one second for the fades.
  world.Step(9 * 60);
  EXPECT_FALSE(panel.ActiveSelf()) << "8 seconds and the fades";
}

}  // namespace
}  // namespace game
