/*
 * Sets a slider through its setters and through touches, and checks the value, the change
 * notifications and the anchors of the fill. The slider lies from x 100 to 300 on the screen with
 * a default range of 0 to 1, so a pointer at x gives (x - 100) / 200, clamped to the range. The
 * fill shows the value by its anchors within the fill area.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestKit.h"

namespace engine {
namespace {

using testing::UiWorld;

class SliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& o = ui.Panel("slider", {100, 100, 200, 20});
    SceneObject& area = ui.Element("fill area", {0, 0, 200, 20}, &o.transform);
    fill = &ui.Panel("fill", {0, 0, 0, 20}, &area.transform);
    // Replaces the zero-width layout given by Panel, so the fill's width comes from its anchors
    // alone.
    fill->GetComponent<RectTransform>()->SetLayout(RectLayout::Stretch());
    slider = &o.AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
  }

  UiWorld ui;
  Slider* slider = nullptr;
  SceneObject* fill = nullptr;
  std::vector<float> heard;
};

TEST_F(SliderTest, NormalisedValueOverTheRange) {
  slider->SetMinValue(1);
  slider->SetMaxValue(10);
  heard.clear();
  struct Case {
    float value, expectedValue, normalised;
  };
  // Normalised is (value - 1) / 9, so 5.5 gives 0.5. Values outside the range are clamped: -3
  // becomes 1.
  const Case cases[] = {{1, 1, 0}, {10, 10, 1}, {5.5f, 5.5f, 0.5f}, {-3, 1, 0}, {40, 10, 1}};
  for (const Case& c : cases) {
    slider->SetValue(c.value);
    EXPECT_FLOAT_EQ(slider->Value(), c.expectedValue) << c.value;
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), c.normalised) << c.value;
  }
  slider->SetNormalizedValue(0.25f);
  EXPECT_FLOAT_EQ(slider->Value(), 3.25f);
  // Turning whole numbers on rounds the current value at once: 1 + 0.25 * 9 = 3.25 becomes 3.
  slider->SetWholeNumbers(true);
  EXPECT_FLOAT_EQ(slider->Value(), 3);
  slider->SetNormalizedValue(0.5f);
  EXPECT_FLOAT_EQ(slider->Value(), 6) << "5.5 rounds to a whole number";
  // The fill's right anchor follows the normalised value.
  EXPECT_NEAR(fill->GetComponent<RectTransform>()->AnchorMax().x, 5.0f / 9.0f, 1e-5f);
}

TEST_F(SliderTest, SilentSetterAndRangeChanges) {
  slider->SetValueWithoutNotify(0.8f);
  EXPECT_TRUE(heard.empty());
  slider->SetMaxValue(0.5f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
  EXPECT_EQ(heard, std::vector<float>{0.5f}) << "a range change that moves the value notifies";
}

TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer) {
  ui.Down(1, {150, 110});
  EXPECT_NEAR(slider->Value(), 0.25f, 1e-5f);
  ui.Move(1, {153, 110});  // below the drag threshold, still followed
  EXPECT_NEAR(slider->Value(), 0.265f, 1e-5f);
  ui.Move(1, {400, 110});
  EXPECT_FLOAT_EQ(slider->Value(), 1);
  ui.Up(1, {400, 110});
  // The press and the two moves each changed the value; the release at the same spot added
  // nothing.
  EXPECT_EQ(heard.size(), 3u);
  // Were it still interactable, the tap at 120 would set 0.1.
  slider->interactable = false;
  ui.Tap({120, 110});
  EXPECT_FLOAT_EQ(slider->Value(), 1);
}

TEST_F(SliderTest, ReversedDirectionCountsFromTheOtherEnd) {
  slider->direction = SliderDirection::RIGHT_TO_LEFT;
  ui.Tap({150, 110});
  EXPECT_NEAR(slider->Value(), 0.75f, 1e-5f);
  // The filled part grows from the right: its left anchor is 1 - 0.75 and its right anchor stays
  // at 1.
  EXPECT_NEAR(fill->GetComponent<RectTransform>()->AnchorMin().x, 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->AnchorMax().x, 1);
}

}  // namespace
}  // namespace engine
