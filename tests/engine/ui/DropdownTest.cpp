/*
 * Exercises a dropdown both from code and through simulated taps. The fixture builds the control,
 * its caption and a hidden list template by hand, then adds three options. The tests set a value
 * or open the list and tap at points worked out from the layout, then compare the caption, the
 * open state and the indices gathered in heard, which stays empty unless the value really changes.
 */
#include "engine/ui/Dropdown.h"

#include <gtest/gtest.h>

#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestKit.h"

namespace engine {
namespace {

using testing::UiWorld;

class DropdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& o = ui.Panel("dropdown", {100, 400, 200, 30});
    SceneObject& caption = ui.Element("caption", {0, 0, 160, 30}, &o.transform);
    SceneObject& captionIcon = ui.Element("icon", {170, 0, 30, 30}, &o.transform);
    // The list template: under the control, rows of 30 going down from its top.
    SceneObject& list = ui.Panel("template", {0, -100, 200, 100}, &o.transform);
    SceneObject& content = ui.Element("content", {0, 0, 200, 100}, &list.transform);
    // Child rectangles are relative to their parent and y grows upward. The control spans y 400 to
    // 430, the list hangs at 300 to 400, and the offset of 70 puts this row at 370 to 400, flush
    // with the top of the list.
    SceneObject& item = ui.Panel("item", {0, 70, 200, 30}, &content.transform);
    item.AddComponent<Toggle>();
    SceneObject& label = ui.Element("label", {0, 0, 150, 30}, &item.transform);
    SceneObject& picture = ui.Element("picture", {160, 0, 30, 30}, &item.transform);
    dropdown = &o.AddComponent<Dropdown>();
    dropdown->captionText = &caption.AddComponent<Text>();
    dropdown->captionImage = &captionIcon.AddComponent<Image>();
    dropdown->listTemplate = list.GetComponent<RectTransform>();
    dropdown->itemText = &label.AddComponent<Text>();
    dropdown->itemImage = &picture.AddComponent<Image>();
    // Hidden once its parts are wired up. An inactive element takes no taps, so the template
    // cannot answer a press meant for an opened list.
    list.SetActive(false);
    dropdown->onValueChanged.AddListener([this](int i) { heard.push_back(i); });
    dropdown->AddOptions({{"English", Sprite::Whole("flags/en", 32, 32)},
                          {"Deutsch", Sprite::Whole("flags/de", 32, 32)},
                          {"Русский", Sprite::Whole("flags/ru", 32, 32)}});
  }

  UiWorld ui;
  Dropdown* dropdown = nullptr;
  std::vector<int> heard;
};

TEST_F(DropdownTest, RefreshShowsTheChosenOption) {
  EXPECT_EQ(dropdown->captionText->text, "") << "added options show after a refresh";
  dropdown->RefreshShownValue();
  EXPECT_EQ(dropdown->captionText->text, "English");
  dropdown->SetValueWithoutNotify(2);
  EXPECT_EQ(dropdown->captionText->text, "Русский");
  EXPECT_EQ(dropdown->captionImage->sprite.texture, "flags/ru");
  EXPECT_TRUE(heard.empty());
  // The valid indices are 0 to 2, so 7 becomes 2. That is already the value, which is why the
  // listener stays silent.
  dropdown->SetValue(7);
  EXPECT_EQ(dropdown->Value(), 2) << "clamped to the last option, no change";
  EXPECT_TRUE(heard.empty());
  dropdown->ClearOptions();
  dropdown->RefreshShownValue();
  EXPECT_EQ(dropdown->captionText->text, "");
  EXPECT_FALSE(dropdown->captionImage->Enabled());
}

TEST_F(DropdownTest, TapOpensTheListAndTappingARowChoosesIt) {
  ui.Tap({150, 415});
  ASSERT_TRUE(dropdown->IsExpanded());
  std::vector<SceneObject*> rows = dropdown->ListRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1]->GetComponentInChildren<Text>()->text, "Deutsch");
  EXPECT_TRUE(rows[0]->GetComponent<Toggle>()->IsOn()) << "the current value is ticked";
  EXPECT_FALSE(rows[1]->GetComponent<Toggle>()->IsOn());
  // Rows stack down from the template's first row: 370..400, 340..370, 310..340.
  ui.Tap({150, 355});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->Value(), 1);
  EXPECT_EQ(heard, std::vector<int>{1});
  EXPECT_EQ(dropdown->captionText->text, "Deutsch");
  // The dropdown already reports itself closed by now, but the list object is looked up only after
  // one more step has run.
  ui.Step();
  EXPECT_EQ(ui.world.scene.FindObject("Dropdown List"), nullptr) << "the list is destroyed";
}

TEST_F(DropdownTest, TappingBesideTheListClosesItWithoutChoosing) {
  ui.Tap({150, 415});
  ASSERT_TRUE(dropdown->IsExpanded());
  ui.Tap({600, 100});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_TRUE(heard.empty());
  // The list drew above everything on the canvas while it was open; now only the control.
  ui.Tap({150, 415});
  ui.Tap({150, 385});  // the first row: the current value again
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(dropdown->IsExpanded());
}

}  // namespace
}  // namespace engine
