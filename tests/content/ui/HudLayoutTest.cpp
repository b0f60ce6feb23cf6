// The city's HUDs as a player sees them, on the screens the game runs on: no two controls of a
// HUD overlap and each lies on the screen; and every localised text of the menu, the city and its
// markers and popups fits its box in every offered language, measured with the fonts the game
// draws with.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/wiring/MarkerFitting.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/gl/AtlasTextMeasurer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/interaction/CameraTarget.h"
#include "game/interaction/CameraTargetController.h"
#include "game/interaction/CarCanvas.h"
#include "game/interaction/FPSCanvas.h"
#include "game/ownership/CarSettings.h"
#include "game/ownership/GasStation.h"
#include "game/ui/ILocalizationManager.h"
#include "game/ui/TextLocalizableEntity.h"
#include "game/ui/TextLocalizationManager.h"
#include "game/ui/UIPopup.h"
#include "tests/content/ContentTesting.h"

namespace content::testing {
namespace {

struct ScreenSize {
  int width;
  int height;
};
// Two 16:9 sizes and the narrower 4:3, where controls at opposite sides come closest. The first is
// also the size at which scenes are loaded.
constexpr ScreenSize SCREENS[] = {{1280, 720}, {1920, 1080}, {800, 600}};
constexpr engine::Language LANGUAGES[] = {engine::Language::ENGLISH, engine::Language::GERMAN,
                                          engine::Language::SPANISH};
// Shown only in some states: brought up for the check.
const char* const SOMETIMES_SHOWN[] = {"EnterCar", "ExitCar", "DoorWarning"};

std::string SizeName(ScreenSize s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// Takes the smallest and largest corner coordinates, so it also holds for a rotated or mirrored
// element. The result is then the upright box around it: a square of 100 turned by 45 degrees
// gives about 141 on each side.
engine::Rect ScreenRect(engine::SceneObject& o) {
  auto corners = o.GetComponent<engine::RectTransform>()->WorldCorners();
  float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
  for (const engine::Vector3& c : corners) {
    x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
  }
  return engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

// Loads real scenes, forces their HUDs into view and measures what the UI pass laid out. Every
// change of screen, language or visibility must be followed by a world step before rectangles or
// texts are read.
class HudLayoutTest : public ContentTest {
 protected:
  void SetUp() override {
    // Preferences go to a store in memory, so changing the language in a test does not touch saved
    // ones.
    engine::Prefs::SetCurrent(store);
    // Without the font the text sizes would mean nothing, so the test is skipped and not failed.
    // TearDown still runs after a skip.
    if (!engine::FontAtlas::ForName(engine::Text::DEFAULT_FONT)) {
      GTEST_SKIP() << "DejaVu Sans is not installed (package fonts-dejavu-core)";
    }
    engine::UiSystem::Current().SetTextMeasurer(std::make_shared<engine::AtlasTextMeasurer>());
  }
  void TearDown() override {
    // Language, preferences and car settings are global to the process. Without the reset, the
    // next test would start in Spanish, the last language of the text test.
    game::ILocalizationManager::SetUserLanguage(engine::Language::ENGLISH);
    engine::Prefs::SetCurrent(nullptr);
    game::CarSettings::Unload();
  }

  void Load(int scene, ScreenSize size) {
    // Set before loading, so the scene's first layout already uses this size.
    engine::InputSystem::Current().SetScreenSize(size.width, size.height);
    engine::SceneManager::Current().LoadScene(scene);
    world.Step(3);
  }
  // The canvases scale to the new screen on the next UI pass.
  void Resize(ScreenSize size) {
    engine::InputSystem::Current().SetScreenSize(size.width, size.height);
    world.Step();
  }

  // Both HUDs up at once, with everything they show only sometimes, and nothing switching them.
  void ShowEverything() {
    for (auto* hud : world.engine.FindComponents<game::FPSCanvas>(true)) {
      // The HUD's own component is disabled before its object is activated, so it gets no chance
      // to switch the HUD off again in the steps that follow.
      hud->SetEnabled(false);
      hud->Owner().SetActive(true);
    }
    for (auto* hud : world.engine.FindComponents<game::CarCanvas>(true)) {
      hud->SetEnabled(false);
      hud->Owner().SetActive(true);
    }
    for (const char* name : SOMETIMES_SHOWN) {
      // Scenes without such an object give an empty list, so this works in the menu too.
      for (engine::SceneObject* o : Named(name)) {
        o->SetActive(true);
      }
    }
    // Gives the newly shown objects a layout before anyone measures them.
    world.Step(2);
  }

  // Returns every match in all loaded scenes, so callers that expect just one must check the count
  // themselves.
  std::vector<engine::SceneObject*> Named(std::string_view name) {
    std::vector<engine::SceneObject*> found;
    for (engine::Scene* scene : world.engine.LoadedScenes()) {
      for (engine::SceneObject* root : scene->Roots()) {
        root->VisitSubtree(true, [&](const engine::SceneObject& o) {
          if (o.Name() == name) {
            // The visitor hands out const objects, but callers need to activate what they find.
            found.push_back(const_cast<engine::SceneObject*>(&o));
          }
          // Returning true keeps the walk going, so matches below a match are found as well.
          return true;
        });
      }
    }
    return found;
  }

  // The HUD's elements a player sees as one thing each: the outermost objects with a visible
  // graphic (a button with its label and symbol is one element); the clear drag surface is not.
  static void Elements(engine::SceneObject& o, const std::string& path,
                       std::map<std::string, engine::Rect>& out) {
    // A hidden parent hides its whole branch, so there is no need to look further down.
    if (!o.ActiveInHierarchy()) {
      return;
    }
    for (const engine::Graphic* g : o.GetComponents<engine::Graphic>()) {
      // A fully transparent graphic does not count, but the walk still goes on to its children.
      if (g->Enabled() && g->color.a > 0) {
        out[path] = ScreenRect(o);
        // Stops at the first visible graphic. Going deeper would list a button's label as a second
        // element that overlaps its own button.
        return;
      }
    }
    for (engine::Transform* child : o.transform.Children()) {
      Elements(child->Owner(), path + "/" + child->Owner().Name(), out);
    }
  }

  // gtest builds a new fixture for each test, so each one starts with an empty store.
  std::shared_ptr<engine::MemoryPreferenceStore> store =
      std::make_shared<engine::MemoryPreferenceStore>();
};

TEST_F(HudLayoutTest, NoTwoControlsOfAHudOverlapOnAnyScreen) {
  // The scene is loaded once and then only resized, so the layout must also survive a change of
  // screen while running.
  Load(engine::SceneManager::BuildIndexOf("City"), SCREENS[0]);
  for (ScreenSize size : SCREENS) {
    SCOPED_TRACE(SizeName(size));
    Resize(size);
    ShowEverything();
    for (const char* hudName : {"WalkingHud", "CarHud"}) {
      std::vector<engine::SceneObject*> huds = Named(hudName);
      ASSERT_EQ(huds.size(), 1u) << hudName;
      std::map<std::string, engine::Rect> elements;
      // Starts at the HUD's children: a visible graphic on the HUD itself would otherwise turn the
      // whole HUD into one element with nothing to compare.
      for (engine::Transform* child : huds[0]->transform.Children()) {
        Elements(child->Owner(), std::string(hudName) + "/" + child->Owner().Name(), elements);
      }
      // A lower limit, so the test cannot pass by finding almost nothing. The std::string is there
      // because comparing two char pointers would compare addresses.
      EXPECT_GE(elements.size(), hudName == std::string("CarHud") ? 10u : 5u) << hudName;
      const engine::Rect screen{0, 0, static_cast<float>(size.width),
                                static_cast<float>(size.height)};
      for (auto a = elements.begin(); a != elements.end(); ++a) {
        const engine::Rect& r = a->second;
        // Half a pixel of slack on each side absorbs rounding from the canvas scaling.
        EXPECT_TRUE(r.x >= screen.x - 0.5f && r.y >= -0.5f && r.XMax() <= screen.XMax() + 0.5f &&
                    r.YMax() <= screen.YMax() + 0.5f)
            << a->first << " leaves the screen";
        // Begins after a, so each pair is tested once and nothing is compared with itself: 10
        // elements make 45 pairs.
        for (auto b = std::next(a); b != elements.end(); ++b) {
          const engine::Rect& q = b->second;
          // Two boxes are apart if one ends before the other begins on either axis. With the
          // slack, a box ending at 200.3 and one starting at 200 count as touching, since 200.3 <=
          // 200.5.
          const bool apart = r.XMax() <= q.x + 0.5f || q.XMax() <= r.x + 0.5f ||
                             r.YMax() <= q.y + 0.5f || q.YMax() <= r.y + 0.5f;
          EXPECT_TRUE(apart) << a->first << " overlaps " << b->first;
        }
      }
    }
  }
}

// Runs nine passes per scene, three screens by three languages, without reloading the scene in
// between.
TEST_F(HudLayoutTest, EveryTextFitsItsBoxInEveryLanguageOnEveryScreen) {
  for (int scene = 0; scene < engine::SceneManager::SceneCount(); ++scene) {
    Load(scene, SCREENS[0]);
    for (ScreenSize size : SCREENS) {
      for (engine::Language language : LANGUAGES) {
        SCOPED_TRACE(std::string(engine::LanguageName(language)) + " " + SizeName(size) +
                     " scene " + std::to_string(scene));
        // Comes before Resize and ShowEverything, so their steps run with the new language before
        // any text is measured.
        game::ILocalizationManager::SetUserLanguage(language);
        Resize(size);
        ShowEverything();
        int checked = 0;
        for (auto* label : world.engine.FindComponents<game::TextLocalizableEntity>()) {
          const engine::Text* text = label->Owner().GetComponent<engine::Text>();
          // An empty text always fits, so it is left out of the count as well.
          if (!text || text->text.empty()) {
            continue;
          }
          ++checked;
          EXPECT_TRUE(text->Fits())
              << label->ID << ": \"" << text->text << "\" overflows " << label->Owner().Name()
              << " at size " << text->DrawnFontSize();
        }
        // Guards against a pass in which no label was found and nothing was measured.
        EXPECT_GT(checked, 0);
        // A scene without a text table ends its pass here, as the ids below could not be resolved.
        auto* table = world.engine.FindComponent<game::TextLocalizationManager>();
        if (!table) {
          continue;
        }
        // What markers and the popup show, in their boxes.
        std::set<std::string> markerIds, titleIds, messageIds;
        for (auto* marker : world.engine.FindComponents<game::CameraTarget>(true)) {
          // Only a localized marker's title is a text id. The sets then keep an id shared by
          // several markers or stations from being measured twice.
          if (marker->localized && !marker->title.empty()) {
            markerIds.insert(marker->title);
          }
        }
        for (auto* station : world.engine.FindComponents<game::GasStation>(true)) {
          markerIds.insert(station->putPistolTargetTextId);
          markerIds.insert(station->getPistolTargetTextId);
          titleIds.insert(station->titleTextId);
          messageIds.insert(station->openGasTankTextId);
          messageIds.insert(station->notEnoughMoneyTextId);
        }
        // Puts each text into the real box in turn and asks whether it fits, so the box's own size
        // and font settings apply. An id missing from the table fails by name.
        auto fits = [&](engine::Text& box, const std::set<std::string>& ids) {
          const std::string saved = box.text;
          for (const std::string& id : ids) {
            std::optional<std::string> value = table->GetRawValue(id);
            ASSERT_TRUE(value) << id;
            box.text = *value;
            EXPECT_TRUE(box.Fits())
                << id << ": \"" << *value << "\" overflows " << box.Owner().Name();
          }
          // The box belongs to a live popup or to the shared label template, so its own text must
          // be back before the next pass.
          box.text = saved;
        };
        if (!markerIds.empty()) {
          engine::SceneObject* label =
              engine::TemplateLibrary::Get(game::MarkerFitting::LABEL_TEMPLATE);
          ASSERT_NE(label, nullptr);
          // Markers are checked against the label template, so no marker has to be on screen for
          // its title to be measured.
          fits(*label->GetComponent<game::CameraTargetController>()->titleText, markerIds);
        }
        // Title and message have boxes of their own, so each is tried only with the ids it can
        // show. A scene without the popup skips this.
        if (game::UIPopup* popup = world.engine.FindComponent<game::UIPopup>(true)) {
          fits(*popup->title, titleIds);
          fits(*popup->message, messageIds);
        }
      }
    }
  }
}

}  // namespace
}  // namespace content::testing
