/*
 * Keeps the options and a chosen index, and builds the open list on demand from a copy of the
 * template. Show locates the item's parts in the copy by their sibling positions, fills one row
 * per option and puts a DropdownItem on each; a tap there goes to Choose, which hides the list and
 * then sets the value. A blocker behind the list catches taps elsewhere. list_ marks the open
 * state: Show sets it and Hide, which also runs on disable, clears it.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// Sibling indices leading from `root` down to `node`; nothing when it is not below root.
std::optional<std::vector<int>> PathFrom(const Transform& root, const Transform* node) {
  // Indices are gathered from the node upwards and then reversed: the third child of root's first
  // child is collected as 2, 0 and returned as {0, 2}. Root itself gives an empty path.
  std::vector<int> path;
  for (const Transform* t = node; t; t = t->Parent()) {
    if (t == &root) {
      std::reverse(path.begin(), path.end());
      return path;
    }
    path.push_back(t->SiblingIndex());
  }
  return std::nullopt;
}

Transform* Follow(Transform& root, const std::vector<int>& path) {
  Transform* t = &root;
  for (int index : path) {
    if (index >= t->ChildCount()) {
      return nullptr;
    }
    t = t->GetChild(index);
  }
  return t;
}

// Finds the component in a copy that sits where the original sits in its source, relying on the
// copy having the same child order. Null when the original is null, lies outside its root or has
// no counterpart.
template <class T>
T* Corresponding(const Transform& originalRoot, const T* original, Transform& copyRoot) {
  if (!original) {
    return nullptr;
  }
  std::optional<std::vector<int>> path = PathFrom(originalRoot, &original->OwnerTransform());
  Transform* t = path ? Follow(copyRoot, *path) : nullptr;
  return t ? t->Owner().GetComponent<T>() : nullptr;
}

}  // namespace

void Dropdown::AddOptions(const std::vector<DropdownOption>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) {
    options_.push_back({t, {}});
  }
}

void Dropdown::ClearOptions() {
  options_.clear();
  // The value goes back to 0 without raising onValueChanged.
  value_ = 0;
}

void Dropdown::Set(int index, bool notify) {
  int last = static_cast<int>(options_.size()) - 1;
  // With three options 7 becomes 2 and -1 becomes 0. The empty case is split off because
  // std::clamp needs a lower bound no greater than the upper one.
  int v = last < 0 ? 0 : std::clamp(index, 0, last);
  bool changed = v != value_;
  value_ = v;
  RefreshShownValue();
  // Listeners run last, so they already see the new value and caption. Choosing the current option
  // again raises nothing.
  if (changed && notify) {
    onValueChanged.Invoke(value_);
  }
}

void Dropdown::RefreshShownValue() {
  const DropdownOption* option =
      value_ < static_cast<int>(options_.size()) ? &options_[value_] : nullptr;
  if (Text* caption = captionText.Get()) {
    caption->text = option ? option->text : "";
  }
  if (Image* image = captionImage.Get()) {
    image->sprite = option ? option->image : Sprite{};
    image->SetEnabled(option && option->image.IsSet());
  }
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (IsInteractable() && !IsExpanded()) {
    Show();
  }
}

void Dropdown::Show() {
  RectTransform* templateRect = listTemplate.Get();
  if (IsExpanded() || options_.empty()) {
    return;
  }
  if (!templateRect) {
    Log::Warning("Dropdown '" + Owner().Name() + "' has no list template; the list stays shut");
    return;
  }
  Transform& original = templateRect->OwnerTransform();
  Toggle* prototype = templateRect->Owner().GetComponentInChildren<Toggle>(true);
  if (!prototype) {
    Log::Warning("Dropdown '" + Owner().Name() + "': its list template holds no item toggle");
    return;
  }
  Canvas* canvas = Owner().GetComponentInParent<Canvas>();
  if (!canvas) {
    return;
  }

  // The blocker covers the whole canvas just under the list, so a tap beside the list closes it.
  SceneObject& blocker =
      Engine::Current().CreateObject("Blocker", &canvas->TopCanvas().OwnerTransform());
  blocker.AddComponent<RectTransform>().SetLayout(RectLayout::Stretch());
  Canvas& blockerCanvas = blocker.AddComponent<Canvas>();
  // Overriding sorting makes the blocker a root canvas of its own, drawn at 29999, one step below
  // the list.
  blockerCanvas.overrideSorting = true;
  blockerCanvas.sortingOrder = LIST_SORTING_ORDER - 1;
  // The image is invisible but gives pointers a graphic to hit.
  blocker.AddComponent<Image>().color = Color::Clear();
  blocker.AddComponent<Button>().onClick.AddListener([this] { Hide(); });
  blocker_ = &blocker;

  // The copy goes under the template's own parent, so the same anchors and offsets place it where
  // the template is.
  SceneObject& list = Instantiate(templateRect->Owner(), original.Parent());
  list.SetName("Dropdown List");
  Canvas& listCanvas = list.AddComponent<Canvas>();
  listCanvas.overrideSorting = true;
  listCanvas.sortingOrder = LIST_SORTING_ORDER;
  list_ = &list;

  Toggle* item = Corresponding(original, prototype, list.transform);
  Transform& itemRoot = item->OwnerTransform();
  Text* text = Corresponding(original, itemText.Get(), list.transform);
  Image* image = Corresponding(original, itemImage.Get(), list.transform);
  std::optional<std::vector<int>> textPath;
  std::optional<std::vector<int>> imagePath;
  if (text) {
    // The path is taken again from the item, not the list, so that it holds inside each row copied
    // from that item. A label outside the item gives no path and is left alone.
    textPath = PathFrom(itemRoot, &text->OwnerTransform());
  }
  if (image) {
    imagePath = PathFrom(itemRoot, &image->OwnerTransform());
  }
  RectTransform* itemRect = item->Owner().GetComponent<RectTransform>();
  float rowHeight = itemRect ? itemRect->Height() : 0;
  // Read before the loop, which moves the item itself as row 0.
  Vector2 firstPosition = itemRect ? itemRect->AnchoredPosition() : Vector2{};

  rows_.clear();
  for (size_t i = 0; i < options_.size(); ++i) {
    // The first option uses the item in place and the others copy it after it was filled, so
    // everything that differs between rows must be set again on each pass.
    SceneObject& row = i == 0 ? item->Owner() : Instantiate(item->Owner(), itemRoot.Parent());
    row.SetName("Item " + std::to_string(i) + ": " + options_[i].text);
    row.SetActive(true);
    if (auto* r = row.GetComponent<RectTransform>()) {
      // With rows 20 high and the first at y -10, row 2 lands at -50.
      r->SetAnchoredPosition(firstPosition - Vector2{0, rowHeight * static_cast<float>(i)});
    }
    if (Transform* t = textPath ? Follow(row.transform, *textPath) : nullptr) {
      if (auto* label = t->Owner().GetComponent<Text>()) {
        label->text = options_[i].text;
      }
    }
    if (Transform* t = imagePath ? Follow(row.transform, *imagePath) : nullptr) {
      if (auto* picture = t->Owner().GetComponent<Image>()) {
        picture->sprite = options_[i].image;
        picture->SetEnabled(options_[i].image.IsSet());
      }
    }
    // Marking the chosen row must not set off the toggle's own listeners.
    row.GetComponent<Toggle>()->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
    // Later rows are copies of the first and bring its chooser along.
    DropdownItem& chooser = *row.GetOrAddComponent<DropdownItem>();
    chooser.dropdown = this;
    chooser.index = static_cast<int>(i);
    rows_.emplace_back(&row);
  }
  // The rows' container grows to hold them all.
  if (Transform* container = itemRoot.Parent(); container && container != &list.transform) {
    if (auto* content = container->Owner().GetComponent<RectTransform>()) {
      // Ten rows of 20 make the container 200 high. When the item sits directly in the list there
      // is no container, and the list keeps its size.
      content->SetSizeWithCurrentAnchors(RectAxis::VERTICAL,
                                         rowHeight * static_cast<float>(options_.size()));
    }
  }
  // Shown last, once the rows are filled; a copy of an inactive template starts inactive.
  list.SetActive(true);
}

void Dropdown::Hide() {
  for (Ref<SceneObject>* part : {&list_, &blocker_}) {
    // Parts that are already gone are skipped, so Hide can be called on a closed list.
    if (SceneObject* o = part->Get()) {
      // Gone from hits and drawing at once; destroyed at the end of the frame.
      o->SetActive(false);
      Destroy(*o);
    }
    *part = nullptr;
  }
  rows_.clear();
}

std::vector<SceneObject*> Dropdown::ListRows() const {
  std::vector<SceneObject*> out;
  for (const Ref<SceneObject>& r : rows_) {
    if (r) {
      out.push_back(r.Get());
    }
  }
  return out;
}

void Dropdown::Choose(int index) {
  // The list closes before the value is set, so a listener finds the dropdown shut and may open it
  // again. The tapped row outlives this call because destruction waits for the end of the frame.
  Hide();
  SetValue(index);
}

void Dropdown::OnDisabled() {
  // The blocker hangs under the top canvas, not under this object, so it would stay behind and go
  // on catching taps if the dropdown were disabled with its list open.
  Hide();
  Selectable::OnDisabled();
}

void DropdownItem::OnPointerClick(PointerEventData&) {
  if (Dropdown* d = dropdown.Get()) {
    d->Choose(index);
  }
}

}  // namespace engine
