/*
 * Holds the list of thumbs that depend on this object. Attaching and detaching both search by the
 * thumb's address first, so repeated attaching adds no second entry and detaching a thumb that is
 * not listed changes nothing.
 */
#include "game/interaction/DependableInteractiveObject.h"

#include <algorithm>

#include "game/interaction/DependedInteractiveThumb.h"

namespace game {

bool DependableInteractiveObject::AttachDependedThumb(DependedInteractiveThumb& thumb) {
  auto found = std::find(dependedObjects.begin(), dependedObjects.end(), &thumb);
  if (found != dependedObjects.end()) {
    return true;
  }
  dependedObjects.emplace_back(&thumb);
  return false;
}

bool DependableInteractiveObject::DetachDependedThumb(DependedInteractiveThumb& thumb) {
  auto found = std::find(dependedObjects.begin(), dependedObjects.end(), &thumb);
  if (found == dependedObjects.end()) {
    return false;
  }
  dependedObjects.erase(found);
  return true;
}

}  // namespace game
