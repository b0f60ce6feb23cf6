// The game's own keys never press two actions at once, and leave the sun's pace keys alone.
#include "game/interaction/GameKeys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "engine/input/InputActions.h"

namespace game {
namespace {

TEST(GameKeysTest, EachKeyPressesOneActionAndNoneTakesTheSunsKeys) {
  engine::InputActions actions;
  GameKeys::BindDefaults(actions);
  // Only actions listed here are checked, so a new one has to be added by hand.
  const std::string_view names[] = {
      GameKeys::INTERACT,     GameKeys::HORN,          GameKeys::LIGHTS,
      GameKeys::LEFT_BLINKER, GameKeys::RIGHT_BLINKER, GameKeys::HAZARD,
      GameKeys::FIRE,         GameKeys::MISSION_START, GameKeys::MISSION_LEAVE};
  std::map<engine::KeyCode, std::string_view> owner;
  for (std::string_view name : names) {
    const engine::InputActions::ButtonBinding* binding = actions.FindButton(name);
    // Stops the test at an unbound action, because the loop below dereferences the binding.
    ASSERT_NE(binding, nullptr) << name;
    for (engine::KeyCode key : binding->keys) {
      EXPECT_NE(key, engine::KeyCode::Q) << name << " takes the sun's slow key";
      EXPECT_NE(key, engine::KeyCode::E) << name << " takes the sun's fast key";
      // emplace leaves an existing entry alone, so on a clash it->second still names the action
      // that claimed the key first. A key listed twice under one action fails as well.
      auto [it, fresh] = owner.emplace(key, name);
      EXPECT_TRUE(fresh) << name << " shares a key with " << it->second;
    }
  }
}

}  // namespace
}  // namespace game
