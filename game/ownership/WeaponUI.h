// The walking HUD's fire button: shown exactly while the player holds a weapon, with that
// weapon's icon; a press strikes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace game {

class GUIGroup;
class Weapon;
class WeaponHolder;

class WeaponUI final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(WeaponUI)

  engine::Ref<GUIGroup> ui;
  engine::Ref<engine::Image> fireImage;
  // The scene's holder, found when created.
  engine::Ref<WeaponHolder> weapon;

  void OnFirePressed();

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnWeaponChanged(Weapon* shown);
};

}  // namespace game
