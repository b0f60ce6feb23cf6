/*
 * Taps toggles and checks their state, their check mark and what listeners heard, both alone and
 * in a group that keeps one on. Toggles sit directly on the canvas and join a group through
 * SetGroup, not by parenting. A group settles its starting state when a frame runs, so the group
 * tests step before they look.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestKit.h"

namespace engine {
namespace {

using testing::UiWorld;

struct ToggleRow {
  Toggle* toggle;
  Image* mark;
  std::vector<bool> heard;
};

class ToggleTest : public ::testing::Test {
 protected:
  // A toggle at (x, 0) sized 50x50 with a check-mark image child.
  ToggleRow& Add(float x, bool on, ToggleGroup* group = nullptr) {
    SceneObject& o = ui.Panel("toggle" + std::to_string(rows.size()), {x, 0, 50, 50});
    SceneObject& markObject = ui.Panel("mark", {10, 10, 30, 30}, &o.transform);
    // The mark covers the middle of the toggle, where the tests tap; with this off, the hit goes
    // to the toggle's own image.
    markObject.GetComponent<Image>()->raycastTarget = false;
    Toggle& t = o.AddComponent<Toggle>();
    t.graphic = markObject.GetComponent<Image>();
    // Set silently and before the listener is attached, so heard holds only what happens later.
    t.SetIsOnWithoutNotify(on);
    rows.push_back(
        std::make_unique<ToggleRow>(ToggleRow{&t, markObject.GetComponent<Image>(), {}}));
    // The listener keeps this pointer. The row is held by unique_ptr, so its address stays the
    // same when the vector grows.
    ToggleRow* row = rows.back().get();
    t.onValueChanged.AddListener([row](bool v) { row->heard.push_back(v); });
    if (group) {
      t.SetGroup(group);
    }
    return *row;
  }

  UiWorld ui;
  std::vector<std::unique_ptr<ToggleRow>> rows;
};

TEST_F(ToggleTest, TapFlipsAndNotifiesCheckMarkFollows) {
  ToggleRow& row = Add(0, false);
  EXPECT_EQ(row.mark->StateAlpha(), 0);
  ui.Tap({25, 25});
  EXPECT_TRUE(row.toggle->IsOn());
  EXPECT_EQ(row.mark->StateAlpha(), 1);
  EXPECT_EQ(row.mark->color.a, 1) << "the mark's own colour is left to code";
  ui.Tap({25, 25});
  EXPECT_FALSE(row.toggle->IsOn());
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(row.heard, (std::vector<bool>{true, false}));
}

TEST_F(ToggleTest, SilentSetterDoesNotNotifyAndSameValueNeverNotifies) {
  ToggleRow& row = Add(0, false);
  row.toggle->SetIsOnWithoutNotify(true);
  row.toggle->SetIsOn(true);
  EXPECT_TRUE(row.heard.empty());
  row.toggle->SetIsOn(false);
  EXPECT_EQ(row.heard, std::vector<bool>{false});
}

TEST_F(ToggleTest, GroupKeepsExactlyOneOn) {
  SceneObject& groupObject = ui.Element("group", {0, 0, 400, 50});
  ToggleGroup& group = groupObject.AddComponent<ToggleGroup>();
  ToggleRow& a = Add(0, false, &group);
  ToggleRow& b = Add(100, false, &group);
  ToggleRow& c = Add(200, false, &group);
  ui.Step();  // the group starts and switches the first on
  EXPECT_TRUE(a.toggle->IsOn());
  EXPECT_FALSE(b.toggle->IsOn() || c.toggle->IsOn());

  ui.Tap({125, 25});
  EXPECT_FALSE(a.toggle->IsOn());
  EXPECT_TRUE(b.toggle->IsOn());
  // The first toggle hears true from the group's start, then false when the second takes over.
  EXPECT_EQ(a.heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(b.heard, std::vector<bool>{true});

  ui.Tap({125, 25});
  EXPECT_TRUE(b.toggle->IsOn()) << "the last one on stays on";
  EXPECT_EQ(b.heard, std::vector<bool>{true});

  c.toggle->SetIsOnWithoutNotify(true);
  EXPECT_FALSE(b.toggle->IsOn()) << "silently, but still exclusive";
  EXPECT_EQ(b.heard, std::vector<bool>{true});

  group.allowSwitchOff = true;
  // The third toggle is on since the silent set, and with switching off allowed the tap leaves
  // none on.
  ui.Tap({225, 25});
  EXPECT_TRUE(group.ActiveToggles().empty());
}

TEST_F(ToggleTest, GroupStartingWithSeveralOnKeepsTheFirst) {
  SceneObject& groupObject = ui.Element("group", {0, 0, 400, 50});
  // The group is kept inactive while both toggles join switched on, so the clash is there for it
  // to settle when it starts.
  groupObject.SetActive(false);
  ToggleGroup& group = groupObject.AddComponent<ToggleGroup>();
  ToggleRow& a = Add(0, true, &group);
  ToggleRow& b = Add(100, true, &group);
  groupObject.SetActive(true);
  ui.Step();
  EXPECT_TRUE(a.toggle->IsOn());
  EXPECT_FALSE(b.toggle->IsOn());
  group.SetAllTogglesOff(false);
  EXPECT_FALSE(group.AnyTogglesOn()) << "even though switching off is not allowed";
}

}  // namespace
}  // namespace engine
