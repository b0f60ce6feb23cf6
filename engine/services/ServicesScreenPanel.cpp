/*
 * Shows achievements or leaderboards on a canvas when the game services ask for them. While
 * enabled, the component listens to the services' request event and to the close button; a request
 * reaches Open, which builds the content, swaps in the game's own texts, rebuilds the row objects
 * and then activates the panel. Closing only hides the panel, and the next Open replaces the old
 * rows. CreateDefault builds the hierarchy in code, with the component on a root above the panel,
 * so hiding the panel does not stop it listening.
 */
#include "engine/services/ServicesScreenPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr float MARGIN = 16;
constexpr float HEADER_HEIGHT = 72;
constexpr float CLOSE_SIZE = 56;

// An element stretched between two anchor points of its parent, inset by the offsets.
RectTransform& Place(SceneObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
                     Vector2 offsetMax) {
  RectTransform& rect = *object.GetOrAddComponent<RectTransform>();
  RectLayout layout;
  layout.anchorMin = anchorMin;
  layout.anchorMax = anchorMax;
  layout.pivot = {0.5f, 0.5f};
  // The anchors go in before the offsets, which are measured from them.
  rect.SetLayout(layout);
  rect.SetOffsetMin(offsetMin);
  rect.SetOffsetMax(offsetMax);
  return rect;
}

Text& AddText(SceneObject& parent, const char* name, int fontSize, TextAnchor alignment,
              Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin, Vector2 offsetMax) {
  SceneObject& object = CreateObject(name, &parent.transform);
  Place(object, anchorMin, anchorMax, offsetMin, offsetMax);
  Text& text = object.AddComponent<Text>();
  text.fontSize = fontSize;
  text.alignment = alignment;
  // Labels take no pointer hits, so the cross drawn over the close button leaves the press to the
  // button.
  text.raycastTarget = false;
  return text;
}

}  // namespace

bool ServicesScreenPanel::IsOpen() const {
  return panel && panel->ActiveSelf();
}

void ServicesScreenPanel::OnEnabled() {
  // The instance is kept so that OnDisabled unsubscribes from the same one, even if other services
  // have become current meanwhile. A panel already enabled follows such a change only after being
  // disabled and enabled again.
  services_ = GameServices::Current();
  services_->onScreenRequested.AddListener(this, &ServicesScreenPanel::Open);
  if (closeButton) {
    closeButton->onClick.AddListener(this, &ServicesScreenPanel::Close);
  }
}

void ServicesScreenPanel::OnDisabled() {
  if (services_) {
    services_->onScreenRequested.RemoveListener(this, &ServicesScreenPanel::Open);
    services_.reset();
  }
  if (closeButton) {
    closeButton->onClick.RemoveListener(this, &ServicesScreenPanel::Close);
  }
}

void ServicesScreenPanel::Replace(std::string& text, std::string_view id) const {
  if (std::string found = lookup ? lookup(id) : std::string(); !found.empty()) {
    text = std::move(found);
  }
}

ServicesScreenLabels ServicesScreenPanel::ShownLabels() const {
  // Works on a copy, so the labels set on the component stay as fallbacks and each Open asks the
  // lookup afresh, picking up a changed language.
  ServicesScreenLabels shown = labels;
  Replace(shown.achievementsHeading, ACHIEVEMENTS_ID);
  Replace(shown.leaderboardsHeading, LEADERBOARDS_ID);
  Replace(shown.unlocked, UNLOCKED_ID);
  Replace(shown.locked, LOCKED_ID);
  Replace(shown.steps, STEPS_ID);
  Replace(shown.progress, PROGRESS_ID);
  Replace(shown.bestScore, BEST_SCORE_ID);
  Replace(shown.noScore, NO_SCORE_ID);
  return shown;
}

void ServicesScreenPanel::Open(const ServicesScreenRequest& request) {
  // A disabled panel holds no services, so a direct call to Open reads the current ones.
  const GameServices& services = services_ ? *services_ : *GameServices::Current();
  content_ = ServicesScreenContent::Build(services, request, ShownLabels());
  if (lookup) {
    for (ServicesScreenRow& row : content_.rows) {
      Replace(row.title, row.id + "_title");
      Replace(row.detail, row.id + "_description");
    }
  }
  if (heading) {
    heading->text = content_.heading;
  }
  ClearRows();
  // With the default 64, a list 400 high gives 10 rows 40 each, while 5 rows would get 80 and stay
  // at 64. The check for empty content also avoids dividing by zero.
  float height = rowHeight;
  if (rowList && !content_.rows.empty()) {
    // Until the list scrolls, rows shrink so that every one of them shows.
    height = std::min(height, rowList->Height() / static_cast<float>(content_.rows.size()));
  }
  for (size_t i = 0; i < content_.rows.size(); ++i) {
    AddRow(content_.rows[i], static_cast<int>(i), height);
  }
  if (panel) {
    panel->SetActive(true);
  }
}

