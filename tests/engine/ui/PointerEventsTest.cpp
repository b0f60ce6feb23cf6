/*
 * Checks that listeners bound as persistent outlive a clearing of listeners and are carried along
 * when a control is copied, while listeners added at run time are not copied. A Hud component
 * outside the tapped controls is the target, and its counters show which bindings fired.
 */
#include "engine/ui/PointerEvents.h"

#include <gtest/gtest.h>

#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestKit.h"

namespace engine {
namespace {

using testing::UiWorld;

// A HUD-like component whose operations a builder binds to UI events.
class Hud final : public Component {
 public:
  CITYDRIVE_COMPONENT(Hud)
  Vector2 dragged;
  int presses = 0;
  void OnDrag(const PointerEventData& data) { dragged += data.delta; }
  void OnPressed() { ++presses; }
};

TEST(PointerEventsTest, AuthoredBindingsSendDragsToAComponentOperation) {
  UiWorld ui;
  Hud& hud = ui.world.Create("hud").AddComponent<Hud>();
  SceneObject& surface = ui.Panel("touch surface", {0, 0, 400, 600});
  surface.AddComponent<PointerEvents>().onDrag.AddPersistentListener(Ref<Hud>(hud), &Hud::OnDrag);
  ui.Drag({100, 100}, {160, 80}, 3);
  // The deltas add up to the full movement from press to release, 160 - 100 and 80 - 100. The
  // second drag adds the same again, which gives {120, -40}.
  EXPECT_EQ(hud.dragged, (Vector2{60, -20}));
  surface.GetComponent<PointerEvents>()->onDrag.RemoveAllListeners();
  ui.Drag({100, 100}, {160, 80}, 3);
  EXPECT_EQ(hud.dragged, (Vector2{120, -40})) << "authored listeners survive RemoveAllListeners";
}

TEST(PointerEventsTest, ACopiedControlKeepsItsAuthoredClickAndWorks) {
  UiWorld ui;
  Hud& hud = ui.world.Create("hud").AddComponent<Hud>();
  SceneObject& panel = ui.Element("panel", {0, 0, 800, 600});
  SceneObject& control = ui.Panel("control", {10, 10, 100, 40}, &panel.transform);
  Button& button = control.AddComponent<Button>();
  button.onClick.AddPersistentListener(Ref<Hud>(hud), &Hud::OnPressed);
  int runtime = 0;
  button.onClick.AddListener([&] { ++runtime; });

  SceneObject& copy = Instantiate(control, &panel.transform);
  // Moved well away from the original, which covers 10 to 110 by 10 to 50, so each tap below can
  // reach only one of the two.
  copy.GetComponent<RectTransform>()->SetAnchoredPosition({300, 300});
  ui.Tap({350, 320});
  EXPECT_EQ(hud.presses, 1) << "the copy calls the same authored operation";
  EXPECT_EQ(runtime, 0) << "run-time listeners are not copied";
  ui.Tap({50, 30});
  EXPECT_EQ(hud.presses, 2);
  EXPECT_EQ(runtime, 1);
}

}  // namespace
}  // namespace engine
