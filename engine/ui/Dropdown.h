// A control that shows its chosen option (caption text and image) and, when tapped, opens a
// list of every option built from its list template (an inactive rect holding one item row with
// a toggle, an item text and an item image). Tapping a row chooses it and closes the list;
// tapping anywhere else just closes it. SetValue notifies on change, SetValueWithoutNotify
// does not; options added or cleared from code need RefreshShownValue to show.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

struct DropdownOption {
  std::string text;
  Sprite image;
};

class Dropdown : public Selectable, public PointerClickHandler {
 public:
  CITYDRIVE_COMPONENT(Dropdown)

  static constexpr int LIST_SORTING_ORDER = 30000;

  Ref<Text> captionText;
  Ref<Image> captionImage;
  Ref<RectTransform> listTemplate;
  Ref<Text> itemText;
  Ref<Image> itemImage;
  Event<int> onValueChanged;

  const std::vector<DropdownOption>& Options() const { return options_; }
  void AddOptions(const std::vector<DropdownOption>& options);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();

  // The chosen index (0 with no options).
  int Value() const { return value_; }
  void SetValue(int index) { Set(index, true); }
  void SetValueWithoutNotify(int index) { Set(index, false); }
  void RefreshShownValue();

  // Opens the list (nothing without a template or options); Hide closes it.
  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  // The open list's rows, in option order (empty when closed).
  std::vector<SceneObject*> ListRows() const;

  void OnPointerClick(PointerEventData& data) override;

 protected:
  void OnDisabled() override;

 private:
  friend class DropdownItem;
  void Set(int index, bool notify);
  void Choose(int index);

  std::vector<DropdownOption> options_;
  int value_ = 0;
  Ref<SceneObject> list_;
  Ref<SceneObject> blocker_;
  std::vector<Ref<SceneObject>> rows_;
};

// Put on each row of an open list: a tap on the row chooses its option.
class DropdownItem final : public Component, public PointerClickHandler {
 public:
  CITYDRIVE_COMPONENT(DropdownItem)

  Ref<Dropdown> dropdown;
  int index = 0;

  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