void ServicesScreenPanel::Close() {
  if (panel) {
    panel->SetActive(false);
  }
}

std::vector<SceneObject*> ServicesScreenPanel::Rows() const {
  std::vector<SceneObject*> out;
  for (const Ref<SceneObject>& row : rows_) {
    if (row && !row->IsDestroying()) {
      out.push_back(row.Get());
    }
  }
  return out;
}

void ServicesScreenPanel::ClearRows() {
  for (const Ref<SceneObject>& row : rows_) {
    if (row) {
      // Hidden at once: destruction waits for the end of the frame.
      row->SetActive(false);
      Destroy(*row);
    }
  }
  rows_.clear();
}

void ServicesScreenPanel::AddRow(const ServicesScreenRow& row, int index, float height) {
  if (!rowList) {
    return;
  }
  SceneObject& object = CreateObject("Row " + std::to_string(index), &rowList->Owner().transform);
  // Rows hang from the list's top edge, where y falls downwards. At height 64, row 2 has its top
  // at -128 and its bottom at -188: 60 high, with a gap of 4 before row 3.
  float top = -static_cast<float>(index) * height;
  Place(object, {0, 1}, {1, 1}, {0, top - height + 4}, {0, top});
  object.AddComponent<Image>().color = row.done ? doneRowColor : rowColor;
  // Height of the detail line's strip, from the row's bottom edge. A font size of 15 gives 27, so
  // the detail spans 4 to 27 and the title takes what remains above; both use the left 70% of the
  // width and the state the rest.
  float split = detailFontSize + 12.0f;
  Text& title = AddText(object, "Title", titleFontSize, TextAnchor::MIDDLE_LEFT, {0, 0}, {0.7f, 1},
                        {12, split}, {0, -4});
  title.text = row.title;
  Text& detail = AddText(object, "Detail", detailFontSize, TextAnchor::MIDDLE_LEFT, {0, 0},
                         {0.7f, 0}, {12, 4}, {0, split});
  detail.text = row.detail;
  Text& state = AddText(object, "State", titleFontSize, TextAnchor::MIDDLE_RIGHT, {0.7f, 0}, {1, 1},
                        {0, 4}, {-12, -4});
  state.text = row.state;
  for (Text* text : {&title, &detail, &state}) {
    text->color = textColor;
  }
  // Kept so that the next Open can remove this row.
  rows_.push_back(Ref<SceneObject>(object));
}

ServicesScreenPanel& ServicesScreenPanel::CreateDefault(Transform& canvas) {
  SceneObject& root = CreateObject("Services Screen", &canvas);
  Place(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  ServicesScreenPanel& screen = root.AddComponent<ServicesScreenPanel>();

  SceneObject& panelObject = CreateObject("Panel", &root.transform);
  Place(panelObject, {0, 0}, {1, 1}, {MARGIN, MARGIN}, {-MARGIN, -MARGIN});
  panelObject.AddComponent<Image>().color = {0.05f, 0.06f, 0.08f, 0.92f};

  // The right inset of 56 + 2 * 16 = 88 keeps the heading clear of the close button and the
  // margins on both its sides.
  Text& title = AddText(panelObject, "Heading", 30, TextAnchor::MIDDLE_LEFT, {0, 1}, {1, 1},
                        {MARGIN, -HEADER_HEIGHT}, {-(CLOSE_SIZE + 2 * MARGIN), 0});
  title.color = Color::White();

  SceneObject& close = CreateObject("Close", &panelObject.transform);
  // Both anchors sit in the top right corner, so the offsets alone set the size: from -72 to -16
  // on each axis, a square of 56.
  Place(close, {1, 1}, {1, 1}, {-(CLOSE_SIZE + MARGIN), -(CLOSE_SIZE + MARGIN)},
        {-MARGIN, -MARGIN});
  close.AddComponent<Image>().color = {0.55f, 0.16f, 0.16f, 1};
  Button& closeButton = close.AddComponent<Button>();
  Text& cross =
      AddText(close, "Label", 28, TextAnchor::MIDDLE_CENTER, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  cross.text = "X";
  cross.color = Color::White();

  SceneObject& list = CreateObject("Rows", &panelObject.transform);
  RectTransform& listRect =
      Place(list, {0, 0}, {1, 1}, {MARGIN, MARGIN}, {-MARGIN, -(HEADER_HEIGHT + MARGIN)});

  // Wiring the close button re-subscribes: the panel was enabled before it had one.
  screen.SetEnabled(false);
  screen.panel = Ref<SceneObject>(panelObject);
  screen.heading = Ref<Text>(title);
  screen.rowList = Ref<RectTransform>(listRect);
  screen.closeButton = Ref<Button>(closeButton);
  screen.SetEnabled(true);
  // Starts closed; the root stays active, so the first request can still open it.
  panelObject.SetActive(false);
  return screen;
}

}  // namespace engine
