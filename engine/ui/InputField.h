// A one-line text field. A press on it selects it and starts editing: text input (the
// on-screen keyboard) is active while it edits, typed text is appended (filtered by content
// type, cut at characterLimit code points, 0 = no limit), Backspace deletes, Return ends the
// edit, Escape restores the text it had when the edit began and ends it. Ending an edit (also
// by a press elsewhere) raises onEndEdit with the text. SetText notifies onValueChanged,
// SetTextWithoutNotify does not; typing always notifies.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

enum class InputContentType { STANDARD, INTEGER_NUMBER, DECIMAL_NUMBER, ALPHANUMERIC };

class InputField : public Selectable {
 public:
  CITYDRIVE_COMPONENT(InputField)

  // Shows the text.
  Ref<Text> textComponent;
  // Shown while the text is empty.
  Ref<Graphic> placeholder;
  InputContentType contentType = InputContentType::STANDARD;
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { Set(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
  int CharacterLimit() const { return characterLimit_; }
  // Cuts the current text when it is longer.
  void SetCharacterLimit(int limit);

  bool IsFocused() const { return focused_; }
  // Starts or ends editing from code, as a press on the field or elsewhere would.
  void ActivateInputField();
  void DeactivateInputField();

  void OnSelect() override;
  void OnDeselect() override;
  void OnSelectedUpdate(InputSystem& input) override;
  void UpdateVisualState() override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Set(std::string text, bool notify);
  std::string Filter(const std::string& text, std::string_view typed) const;
  void UpdateLabel();

  std::string text_;
  std::string textAtEditStart_;
  int characterLimit_ = 0;
  bool focused_ = false;
};

}  // namespace engine
