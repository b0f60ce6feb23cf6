/*
 * Drives a text field through taps, injected text and injected keys, and checks what it shows and
 * what it reports. A tap starts an edit, each accepted input adds to changes, and Return, Escape
 * or a press elsewhere adds the final text to ends. Typed input needs focus first, so the typing
 * tests begin with a tap.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/engine/ui/UiTestKit.h"

namespace engine {
namespace {

using testing::UiWorld;

class InputFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& o = ui.Panel("field", {100, 100, 200, 40});
    SceneObject& label = ui.Element("label", {0, 0, 200, 40}, &o.transform);
    text = &label.AddComponent<Text>();
    // Both texts cover the whole field. Taking them out of raycasting leaves the panel itself to
    // receive the press.
    text->raycastTarget = false;
    SceneObject& hint = ui.Element("hint", {0, 0, 200, 40}, &o.transform);
    placeholder = &hint.AddComponent<Text>();
    placeholder->text = "Nickname";
    placeholder->raycastTarget = false;
    field = &o.AddComponent<InputField>();
    field->textComponent = text;
    field->placeholder = placeholder;
    field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
    ui.Panel("elsewhere", {500, 500, 50, 50});
  }
  // Each call is one injection and one step, so a whole string gives a single change: typing "Bo"
  // reports "Bo", not "B" and then "Bo".
  void Type(const std::string& s) {
    ui.input.InjectText(s);
    ui.Step();
  }
  // Press and release arrive in the same step, so the field has to react to the key event rather
  // than to a key still held.
  void Key(KeyCode key) {
    ui.input.InjectKey(key, true);
    ui.input.InjectKey(key, false);
    ui.Step();
  }

  UiWorld ui;
  InputField* field = nullptr;
  Text* text = nullptr;
  Text* placeholder = nullptr;
  std::vector<std::string> changes;
  std::vector<std::string> ends;
};

TEST_F(InputFieldTest, TapEditsTypingNotifiesReturnEnds) {
  EXPECT_FALSE(Input::IsKeyboardVisible());
  ui.Tap({150, 120});
  EXPECT_TRUE(field->IsFocused());
  EXPECT_TRUE(Input::IsKeyboardVisible()) << "the on-screen keyboard shows while editing";
  Type("Bo");
  Type("b");
  EXPECT_EQ(field->GetText(), "Bob");
  EXPECT_EQ(text->text, "Bob");
  EXPECT_FALSE(placeholder->Enabled());
  Key(KeyCode::BACKSPACE);
  EXPECT_EQ(field->GetText(), "Bo");
  Key(KeyCode::RETURN);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_FALSE(Input::IsKeyboardVisible());
  EXPECT_EQ(changes, (std::vector<std::string>{"Bo", "Bob", "Bo"}));
  EXPECT_EQ(ends, std::vector<std::string>{"Bo"});
  Type("x");
  EXPECT_EQ(field->GetText(), "Bo") << "no typing once the edit ended";
}

TEST_F(InputFieldTest, PressElsewhereEndsTheEdit) {
  ui.Tap({150, 120});
  Type("car 7");
  ui.Tap({520, 520});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ends, std::vector<std::string>{"car 7"});
}

TEST_F(InputFieldTest, EscapeRestoresTheTextFromTheStartOfTheEdit) {
  field->SetTextWithoutNotify("AB123");
  ui.Tap({150, 120});
  Type("45");
  Key(KeyCode::ESCAPE);
  EXPECT_EQ(field->GetText(), "AB123");
  EXPECT_EQ(ends, std::vector<std::string>{"AB123"});
}

TEST_F(InputFieldTest, CharacterLimitCountsCodePointsAndContentTypeFilters) {
  field->SetCharacterLimit(4);
  ui.Tap({150, 120});
  // The limit of 4 keeps two accented letters, the t and the dash: 4 code points but 6 bytes.
  // Counting bytes would cut the second accented letter in half.
  Type("\xC3\xA9t\xC3\xA9-long");  // "été-long"
  EXPECT_EQ(field->GetText(), "\xC3\xA9t\xC3\xA9-");
  field->SetText("");
  field->contentType = InputContentType::INTEGER_NUMBER;
  // A minus is accepted only at the start. The first one stays, the letter is dropped, and the
  // last minus is refused, leaving "-12", which is within the limit of 4.
  Type("-1a2-");
  EXPECT_EQ(field->GetText(), "-12");
  field->SetCharacterLimit(2);
  EXPECT_EQ(field->GetText(), "-1") << "a lower limit cuts the text";
}

TEST_F(InputFieldTest, SetTextFromCodeNotifiesOnlyWhenAsked) {
  field->SetTextWithoutNotify("quiet");
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(text->text, "quiet");
  field->SetText("loud");
  EXPECT_EQ(changes, std::vector<std::string>{"loud"});
  EXPECT_TRUE(ends.empty()) << "setting the text is no edit";
}

TEST_F(InputFieldTest, NonInteractableFieldDoesNotEdit) {
  field->interactable = false;
  ui.Tap({150, 120});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_FALSE(Input::IsKeyboardVisible());
}

}  // namespace
}  // namespace engine
