/*
 * Edits one line of UTF-8 text while the field is focused. Selection drives the edit: OnSelect
 * takes the focus and remembers the text, OnSelectedUpdate applies a frame's keys and typed text,
 * and OnDeselect ends the edit and raises onEndEdit. Changes to the text go through Set, which
 * keeps the label and placeholder in step with it.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The byte length of the first `count` code points.
size_t PrefixBytes(std::string_view utf8, int count) {
  size_t i = 0;
  int seen = 0;
  while (i < utf8.size()) {
    // Bytes of the form 10xxxxxx continue a code point, so only the others count. For "aé" and a
    // count of 1 the scan stops at byte 1, where é starts; a text with fewer code points keeps its
    // full size.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
      if (seen == count) {
        return i;
      }
      ++seen;
    }
    ++i;
  }
  return utf8.size();
}

bool Accepts(InputContentType type, const std::string& text, std::string_view codePoint) {
  if (codePoint.size() == 1 && static_cast<unsigned char>(codePoint[0]) < 0x20) {
    return false;  // control characters (a one-line field takes no new lines)
  }
  char c = codePoint.size() == 1 ? codePoint[0] : '\0';
  bool ascii = codePoint.size() == 1;
  switch (type) {
    case InputContentType::STANDARD:
      return true;
    case InputContentType::ALPHANUMERIC:
      return ascii && std::isalnum(static_cast<unsigned char>(c));
    case InputContentType::INTEGER_NUMBER:
      return ascii && (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && text.empty()));
    case InputContentType::DECIMAL_NUMBER:
      return ascii && (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && text.empty()) ||
                       (c == '.' && text.find('.') == std::string::npos));
  }
  return false;
}

}  // namespace

std::string InputField::Filter(const std::string& text, std::string_view typed) const {
  std::string out = text;
  size_t i = 0;
  while (i < typed.size()) {
    size_t next = i + 1;
    while (next < typed.size() && (static_cast<unsigned char>(typed[next]) & 0xC0) == 0x80) {
      ++next;
    }
    std::string_view codePoint = typed.substr(i, next - i);
    if (characterLimit_ > 0 && CountCodePoints(out) >= characterLimit_) {
      break;
    }
    // Judged against the text built so far: for DECIMAL_NUMBER, "1" plus typed ".5.2" gives
    // "1.52", the second point being refused.
    if (Accepts(contentType, out, codePoint)) {
      out += codePoint;
    }
    i = next;
  }
  return out;
}

void InputField::Set(std::string text, bool notify) {
  // Text set from code is cut to the limit but not filtered by content type.
  if (characterLimit_ > 0) {
    text.resize(PrefixBytes(text, characterLimit_));
  }
  bool changed = text != text_;
  text_ = std::move(text);
  // Refreshed before listeners run, and even when the text is unchanged.
  UpdateLabel();
  if (changed && notify) {
    onValueChanged.Invoke(text_);
  }
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit < 0 ? 0 : limit;
  Set(text_, true);
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.Get()) {
    label->text = text_;
  }
  if (Graphic* hint = placeholder.Get()) {
    hint->SetEnabled(text_.empty());
  }
}

void InputField::ActivateInputField() {
  if (IsInteractable()) {
    UiSystem::Current().Select(this);
  }
}

void InputField::DeactivateInputField() {
  UiSystem* ui = UiSystem::Find();
  if (ui && ui->Selected() == this) {
    ui->Select(nullptr);
  }
}

void InputField::OnSelect() {
  if (!IsInteractable()) {
    return;
  }
  focused_ = true;
  textAtEditStart_ = text_;
  InputSystem::Current().SetTextInputActive(true);
}

void InputField::OnDeselect() {
  if (!focused_) {
    return;
  }
  // Cleared before onEndEdit, so a nested OnDeselect returns at the guard above.
  focused_ = false;
  InputSystem::Current().SetTextInputActive(false);
  onEndEdit.Invoke(text_);
}

void InputField::OnSelectedUpdate(InputSystem& input) {
  if (!focused_) {
    return;
  }
  if (input.GetKeyDown(KeyCode::ESCAPE)) {
    Set(textAtEditStart_, true);
    DeactivateInputField();
    return;
  }
  std::string edited = text_;
  // Backspace goes before typed text: at a limit of 3, "abc" with Backspace and d in one frame
  // becomes "abd".
  if (input.GetKeyDown(KeyCode::BACKSPACE) && !edited.empty()) {
    edited.resize(PrefixBytes(edited, CountCodePoints(edited) - 1));
  }
  edited = Filter(edited, input.TextThisFrame());
  Set(std::move(edited), true);
  // Checked last so that onEndEdit carries this frame's typing.
  if (input.GetKeyDown(KeyCode::RETURN)) {
    DeactivateInputField();
  }
}

void InputField::UpdateVisualState() {
  Selectable::UpdateVisualState();
  UpdateLabel();
}

void InputField::OnEnabled() {
  Selectable::OnEnabled();
  UpdateLabel();
}

void InputField::OnDisabled() {
  // Deselecting ends the edit (and its keyboard) through OnDeselect.
  Selectable::OnDisabled();
  // Cleared only after the base call; otherwise OnDeselect would return early, leaving text input
  // active and onEndEdit unraised.
  focused_ = false;
}

}  // namespace engine
