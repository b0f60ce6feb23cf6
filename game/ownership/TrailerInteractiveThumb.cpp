/*
 * Turns taps on the trailer's control into hitching and unhitching. A routine that lives as long
 * as the on-screen control refreshes `connectionNear`, and a tap uses that stored result instead
 * of searching itself.
 */
#include "game/ownership/TrailerInteractiveThumb.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ownership/Trailer.h"
#include "game/ownership/TrailerConnection.h"
#include "game/ui/UIPopup.h"

namespace game {

void TrailerInteractiveThumb::OnCreated() {
  ButtonThumb::OnCreated();
  trailer = Owner().GetComponentInParent<Trailer>(true);
  enterExit = Owner().GetComponentInParent<EnterExitCar>(true);
}

TrailerConnection* TrailerInteractiveThumb::FindConnectionNear() const {
  // Around the thumb in the world, not its on-screen control.
  for (engine::Collider* c : engine::PhysicsWorld::Current().OverlapSphere(
           SelfTransform().Position(), distance, carLayer)) {
    // The first match in the order the query returns colliders wins, which need not be the nearest
    // hitch.
    if (auto* hitch = c->Owner().GetComponentInParent<TrailerConnection>()) {
      return hitch;
    }
  }
  return nullptr;
}

engine::Routine TrailerInteractiveThumb::Search() {
  while (true) {
    if (trailer && !trailer->IsConnected()) {
      // Overwritten with null when nothing is in range, so a hitch left behind is forgotten at the
      // next search.
      connectionNear = FindConnectionNear();
    }
    co_await engine::WaitSeconds{SEARCH_INTERVAL};
  }
}

void TrailerInteractiveThumb::OnThumbCreated(engine::SceneObject& control) {
  ButtonThumb::OnThumbCreated(control);
  // Search never ends by itself, so an earlier one is stopped first; otherwise two loops would run
  // side by side.
  if (search_) {
    StopRoutine(search_);
  }
  search_ = StartRoutine(Search());
}

void TrailerInteractiveThumb::OnThumbDestroyed() {
  ButtonThumb::OnThumbDestroyed();
  if (search_) {
    StopRoutine(search_);
    search_ = {};
  }
}

void TrailerInteractiveThumb::OnInteract() {
  ButtonThumb::OnInteract();
  if (!trailer) {
    return;
  }
  if (trailer->IsConnected()) {
    // Without a new parent, so the hitch rolls the trailer back.
    trailer->Connection->Disconnect();
  } else if (connectionNear) {
    connectionNear->Connect(*trailer);
  } else {
    UIPopup::ShowPopup(popupTitleTextId, noCarsNearMessageTextId, true, 8, 0.2f);
  }
}

}  // namespace game
