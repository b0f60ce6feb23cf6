// Anything a weapon hit can reach: the weapon used and the object that fired it (either may be
// null, as in a scripted hit).
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class Weapon;

class Hittable {
 public:
  virtual ~Hittable() = default;
  virtual void Hit(Weapon* weapon, engine::SceneObject* hitter) = 0;
};

}  // namespace game
