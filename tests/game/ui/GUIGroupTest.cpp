/*
 * Checks how a GUIGroup shows and hides its panel, by stepping a headless world and reading the
 * opacity and active state it leaves. A fade here waits for one frame and then moves the opacity
 * by 0.2 in each frame of 0.02 s, so a full fade takes five steps, or 0.1 s of game time; the
 * expected values follow from that count. Tests turn fade off where they need a fully shown panel
 * in one call.
 */
#include "game/ui/GUIGroup.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/testing/HeadlessWorld.h"

namespace game {
namespace {

// Frames one physics step long, so each fade step takes one frame.
constexpr float STEP = 0.02f;

class GUIGroupTest : public ::testing::Test {
 protected:
  // The panel is switched off last, after its components are in place, so a test begins with a
  // hidden group whose opacity it can still read.
  void SetUp() override {
    parent = &world.Create("HUD");
    panel = &world.Create("Panel", &parent->transform);
    opacity = &panel->AddComponent<engine::CanvasGroup>();
    group = &panel->AddComponent<GUIGroup>();
    panel->SetActive(false);
  }
  void Frames(int count) { world.Step(count, STEP); }
  float Alpha() const { return opacity->alpha; }

  engine::testing::HeadlessWorld world;
  engine::SceneObject* parent = nullptr;
  engine::SceneObject* panel = nullptr;
  engine::CanvasGroup* opacity = nullptr;
  GUIGroup* group = nullptr;
};

TEST_F(GUIGroupTest, ShowFadesInOverTheFadeDurationInPhysicsSteps) {
  group->Show();
  EXPECT_TRUE(group->IsShown());
  EXPECT_FLOAT_EQ(Alpha(), 0);
  Frames(1);  // the wait of one frame
  EXPECT_FLOAT_EQ(Alpha(), 0);
  Frames(1);
  EXPECT_NEAR(Alpha(), 0.2f, 1e-4);
  Frames(2);
  EXPECT_NEAR(Alpha(), 0.6f, 1e-4);
  Frames(4);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(GUIGroupTest, HideFadesOutThenDeactivates) {
  group->fade = false;
  group->Show();
  group->fade = true;
  group->Hide();
  EXPECT_FLOAT_EQ(Alpha(), 1);
  // One frame of waiting and three steps: 1 - 3 * 0.2 = 0.4. The panel must stay active until the
  // opacity reaches 0.
  Frames(4);
  EXPECT_NEAR(Alpha(), 0.4f, 1e-4);
  EXPECT_TRUE(group->IsShown());
  Frames(6);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_FALSE(group->IsShown());
}

TEST_F(GUIGroupTest, HideDuringAFadeInJumpsToFullAndFadesOut) {
  group->Show();
  Frames(3);
  ASSERT_NEAR(Alpha(), 0.4f, 1e-4);
  group->Hide();
  EXPECT_FLOAT_EQ(Alpha(), 1);
  Frames(20);
  EXPECT_FALSE(group->IsShown());
}

TEST_F(GUIGroupTest, ShowDuringAFadeOutFadesBackInFromTheCurrentOpacity) {
  // The second pass reuses the panel left by the first; Show without fade puts it back to full
  // opacity. Three frames of hiding then leave 0.6.
  for (bool bySetVisible : {false, true}) {
    group->fade = false;
    group->Show();
    group->fade = true;
    group->Hide();
    Frames(3);
    const float faded = Alpha();
    ASSERT_LT(faded, 1);
    if (bySetVisible) {
      group->SetVisible(true);
    } else {
      group->Show();
    }
    Frames(1);
    EXPECT_GE(Alpha(), faded) << "no jump back to clear";
    // Long enough for either fade to end, so a fade-out still running beside the new one would
    // have switched the panel off by now.
    Frames(20);
    EXPECT_TRUE(group->IsShown());
    EXPECT_FLOAT_EQ(Alpha(), 1);
  }
}

TEST_F(GUIGroupTest, UnderAnInactiveParentShowAndHideActAtOnce) {
  parent->SetActive(false);
  opacity->alpha = 0.3f;
  group->Show();
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_FLOAT_EQ(Alpha(), 1);
  group->Hide();
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(GUIGroupTest, WithoutFadeBothHappenInOneCall) {
  group->fade = false;
  opacity->alpha = 0;
  group->SetVisible(true);
  EXPECT_TRUE(group->IsShown());
  EXPECT_FLOAT_EQ(Alpha(), 1);
  group->SetVisible(false);
  EXPECT_FALSE(group->IsShown());
}

TEST_F(GUIGroupTest, ScaleFollowsTheFadeFromTheFirstStep) {
  group->useScale = true;
  group->minScale = 0.5f;
  group->maxScale = 1.5f;
  panel->transform.SetLocalScale(engine::Vector3{7, 7, 7});
  group->Show();
  Frames(1);
  EXPECT_FLOAT_EQ(panel->transform.LocalScale().x, 7) << "not written before the first step";
  Frames(1);
  // The scale moves with the opacity: 0.5 + 0.2 * (1.5 - 0.5) = 0.7 after one step.
  EXPECT_NEAR(panel->transform.LocalScale().x, 0.7f, 1e-4);
  EXPECT_NEAR(panel->transform.LocalScale().z, 0.7f, 1e-4);
  Frames(10);
  EXPECT_FLOAT_EQ(panel->transform.LocalScale().y, 1.5f);
}

TEST_F(GUIGroupTest, FadesStandStillWhileTheGameIsPaused) {
  group->Show();
  Frames(3);
  float before = Alpha();
  engine::Time::SetTimeScale(0);
  Frames(30);
  EXPECT_FLOAT_EQ(Alpha(), before);
  engine::Time::SetTimeScale(1);
  Frames(10);
  EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(GUIGroupTest, DelayedShowAndHideRunByNameAfterTheirDelay) {
  group->fade = false;
  group->Show(0.1f);
  // Four frames are 0.08 s, short of the 0.1 s delay; two more make 0.12 s.
  Frames(4);
  EXPECT_FALSE(group->IsShown()) << "runs although the panel is inactive, but not yet";
  Frames(2);
  EXPECT_TRUE(group->IsShown());
  group->Hide(0.1f);
  group->Show();  // an immediate call does not cancel the pending one
  Frames(6);
  EXPECT_FALSE(group->IsShown());
}

TEST_F(GUIGroupTest, AGroupWithoutAnOpacityGroupGetsOne) {
  engine::SceneObject& bare = world.Create("Bare", &parent->transform);
  bare.SetActive(false);
  GUIGroup& plain = bare.AddComponent<GUIGroup>();
  plain.Show();
  Frames(10);
  ASSERT_NE(bare.GetComponent<engine::CanvasGroup>(), nullptr);
  EXPECT_FLOAT_EQ(bare.GetComponent<engine::CanvasGroup>()->alpha, 1);
}

TEST_F(GUIGroupTest, AutoShowFadesInWhenSwitchedOnByItsParent) {
  group->autoShow = true;
  parent->SetActive(false);
  panel->SetActive(true);
  opacity->alpha = 1;
  // The panel is already active in itself, so switching on the parent is what enables the group.
  // The opacity of 1 must drop to 0 within this call.
  parent->SetActive(true);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  Frames(3);
  EXPECT_NEAR(Alpha(), 0.4f, 1e-4);
  Frames(10);
  EXPECT_FLOAT_EQ(Alpha(), 1);
}

}  // namespace
}  // namespace game
