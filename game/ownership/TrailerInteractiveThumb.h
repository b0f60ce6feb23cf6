// The trailer's touch control: while shown it looks every 0.33 s for a tow hitch on a car of
// `carLayer` within `distance` of the thumb itself; a tap unhitches a hitched trailer, hitches a
// free one to the hitch found, or explains with a popup that no car with a hitch is near.
#pragma once

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/interaction/ButtonThumb.h"
#include "game/interaction/EnterExitCar.h"
#include "game/ownership/Trailer.h"

namespace game {

class TrailerInteractiveThumb final : public ButtonThumb {
 public:
  CITYDRIVE_COMPONENT(TrailerInteractiveThumb)
  static constexpr float SEARCH_INTERVAL = 0.33f;

  engine::LayerMask carLayer = engine::LayerMask::Nothing();
  float distance = 10;
  std::string popupTitleTextId;
  std::string noCarsNearMessageTextId;
  engine::Ref<Trailer> trailer;
  engine::Ref<EnterExitCar> enterExit;
  engine::Ref<TrailerConnection> connectionNear;

  TrailerInteractiveThumb() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    ButtonThumb::Fields(v);
    v("carLayer", &TrailerInteractiveThumb::carLayer);
    v("distance", &TrailerInteractiveThumb::distance);
    v("popupTitleTextId", &TrailerInteractiveThumb::popupTitleTextId);
    v("noCarsNearMessageTextId", &TrailerInteractiveThumb::noCarsNearMessageTextId);
  }
  CITYDRIVE_COPY_BY_FIELDS(TrailerInteractiveThumb, ButtonThumb)

  void OnInteract() override;
  void OnThumbCreated(engine::SceneObject& control) override;
  void OnThumbDestroyed() override;
  // The first hitch among the parents of `carLayer` colliders near the thumb; null when none.
  TrailerConnection* FindConnectionNear() const;

 protected:
  void OnCreated() override;

 private:
  engine::Routine Search();
  engine::RoutineHandle search_;
};

}  // namespace game
