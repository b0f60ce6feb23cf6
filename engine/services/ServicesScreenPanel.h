// The in-game achievements and leaderboards screen: a panel on a canvas that opens when the
// current game services ask for a screen (ShowAchievements, ShowLeaderboards, ShowLeaderboard)
// and lists the rows of ServicesScreenContent, top down; the close button hides it. It listens
// only while enabled, so one panel in a scene serves every Show call made there.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/services/GameServices.h"
#include "engine/services/ServicesScreenContent.h"

namespace engine {

class Button;
class RectTransform;
class SceneObject;
class Text;
class Transform;

class ServicesScreenPanel final : public Component {
 public:
  CITYDRIVE_COMPONENT(ServicesScreenPanel)

  Ref<SceneObject> panel;      // active while open
  Ref<Text> heading;           // optional
  Ref<RectTransform> rowList;  // rows are made under it
  Ref<Button> closeButton;     // optional
  ServicesScreenLabels labels;
  // The game's own text for an id, or empty: with it the screens speak the game's language. The
  // labels are looked up by the ids below, a row's title and detail by "<id>_title" and
  // "<id>_description"; whatever it lacks stays as the services give it.
  std::function<std::string(std::string_view id)> lookup;
  static constexpr std::string_view ACHIEVEMENTS_ID = "services_achievements";
  static constexpr std::string_view LEADERBOARDS_ID = "services_leaderboards";
  static constexpr std::string_view UNLOCKED_ID = "services_unlocked";
  static constexpr std::string_view LOCKED_ID = "services_locked";
  static constexpr std::string_view STEPS_ID = "services_steps";
  static constexpr std::string_view PROGRESS_ID = "services_progress";
  static constexpr std::string_view BEST_SCORE_ID = "services_best_score";
  static constexpr std::string_view NO_SCORE_ID = "services_no_score";
  float rowHeight = 64;  // at most; rows shrink to fit the list
  int titleFontSize = 22;
  int detailFontSize = 15;
  Color rowColor{0.16f, 0.18f, 0.22f, 0.95f};
  Color doneRowColor{0.13f, 0.34f, 0.2f, 0.95f};
  Color textColor = Color::White();

  bool IsOpen() const;
  // Fills the rows from the current services and shows the panel.
  void Open(const ServicesScreenRequest& request);
  void Close();
  // The row objects of the open screen, top first.
  std::vector<SceneObject*> Rows() const;
  const ServicesScreenContent& Content() const { return content_; }

  // A panel with the default look, covering `canvas` (a canvas's transform), closed.
  static ServicesScreenPanel& CreateDefault(Transform& canvas);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Replace(std::string& text, std::string_view id) const;
  ServicesScreenLabels ShownLabels() const;
  void ClearRows();
  void AddRow(const ServicesScreenRow& row, int index, float height);

  std::shared_ptr<GameServices> services_;  // the services subscribed to while enabled
  std::vector<Ref<SceneObject>> rows_;
  ServicesScreenContent content_;
};

}  // namespace engine
