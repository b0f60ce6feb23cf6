// A car's trunk: its cargo slots are the TrunkItem components among its children. Missions put
// cargo into the first free active slot and take it out again; the contents are not stored.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "game/interaction/TrunkItem.h"

namespace game {

class TrunkController final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(TrunkController)

  // The active slots, in hierarchy order.
  std::vector<TrunkItem*> Items() const;
  // Every slot, inactive ones included.
  std::vector<TrunkItem*> AllItems() const;
  // The slot that took the cargo, or null (cargo left where it was) when every active slot is
  // full.
  TrunkItem* PutNext(engine::SceneObject& cargo);
  // Null when `from` is not active and enabled or is empty.
  engine::SceneObject* GetCargo(TrunkItem& from, engine::Transform& to);
};

}  // namespace game
